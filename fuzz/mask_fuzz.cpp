// Fuzz target of the mask file form. An input is the bytes of a mask file. What it
// reads is saved over a copy of the file and read again, and must read the same: the
// save writes every value as it was read and keeps the lines it does not write (the
// time colour among them). A save of that copy once more must change no byte.
#include "FuzzSupport.h"
#include "platform/ClassLibError.h"
#include "skineditor/MaskFile.h"

#include <QFile>
#include <QString>

#include <cstdint>

using namespace zelbar;
using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string &dir = fuzz::scratchFolder("mask_fuzz");
    const std::string input = dir + "/input.msk";
    const std::string copyName = dir + "/copy.msk";
    fuzz::writeNewFile(input, data, size);
    fuzz::writeNewFile(copyName, data, size);
    const QString copy = QFile::decodeName(copyName.c_str());

    const MaskRecord read = ReadMask(QFile::decodeName(input.c_str()));
    try {
        WriteMask(copy, read);
    } catch (const ClassLibError &) {
        check(false, "a mask could not be saved in a folder of its own");
    }
    check(ReadMask(copy) == read, "a saved mask reads other values than were saved");

    QFile first(copy);
    check(first.open(QIODevice::ReadOnly), "the saved mask cannot be read");
    const QByteArray once = first.readAll();
    first.close();
    WriteMask(copy, read);
    QFile second(copy);
    check(second.open(QIODevice::ReadOnly), "the saved mask cannot be read");
    check(second.readAll() == once, "saving the same mask again changed the file");
    return 0;
}
