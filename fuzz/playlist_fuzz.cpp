// Fuzz target of the playlist readers and the M3U writer. An input is one byte of
// options, then the bytes of a playlist file:
//   bit 0  the file is read as PLS, else as M3U;
//   bit 1  the playlists are named relatively to the current directory;
//   bit 2  every "%D" in the file stands for the private folder's absolute path, so
//          that absolute lines can name the files beside the playlist;
//   bit 3  the file is read once more, stopped by its callback after as many lines as
//          bits 4-7 say, which must give the entries of a file of those lines alone.
// The file lies in a private folder beside a fixed set of files, folders and links
// whose names probe the resolution rules. Its entries are written as an M3U file in
// the same folder, with rows of the entry as both name and location, and that file,
// read as M3U, must give the same entries: a written location is either absolute, a
// stream URL, or the rest of a path in that folder, which resolves to the same path.
// Only locations holding a line break are documented to be left out.
#include "FuzzSupport.h"
#include "platform/ClassLibError.h"
#include "player/formats/PlaylistFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zelbar;

namespace {

using fuzz::check;

void makeFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    check(fd >= 0, "the fixture cannot be made");
    ::close(fd);
}

void makeFolder(const std::string &path)
{
    check(::mkdir(path.c_str(), 0700) == 0, "the fixture cannot be made");
}

// The private folder with its fixture, made once per process.
const std::string &folder()
{
    static const std::string &made = [] () -> const std::string & {
        const std::string &path = fuzz::scratchFolder("playlist_fuzz");
        const std::string in = path + "/";
        for (const char *name : {
                 "a.mp3",
                 "b c.mp3",
                 "t\tab.mp3",          // a TAB, which a row's name may not hold
                 " lead.mp3",          // a blank that no reader may trim
                 "=eq.mp3",            // what a PLS line cuts at
                 "\xEF\xBF\xBD.mp3",   // U+FFFD, what invalid UTF-8 reads as
                 "\xEF\xBB\xBF" "bom.mp3", // begins with U+FEFF, the byte-order mark
             })
            makeFile(in + name);
        makeFolder(in + "sub");
        makeFile(in + "sub/d.mp3");
        // A folder named like a stream scheme: "http://x" names a file beside the list.
        makeFolder(in + "http:");
        makeFile(in + "http:/x");
        makeFolder(in + "folder.mp3");
        check(::symlink("a.mp3", (in + "link.mp3").c_str()) == 0 &&
                  ::symlink("missing.mp3", (in + "dangling.mp3").c_str()) == 0 &&
                  ::mkfifo((in + "fifo.mp3").c_str(), 0600) == 0,
              "the fixture cannot be made");
        return path;
    }();
    return made;
}

// Prints both lists of entries, one quoted entry a line, before the run ends.
[[noreturn]] void mismatch(const QStringList &expected, const QStringList &read)
{
    std::fprintf(stderr, "entries expected:\n");
    for (const QString &entry : expected)
        std::fprintf(stderr, "  \"%s\"\n", fuzz::shown(entry).constData());
    std::fprintf(stderr, "entries read:\n");
    for (const QString &entry : read)
        std::fprintf(stderr, "  \"%s\"\n", fuzz::shown(entry).constData());
    std::abort();
}

// The first `count` lines of the text, each ended by LF; lines end at CR LF, LF or a
// lone CR.
QByteArray firstLines(const QByteArray &text, int count)
{
    QByteArray head;
    qsizetype pos = 0;
    for (int line = 0; line < count && pos < text.size(); ++line) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        head += text.mid(pos, end - pos);
        head += '\n';
        const bool crLf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
        pos = end + (crLf ? 2 : 1);
    }
    return head;
}

QString named(const QString &absolute, bool relative)
{
    return relative ? QDir::current().relativeFilePath(absolute) : absolute;
}

// The entries of a playlist file that is there and can be read.
QStringList read(const QString &path, PlaylistKind kind,
                 const std::function<bool()> &keepGoing = {})
{
    std::optional<QStringList> entries;
    try {
        entries = ReadPlaylistEntries(path, kind, keepGoing);
    } catch (const ClassLibError &) {
        check(false, "a playlist file cannot be read");
    }
    check(entries.has_value(), "a playlist file is not found");
    return *entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const unsigned options = data[0];
    const PlaylistKind kind = options & 1 ? PlaylistKind::PLS : PlaylistKind::M3U;
    const bool relative = options & 2;
    QByteArray text(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));

    const std::string &dir = folder();
    if (options & 4)
        text.replace("%D", QByteArray::fromStdString(dir));
    const std::string input = dir + "/playlist";
    const std::string saved = dir + "/saved.m3u";
    fuzz::writeNewFile(input, text.constData(), static_cast<std::size_t>(text.size()));
    // The written list is not there while the input is read, so that no line of the
    // input names it in one run and not in another.
    ::unlink(saved.c_str());

    const QString inputPath = named(QFile::decodeName(input.c_str()), relative);
    const QString savedPath = named(QFile::decodeName(saved.c_str()), relative);

    QStringList rows;
    QStringList expected;
    for (const QString &entry : read(inputPath, kind)) {
        check(!entry.isEmpty(), "an entry is empty");
        const QString row = PlaylistRow(entry, entry);
        check(RowPath(row) == entry, "a row does not give back its location");
        rows.append(row);
        if (!entry.contains(u'\r') && !entry.contains(u'\n'))
            expected.append(entry);
    }
    try {
        WriteM3U(savedPath, rows);
    } catch (const ClassLibError &) {
        check(false, "WriteM3U failed");
    }
    const QStringList again = read(savedPath, PlaylistKind::M3U);
    if (again != expected)
        mismatch(expected, again);

    if (options & 8) {
        const int stopAt = static_cast<int>(options >> 4);
        const QByteArray head = firstLines(text, stopAt);
        const std::string headFile = dir + "/head";
        fuzz::writeNewFile(headFile, head.constData(), static_cast<std::size_t>(head.size()));
        int calls = 0;
        const QStringList stopped = read(inputPath, kind, [&] { return calls++ < stopAt; });
        check(calls <= stopAt + 1, "the read went on after its callback said stop");
        const QStringList whole = read(named(QFile::decodeName(headFile.c_str()), relative), kind);
        if (stopped != whole)
            mismatch(whole, stopped);
        ::unlink(headFile.c_str());
    }
    return 0;
}
