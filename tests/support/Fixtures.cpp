// The fixtures shared by every suite: sox and lame runs that make MP3 and WAV files,
// file reading and writing, and the reader of the WAV files the engine writes.
#include "Fixtures.h"
#include "support/EndWithTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstring>
#include <ftw.h>
#include <unistd.h>

namespace fixtures {

// Walks depth first (FTW_DEPTH), so a folder's entries are removed before the folder itself, and
// does not follow symbolic links (FTW_PHYS), so a link is removed and not what it points at; the
// walk holds at most 16 descriptors open at once.
void removeTree(const QByteArray &path)
{
    // An empty path starts no walk at all.
    if (path.isEmpty())
        return;
    ::nftw(
        path.constData(),
        [](const char *name, const struct stat *, int, struct FTW *) {
            ::remove(name); // what cannot be removed is left, and the walk goes on
            return 0;
        }, 16,
        FTW_DEPTH | FTW_PHYS);
}

QString whyNotAsOtherUser(const QString &program)
{
    if (::getuid() != 0)
        return QStringLiteral("needs root to act as another user");
    // Runs `test -x PROGRAM` as user and group 65534 with no supplementary groups; any nonzero
    // code, including -1 for a run that did not start, is reported as the build folder being
    // closed to that user.
    if (run(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                        QStringLiteral("--clear-groups"), QStringLiteral("test"),
                                        QStringLiteral("-x"), program}) != 0)
        return QStringLiteral("the build folder is not open to another user");
    // The empty string is what tells the caller the program can be run as that user.
    return QString();
}

int run(const QString &program, const QStringList &args, int timeoutMs, QByteArray *output)
{
    QProcess p;
    // Standard error is merged into standard output, so `output` also holds a tool's error
    // messages, which makeWav and makeMp3 print when the tool fails.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // This must come before start(), since the child modifier only takes effect on the next start.
    testsupport::endWithTest(p);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return -1;
    // On a timeout the process is killed and waited for before -1 is returned, so it is not left
    // running.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (output)
        *output = p.readAll();
    // A crash counts as -1, whatever exitCode() holds.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString makeWav(const QString &dir, const QString &name, const ToneSpec &spec)
{
    const QString path = QDir(dir).filePath(name);
    // With -n, sox reads no input; synth makes spec.seconds of tone at the given rate and channel
    // count, written as 16-bit samples.
    QStringList args{QStringLiteral("-n"), QStringLiteral("-r"), QString::number(spec.sampleRate),
                     QStringLiteral("-c"), QString::number(spec.channels), QStringLiteral("-b"),
                     QStringLiteral("16"), path, QStringLiteral("synth"), QString::number(spec.seconds)};
    // A frequency of 0 or less still makes a sine, at 0 Hz, and the vol of 0 below silences it.
    if (spec.frequency > 0)
        args << QStringLiteral("sine") << QString::number(spec.frequency);
    else
        args << QStringLiteral("sine") << QStringLiteral("0");
    args << QStringLiteral("vol") << QString::number(spec.frequency > 0 ? spec.amplitude : 0.0);
    QByteArray out;
    const int rc = run(QStringLiteral("sox"), args, 60000, &out);
    EXPECT_EQ(rc, 0) << "sox failed: " << out.constData();
    return path;
}

QString makeMp3(const QString &dir, const QString &name, const ToneSpec &spec)
{
    // The source WAV has ".src.wav" appended to the name ("a.mp3" gives "a.mp3.src.wav") and is
    // removed after lame runs, whether or not lame succeeded.
    const QString wav = makeWav(dir, name + QStringLiteral(".src.wav"), spec);
    const QString path = QDir(dir).filePath(name);
    // lame takes the rate in kHz, so 44100 becomes "44.1" and 22050 becomes "22.05".
    QStringList args{QStringLiteral("--quiet"), QStringLiteral("--resample"),
                     QString::number(spec.sampleRate / 1000.0)};
    args << spec.lameArgs;
    if (!spec.title.isEmpty())
        args << QStringLiteral("--tt") << spec.title;
    if (!spec.artist.isEmpty())
        args << QStringLiteral("--ta") << spec.artist;
    if (!spec.album.isEmpty())
        args << QStringLiteral("--tl") << spec.album;
    if (!spec.year.isEmpty())
        args << QStringLiteral("--ty") << spec.year;
    if (!spec.comment.isEmpty())
        args << QStringLiteral("--tc") << spec.comment;
    if (spec.genre >= 0)
        args << QStringLiteral("--tg") << QString::number(spec.genre);
    args << wav << path;
    QByteArray out;
    const int rc = run(QStringLiteral("lame"), args, 120000, &out);
    EXPECT_EQ(rc, 0) << "lame failed: " << out.constData();
    QFile::remove(wav);
    return path;
}

QString writeFile(const QString &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(dir).filePath(name);
    QFile f(path);
    // A failed open is a non-fatal test failure, and the path is still returned.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, and readWav turns that into an empty Wav.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Little-endian numbers, byte by byte (the callers check that the bytes are there).
static std::uint32_t le32(const QByteArray &data, qsizetype at)
{
    std::uint32_t value = 0;
    // Reads from the highest byte down, shifting left each time, so the bytes 01 02 03 04 give
    // 0x04030201.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data.at(at + i));
    return value;
}

static std::uint16_t le16(const QByteArray &data, qsizetype at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data.at(at)) |
                                      (static_cast<unsigned char>(data.at(at + 1)) << 8));
}

Wav readWav(const QString &path)
{
    Wav wav;
    const QByteArray data = readFile(path);
    if (data.size() < 12 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE")
        return wav;
    qsizetype pos = 12;
    while (pos + 8 <= data.size()) {
        const QByteArray id = data.mid(pos, 4);
        std::uint32_t size = le32(data, pos + 4);
        const qsizetype body = pos + 8;
        // In the fmt body, channels are at offset 2, the rate at 4 and the bits per sample at 14;
        // an fmt chunk shorter than 16 bytes is passed over.
        if (id == "fmt " && body + 16 <= data.size()) {
            wav.channels = le16(data, body + 2);
            wav.sampleRate = static_cast<int>(le32(data, body + 4));
            wav.bitsPerSample = le16(data, body + 14);
        } else if (id == "data") {
            // A writer that was stopped early may leave the size unset or too large.
            if (size == 0 || size == 0xFFFFFFFFu || body + size > data.size())
                size = static_cast<std::uint32_t>(data.size() - body);
            // Samples are copied only when an fmt chunk said 16 bits before data came; otherwise
            // samples stays empty, and any rate and channel count already read are kept.
            if (wav.bitsPerSample == 16) {
                // An odd byte count drops the last byte, so 7 bytes give 3 samples.
                wav.samples.resize(size / 2);
                std::memcpy(wav.samples.data(), data.constData() + body, wav.samples.size() * 2);
            }
            break;
        }
        // Chunks are padded to an even length, so a 5-byte chunk at 12 moves pos to 12 + 8 + 5 + 1
        // = 26.
        pos = body + size + (size & 1);
    }
    return wav;
}

} // namespace fixtures
