#pragma once
// Bytes from the system (file names, the command line, the lines of the programs' text
// files) as text, and back, without losing a byte.
//
// Linux file names and old files are bytes: mostly UTF-8, sometimes a Windows code
// page ("Caf\xE9") or anything else. fromLocalBytes reads UTF-8; every byte that is not
// part of a well-formed UTF-8 sequence becomes the lone low surrogate U+DC80 + (byte -
// 0x80), a code unit no UTF-8 text can hold, so that toLocalBytes gives the very same
// bytes back. Text made from such bytes compares, splits and joins like any other: a
// playlist line names its file, a statistics row keeps its name, whatever the bytes
// were. The toolkit draws a lone surrogate as a replacement mark, which is how such a
// byte shows in the windows.
//
// toLocalBytes writes UTF-8; a kept byte (a lone U+DC80..U+DCFF) goes back as that byte,
// any other lone surrogate (which no read makes) as U+FFFD.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace zelbar {

QString fromLocalBytes(QByteArrayView bytes);
QByteArray toLocalBytes(QStringView text);

// The program's arguments after its own name, each read by fromLocalBytes (the
// toolkit's own list reads them as UTF-8 and loses every byte that is none).
QStringList fromLocalArguments(int argc, char **argv);

} // namespace zelbar
