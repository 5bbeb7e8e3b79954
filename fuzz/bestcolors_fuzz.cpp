// Fuzz target of the colour-pair file "ZBColors.mnu". An input is the bytes of a
// colour file. Listing the names and reading every pair must leave the file as it
// was; there is one name for every three lines; a colour line of plain decimal digits
// reads as its number. A copy then gets an entry added at its end and another copy
// loses its first entry, and the names read back must show exactly that.
#include "FuzzSupport.h"
#include "platform/text/LocalText.h"
#include "player/formats/BestColors.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <optional>

using namespace zelbar;

namespace {

using fuzz::check;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The value of a line of one to nine decimal digits after an optional "-".
std::optional<int> plainDecimal(const QByteArray &line)
{
    const qsizetype start = line.startsWith('-') ? 1 : 0;
    const qsizetype digits = line.size() - start;
    if (digits < 1 || digits > 9)
        return std::nullopt;
    int value = 0;
    for (qsizetype i = start; i < line.size(); ++i) {
        if (line[i] < '0' || line[i] > '9')
            return std::nullopt;
        value = value * 10 + (line[i] - '0');
    }
    return start ? -value : value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string &dir = fuzz::scratchFolder("bestcolors_fuzz");
    const QString input = QFile::decodeName((dir + "/ZBColors.mnu").c_str());
    const QString added = QFile::decodeName((dir + "/added.mnu").c_str());
    const QString removed = QFile::decodeName((dir + "/removed.mnu").c_str());
    const QByteArray file(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    fuzz::writeNewFile(input.toStdString(), data, size);

    const QList<QByteArray> lines = BestColorLines(file);
    const std::optional<QStringList> names = ReadBestColorNames(input);
    check(names.has_value(), "a colour file gives no list");
    check(names->size() == (lines.size() + 2) / 3, "not one name for every three lines");
    for (int i = 0; i < names->size(); ++i) {
        check((*names)[i] == fromLocalBytes(lines[3 * i]), "a name is not its entry's first line");
        const BestColorPair pair = ReadBestColorPair(input, i);
        if (3 * i + 1 < lines.size())
            if (const std::optional<int> c1 = plainDecimal(lines[3 * i + 1]))
                check(pair.color1 == *c1, "colour 1 reads as another number");
        if (3 * i + 2 >= lines.size())
            check(pair.color2 == BestColorDefault2, "a missing colour 2 is not black");
    }
    check(readAll(input) == file, "a read changed the file");

    // An entry added at the end.
    fuzz::writeNewFile(added.toStdString(), data, size);
    const QString name = QString::fromUtf8(file.left(40));
    check(AppendBestColor(added, name, -1, 2147483647), "an entry cannot be added");
    const QStringList more = ReadBestColorNames(added).value_or(QStringList());
    check(readAll(added).endsWith("\r\n-1\r\n2147483647\r\n"), "the colours are not the last lines");
    if (lines.size() % 3 == 0) {
        QString oneLine = name;
        oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        check(more == *names + QStringList{oneLine}, "the names after an add are not the old ones and the new");
        const BestColorPair pair = ReadBestColorPair(added, int(names->size()));
        check(pair.color1 == -1 && pair.color2 == 2147483647, "the added colours read back otherwise");
    }

    // The first entry removed.
    fuzz::writeNewFile(removed.toStdString(), data, size);
    const bool gone = RemoveBestColor(removed, 0);
    check(gone == !lines.isEmpty(), "a removal of the first entry failed");
    if (lines.size() <= 3) {
        check(!QFile::exists(removed) || lines.isEmpty(), "a file without lines is left");
    } else {
        check(ReadBestColorNames(removed).value_or(QStringList()) == names->mid(1),
              "the names after a removal are not the others");
    }
    QFile::remove(added);
    QFile::remove(removed);
    return 0;
}
