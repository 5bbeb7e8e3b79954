// Playlist rows, display names, stream URLs, and the reading and writing of M3U and
// PLS files, on real files in a temporary folder.
#include "player/formats/PlaylistFiles.h"

#include "mpeginfo/MPEGAudio.h"
#include "platform/ClassLibError.h"
#include "platform/DataFile.h"
#include "platform/FileSystemFixtures.h"
#include "platform/text/LocalText.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <ostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Failures show paths as text; long ones are cut.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << (text.size() > 200 ? text.left(200) + QStringLiteral("...") : text).toStdString() << '"';
}

using namespace zelbar;

namespace {

// Rows keep the display name before the first TAB and the location after it. RowPath and the row
// tests split on this.
const QString Tab = QStringLiteral("\t");

// Switches the current directory for one test and back.
class CurrentDir {
public:
    // Remembers the directory in force before the switch, so the destructor can go back to it.
    explicit CurrentDir(const QString &dir) : m_old(QDir::currentPath()) { QDir::setCurrent(dir); }
    // Runs at scope exit, so an ASSERT that returns early still leaves later tests in the
    // directory the test started in.
    ~CurrentDir() { QDir::setCurrent(m_old); }

private:
    QString m_old;
};

// Creates the folder and any missing parents. A failure is reported without stopping the test. The
// path is returned so it can be used inline, as in makeDir(path("lists")) + "/all.m3u".
QString makeDir(const QString &path)
{
    EXPECT_TRUE(QDir().mkpath(path)) << path.toStdString();
    return path;
}

// Writes a one-byte file holding "x", creating its folder first. The bytes are no MP3, so these
// files only serve where a test needs a location that exists as a regular file.
QString touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return fixtures::writeFile(QFileInfo(path).absolutePath(), QFileInfo(path).fileName(), "x");
}

// A 128-byte ID3v1 block, fields given as Latin-1 bytes.
QByteArray id3v1(const QByteArray &title, const QByteArray &artist)
{
    // Zero-filled, so a short title or artist ends in NUL bytes and every field the call does not
    // set stays empty.
    QByteArray tag(128, '\0');
    tag.replace(0, 3, "TAG");
    // Longer titles are cut to the field's 30 bytes. A title of exactly 30 fills the field with no
    // NUL after it, which the Full.mp3 case relies on.
    tag.replace(3, qMin<qsizetype>(title.size(), 30), title.left(30));
    tag.replace(33, qMin<qsizetype>(artist.size(), 30), artist.left(30));
    // The last byte of the block, the genre field, gets a fixed value; the display name tests
    // never read it.
    tag[127] = char(12);
    return tag;
}

// Ends every line with end, the last one included, so a file built from N lines holds N line ends.
QByteArray joinLines(const QList<QByteArray> &lines, const QByteArray &end = "\r\n")
{
    QByteArray out;
    for (const QByteArray &line : lines)
        out += line + end;
    return out;
}

// One short untagged MP3 made once; tests copy it and append the tag they need.
class PlaylistFiles : public ::testing::Test {
protected:
    // Encodes one 0.3 s tone at 128 kbit/s once for the whole suite and keeps its bytes. Every
    // song() in every test reuses those bytes instead of running the encoder again.
    static void SetUpTestSuite()
    {
        s_source = std::make_unique<QTemporaryDir>();
        fixtures::ToneSpec spec;
        spec.seconds = 0.3;
        spec.lameArgs = {QStringLiteral("-b"), QStringLiteral("128")};
        s_plainMp3 = fixtures::readFile(fixtures::makeMp3(s_source->path(), QStringLiteral("plain.mp3"), spec));
        // More than 1000 bytes rules out an empty or cut-short encoder result before any test
        // depends on it.
        ASSERT_GT(s_plainMp3.size(), 1000);
    }
    // Drops the folder holding the source MP3. The bytes in s_plainMp3 stay in memory until the
    // program ends.
    static void TearDownTestSuite() { s_source.reset(); }

    // DIR/NAME as a real MP3, with the tag appended when one is given.
    QString song(const QString &dir, const QString &name, const QByteArray &tag = {})
    {
        QDir().mkpath(dir);
        // All songs share the same audio, so only the appended tag can make two songs show
        // different names.
        return fixtures::writeFile(dir, name, s_plainMp3 + tag);
    }

    // Resolves a relative name inside this test's own temporary folder.
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    QTemporaryDir m_dir;
    // One TMPEGAudio is passed to every SongDisplayName and RowsForEntries call in a test.
    // DisplayNameFromTheTag checks that afterwards it describes the last file read.
    TMPEGAudio m_info;
    static inline std::unique_ptr<QTemporaryDir> s_source;
    // Filled once by SetUpTestSuite; copied into each song, with or without a tag appended.
    static inline QByteArray s_plainMp3;
};

// ---------------------------------------------------------------------------------
// Rows

TEST(PlaylistRowTest, LocationIsTheTextAfterTheFirstTab)
{
    struct Case { QString name, location; };
    const Case cases[] = {
        {QStringLiteral("Band - Song"), QStringLiteral("/m/a.mp3")},
        {QStringLiteral("http://h/s"), QStringLiteral("http://h/s")},
        {QString(), QStringLiteral("/m/b.mp3")},
        // A TAB inside the name must not move the start of the location; one inside
        // the location is kept.
        {QStringLiteral("A\tB"), QStringLiteral("/m/c.mp3")},
        {QStringLiteral("Name"), QStringLiteral("/m/odd\tname.mp3")},
    };
    // Each row must give back its location whole. Its first field is the name with every TAB
    // turned into a space: "A\tB" becomes "A B\t/m/c.mp3", so the location still begins after the
    // first TAB.
    for (const Case &c : cases) {
        const QString row = PlaylistRow(c.name, c.location);
        EXPECT_EQ(RowPath(row), c.location) << row.toStdString();
        EXPECT_EQ(row.section(Tab, 0, 0), QString(c.name).replace(Tab, QStringLiteral(" ")));
    }
    // The exact form: name, one TAB, location, nothing added.
    EXPECT_EQ(PlaylistRow(QStringLiteral("Band - Song"), QStringLiteral("/m/a.mp3")),
              QStringLiteral("Band - Song\t/m/a.mp3"));
    // A row without any TAB is taken whole as its location.
    EXPECT_EQ(RowPath(QStringLiteral("/m/no-tab.mp3")), QStringLiteral("/m/no-tab.mp3"));
    // Only the first TAB splits, so a row "a\tb\tc" has the location "b\tc".
    EXPECT_EQ(RowPath(QStringLiteral("a\tb\tc")), QStringLiteral("b\tc"));
    // An empty row gives an empty location rather than failing.
    EXPECT_EQ(RowPath(QString()), QString());
}

TEST(IsStreamUrlTest, SchemeBeforeTheFirstDoubleSlash)
{
    struct Case { const char *text; bool stream; };
    const Case cases[] = {
        {"http://host/a.mp3", true},
        {"HTTP://HOST:8000/", true},
        {"Ftp://host/x", true},
        {"udp://239.0.0.1:1234", true},
        {"http://", true},
        {"http:", true},  // nothing to cut: the whole text is the scheme
        {"http:/host/a.mp3", false},
        {"https://host/a.mp3", false},
        {"mms://host/a", false},
        {"rtsp://host/a", false},
        {"file:///m/a.mp3", false},
        {" http://host/a", false},
        {"http:x//y", false},
        {"/m/a.mp3", false},
        {"/m//http://x", false},
        {"", false},
    };
    // The text goes in as UTF-8, so the cases test the function on plain ASCII text only.
    for (const Case &c : cases)
        EXPECT_EQ(IsStreamUrl(QString::fromUtf8(c.text)), c.stream) << c.text;
}

// ---------------------------------------------------------------------------------
// Display names

TEST_F(PlaylistFiles, DisplayNameFromTheTag)
{
    // tagged false appends no ID3v1 block, so the name must come from the file name alone.
    struct Case { const char *file; QByteArray title, artist; bool tagged; const char *shown; };
    // An empty artist shows as "No Artist". An empty title falls back to the base name even when
    // an artist is given. For "x.mpga" the base name rule cuts the last four characters, "mpga",
    // leaving "x.".
    const Case cases[] = {
        {"Track05.mp3", "Song", "Band", true, "Band - Song"},
        {"Track06.mp3", "Song", "", true, "No Artist - Song"},
        {"Track07.mp3", "", "Band", true, "Track07"},
        {"Track01.mp3", "", "", false, "Track01"},
        {"x.mpga", "", "", false, "x."},
        {"Latin.mp3", "Caf\xE9", "S\xF8ren", true, "S\u00f8ren - Caf\u00e9"},
        {"Full.mp3", "Title of exactly thirty chars!", "Artist", true,
         "Artist - Title of exactly thirty chars!"},
    };
    // Each case writes its own file, and the Latin-1 tag bytes come out as é and ø. That shows tag
    // text is read as Latin-1, not as UTF-8.
    for (const Case &c : cases) {
        const QString file = song(m_dir.path(), QString::fromUtf8(c.file),
                                  c.tagged ? id3v1(c.title, c.artist) : QByteArray());
        // The file path goes in as UTF-8 from the case, and the expected name is compared as text.
        EXPECT_EQ(SongDisplayName(m_info, file), QString::fromUtf8(c.shown)) << c.file;
        // The shared object describes the file afterwards.
        EXPECT_EQ(QString::fromStdString(m_info.FileName()), file) << c.file;
    }
}

// Here lame writes the ID3v1 tag itself rather than id3v1(). The result must match the name form
// built from the hand-made blocks above.
TEST_F(PlaylistFiles, DisplayNameOfARealLameTag)
{
    fixtures::ToneSpec spec;
    spec.seconds = 0.3;
    spec.title = QStringLiteral("Song");
    spec.artist = QStringLiteral("Band");
    spec.lameArgs = {QStringLiteral("--id3v1-only")};
    const QString file = fixtures::makeMp3(m_dir.path(), QStringLiteral("lame.mp3"), spec);
    EXPECT_EQ(SongDisplayName(m_info, file), QStringLiteral("Band - Song"));
}

TEST_F(PlaylistFiles, DisplayNameWithoutATagIsTheBaseName)
{
    // A tag block on a file without MPEG frames is never read; a missing file, a
    // folder and short names fall back to the base name rule: the path less its last
    // four characters, then the part after the last "/".
    const QString junk = fixtures::writeFile(m_dir.path(), QStringLiteral("junk.mp3"),
                                             QByteArray(4000, 'j') + id3v1("Song", "Band"));
    // 4000 'j' bytes carry no MPEG frame, so the appended "Band" and "Song" never show and the
    // base name rule gives "junk".
    EXPECT_EQ(SongDisplayName(m_info, junk), QStringLiteral("junk"));

    struct Case { QString path, shown; };
    // Traced: "/nowhere/ab" less four characters is "/nowher", and after the last "/" that is
    // "nowher". "abc" is shorter than four, so nothing is left. In "/nowhere/ab\U0001F3B5cde" the
    // four characters cut are "cde" plus the one non-BMP character, leaving "ab".
    const Case cases[] = {
        {QStringLiteral("/nowhere/Track01.mp3"), QStringLiteral("Track01")},
        {QStringLiteral("/nowhere/x.mpga"), QStringLiteral("x.")},
        {QStringLiteral("/nowhere/ab"), QStringLiteral("nowher")},
        {QStringLiteral("abc"), QString()},
        {QString(), QString()},
        {QStringLiteral("/nowhere/Song.MP3"), QStringLiteral("Song")},
        // Characters outside the basic plane count as one each and are never split.
        {QStringLiteral("/nowhere/ab\U0001F3B5cde"), QStringLiteral("ab")},
        {QStringLiteral("/nowhere/\U0001F3B5x.mp3"), QStringLiteral("\U0001F3B5x")},
        {m_dir.path(), m_dir.path().chopped(4).section(u'/', -1)},
    };
    // None of these paths exists as an MPEG file, so each name comes from the path text alone.
    for (const Case &c : cases)
        EXPECT_EQ(SongDisplayName(m_info, c.path), c.shown) << c.path.toStdString();
}

// ---------------------------------------------------------------------------------
// Reading

TEST_F(PlaylistFiles, M3ULinesResolveBesideThePlaylistThenCurrentDirThenUrl)
{
    // The playlist lives in lists and the current directory will be cwd, so each line can be
    // traced to the folder it resolved in.
    const QString lists = makeDir(path(QStringLiteral("lists")));
    const QString cwd = makeDir(path(QStringLiteral("cwd")));
    // Song.mp3 exists in both folders, so its entry shows which folder is tried first.
    touch(lists + QStringLiteral("/Song.mp3"));
    touch(cwd + QStringLiteral("/Song.mp3"));
    // Only.mp3 exists only in cwd, so it can only be found by the second lookup.
    touch(cwd + QStringLiteral("/Only.mp3"));
    touch(lists + QStringLiteral("/sub/b.mp3"));
    // Reachable only from cwd, so a relative path with folders also falls back to the current
    // directory.
    touch(cwd + QStringLiteral("/cwdonly/d.mp3"));
    // An absolute path outside both folders, used as a line as it stands.
    const QString elsewhere = touch(path(QStringLiteral("other/c.mp3")));
    // The same path again below the playlist's folder: an absolute line still means
    // the absolute file.
    touch(lists + elsewhere);
    // A folder with a song's name, to show that only regular files become entries.
    makeDir(lists + QStringLiteral("/Folder.mp3"));
    // Switches to cwd until the test ends; the relative lookups below depend on it.
    CurrentDir here(cwd);

    // An empty entry marks a line that must give nothing and must not stop the lines after it.
    struct Case { QByteArray line; QString entry; };  // empty entry: skipped
    const Case cases[] = {
        {"#EXTM3U", {}},
        {"#EXTINF:123,Band - Song", {}},
        {"Song.mp3", lists + QStringLiteral("/Song.mp3")},   // beside the playlist first
        {"Only.mp3", cwd + QStringLiteral("/Only.mp3")},     // then the current directory
        {"sub/b.mp3", lists + QStringLiteral("/sub/b.mp3")},
        {elsewhere.toUtf8(), elsewhere},                     // an absolute path
        {"http://host:8000/live", QStringLiteral("http://host:8000/live")},
        {"UDP://239.1.1.1:5000", QStringLiteral("UDP://239.1.1.1:5000")},
        {"", {}},
        {"missing.mp3", {}},
        {"Folder.mp3", {}},                                  // a folder is no file
        {"/dev/null", {}},                                   // nor is a device
        {"mms://host/a", {}},
        {"https://host/a.mp3", {}},
        {"song.mp3", {}},                                    // letter case counts
        {"Song.mp3", lists + QStringLiteral("/Song.mp3")},   // repeats stay
        // A name after one whose folder is missing, in that folder or in another.
        {"gone/a.mp3", {}},
        {"gone/b.mp3", {}},
        {"sub/missing.mp3", {}},
        {"sub/b.mp3", lists + QStringLiteral("/sub/b.mp3")},
        {"cwdonly/missing.mp3", {}},
        {"cwdonly/d.mp3", cwd + QStringLiteral("/cwdonly/d.mp3")},
    };
    // The expected list is the cases' entries in line order, with skipped lines adding nothing.
    // Duplicates stay.
    QList<QByteArray> lines;
    QStringList expected;
    for (const Case &c : cases) {
        lines << c.line;
        if (!c.entry.isEmpty())
            expected << c.entry;
    }
    // Joined with CR LF, so the reading path for that line end is the one tested here.
    const QString m3u = fixtures::writeFile(lists, QStringLiteral("p.m3u"), joinLines(lines));
    EXPECT_EQ(ReadPlaylistEntries(m3u, PlaylistKind::M3U), expected);

    // Named relatively, the playlist lies in the current directory.
    fixtures::writeFile(cwd, QStringLiteral("here.m3u"), "Song.mp3\r\n");
    // A relative playlist name is taken from the current directory, and its lines then resolve
    // beside that file.
    EXPECT_EQ(ReadPlaylistEntries(QStringLiteral("here.m3u"), PlaylistKind::M3U),
              QStringList{cwd + QStringLiteral("/Song.mp3")});
}

// A PLS read drops the first line whatever it holds. Every later line contributes the text after
// its first "=", or the whole line if it has none, resolved as an M3U line would be.
TEST_F(PlaylistFiles, PlsDropsTheFirstLineAndTakesTheValues)
{
    const QString dir = m_dir.path();
    const QString a = touch(path(QStringLiteral("a.mp3")));
    const QString b = touch(path(QStringLiteral("b.mp3")));
    // A file whose own name contains "=" shows that the value keeps every "=" after the first.
    const QString eq = touch(path(QStringLiteral("x=y.mp3")));

    struct Case { const char *what; QList<QByteArray> lines; QStringList entries; };
    // Traced: {"File1=a.mp3", "File2=b.mp3"} loses its first line to the header rule and gives
    // only b. "=b.mp3" has an empty key and gives "b.mp3". "Title1=a.mp3" counts because keys are
    // never looked at.
    const Case cases[] = {
        {"usual file",
         {"[playlist]", "NumberOfEntries=3", "File1=a.mp3", "Title1=a", "Length1=10",
          "File2=http://host/s", "Title2=Stream", "File3=" + b.toUtf8(), "Version=2"},
         {a, QStringLiteral("http://host/s"), b}},
        {"first line is an entry and is lost", {"File1=a.mp3", "File2=b.mp3"}, {b}},
        {"line order, not key numbers", {"[playlist]", "File9=b.mp3", "File1=a.mp3"}, {b, a}},
        {"only the first = splits", {"[playlist]", "File1=x=y.mp3"}, {eq}},
        {"a line without = is taken whole", {"[playlist]", "a.mp3", "=b.mp3"}, {a, b}},
        {"a value that names a file counts whatever the key", {"[playlist]", "Title1=a.mp3"}, {a}},
        {"only a header", {"[playlist]"}, {}},
    };
    for (const Case &c : cases) {
        // Each case overwrites the same p.pls before it is read.
        const QString pls = fixtures::writeFile(dir, QStringLiteral("p.pls"), joinLines(c.lines));
        EXPECT_EQ(ReadPlaylistEntries(pls, PlaylistKind::PLS), c.entries) << c.what;
    }
}

TEST_F(PlaylistFiles, MissingPlaylistGivesNothingAndEmptyOneGivesNoEntries)
{
    // nullopt means no playlist could be read, which is kept apart from an empty list of entries.
    EXPECT_EQ(ReadPlaylistEntries(path(QStringLiteral("none.m3u")), PlaylistKind::M3U), std::nullopt);
    EXPECT_EQ(ReadPlaylistEntries(path(QStringLiteral("none.pls")), PlaylistKind::PLS), std::nullopt);
    // An empty path is treated like a missing file.
    EXPECT_EQ(ReadPlaylistEntries(QString(), PlaylistKind::M3U), std::nullopt);
    // A folder named like a playlist is not read.
    EXPECT_EQ(ReadPlaylistEntries(makeDir(path(QStringLiteral("d.m3u"))), PlaylistKind::M3U), std::nullopt);
    // A named pipe would block a reader forever; it is no playlist file.
    const QString fifo = path(QStringLiteral("pipe.m3u"));
    // Created with mode 0600; the test stops if the pipe cannot be made, since the check below
    // would then mean nothing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(ReadPlaylistEntries(fifo, PlaylistKind::M3U), std::nullopt);

    const QString empty = fixtures::writeFile(m_dir.path(), QStringLiteral("empty.m3u"), {});
    // A readable file with no lines is a playlist with no entries: an empty list, not nullopt.
    EXPECT_EQ(ReadPlaylistEntries(empty, PlaylistKind::M3U), QStringList());
    const QString junk = fixtures::writeFile(m_dir.path(), QStringLiteral("junk.m3u"), "nothing\r\nhere\r\n");
    // Lines that name nothing also give an empty list, not nullopt.
    EXPECT_EQ(ReadPlaylistEntries(junk, PlaylistKind::M3U), QStringList());
}

// A regular file whose read fails must raise ClassLibError rather than give nullopt as a missing
// file does.
TEST_F(PlaylistFiles, ReadErrorIsRaised)
{
    // The kernel's memory file is a regular file that refuses to be read at offset 0.
    ASSERT_TRUE(QFileInfo(QStringLiteral("/proc/self/mem")).isFile());
    // Asserted above as a regular file, so only the failing read can explain the error.
    EXPECT_THROW(ReadPlaylistEntries(QStringLiteral("/proc/self/mem"), PlaylistKind::M3U), ClassLibError);
}

TEST_F(PlaylistFiles, ReadingNeverOpensWhatIsNoFileAndRefusesAHugeOne)
{
    // A link to /dev/zero would be read for ever, a pipe would wait for a writer.
    const QString zero = path(QStringLiteral("zero.m3u"));
    // Through a link the target is a device; the read looks at what the link leads to, not the
    // link.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString pipe = path(QStringLiteral("pipe"));
    ASSERT_TRUE(fsfixtures::makeFifo(pipe));
    const QString pipeLink = path(QStringLiteral("pipe.pls"));
    // A link leading to a pipe, so the refusal holds however the pipe is reached.
    ASSERT_TRUE(QFile::link(pipe, pipeLink));
    EXPECT_EQ(ReadPlaylistEntries(zero, PlaylistKind::M3U), std::nullopt);
    EXPECT_EQ(ReadPlaylistEntries(pipeLink, PlaylistKind::PLS), std::nullopt);

    touch(path(QStringLiteral("a.mp3")));
    const QString huge = path(QStringLiteral("huge.m3u"));
    // Sparse, so the file is one byte over PlaylistFileLimit without that much disk being written.
    ASSERT_TRUE(fsfixtures::makeSparseFile(huge, "a.mp3\r\n", PlaylistFileLimit + 1));
    // The size is refused before any line is read, so no entries come back and the call throws.
    try {
        ReadPlaylistEntries(huge, PlaylistKind::M3U);
        ADD_FAILURE() << "the huge playlist was read";
    } catch (const ClassLibError &e) {
        // The message joins the open failure with the reason, naming the size as 128 MB.
        EXPECT_EQ(e.message(), QStringLiteral("Cannot open file \"") + huge + QStringLiteral("\". larger than 128 MB"));
    }
}

TEST_F(PlaylistFiles, KeepGoingIsAskedOncePerLineAndAFalseAnswerStopsTheRead)
{
    const QString a = touch(path(QStringLiteral("a.mp3")));
    const QString b = touch(path(QStringLiteral("b.mp3")));
    // The lines of the file below are "#EXTM3U", "a.mp3", "missing.mp3", the URL, "" and "b.mp3".
    // The "\n\r" ends the URL line with LF and then an empty line with CR.
    const QString url = QStringLiteral("http://host/s");
    // Six lines, the fifth empty and the last without a line end: every line counts,
    // whether it gives an entry or not.
    const QString m3u = fixtures::writeFile(m_dir.path(), QStringLiteral("p.m3u"),
                                            "#EXTM3U\r\na.mp3\r\nmissing.mp3\r\nhttp://host/s\n\rb.mp3");
    struct Case {
        int falseAt; // the call that answers false, 0 for none
        QStringList entries;
        int calls;
    };
    // Traced for falseAt 3: call 1 lets the header through and call 2 takes a. Call 3 answers
    // false before missing.mp3, so the result is {a}. The callback is asked before each line, and
    // false drops that line and all after it. A stop still gives a list, not nullopt.
    const Case cases[] = {
        {0, {a, url, b}, 6}, {1, {}, 1}, {3, {a}, 3}, {5, {a, url}, 5}, {6, {a, url}, 6},
    };
    for (const Case &c : cases) {
        int calls = 0;
        // Answers true on every call but the one numbered falseAt. With 0 it never answers false,
        // so all six lines are asked about.
        const auto entries = ReadPlaylistEntries(m3u, PlaylistKind::M3U, [&] { return ++calls != c.falseAt; });
        EXPECT_EQ(entries, c.entries) << "false at " << c.falseAt;
        EXPECT_EQ(calls, c.calls) << "false at " << c.falseAt;
    }

    // The header line a PLS file drops is a line read too.
    const QString pls = fixtures::writeFile(m_dir.path(), QStringLiteral("p.pls"), "[playlist]\r\nFile1=a.mp3\r\n");
    int calls = 0;
    EXPECT_EQ(ReadPlaylistEntries(pls, PlaylistKind::PLS, [&] { return ++calls > 0; }), QStringList{a});
    // Two lines, header included, give two calls even though the header yields no entry.
    EXPECT_EQ(calls, 2);

    // A file of many blocks stops as soon.
    QByteArray many;
    // About 700 KB, so stopping must not wait for the rest of the file to be read.
    for (int i = 0; i < 100000; ++i)
        many += "a.mp3\r\n";
    const QString big = fixtures::writeFile(m_dir.path(), QStringLiteral("big.m3u"), many);
    calls = 0;
    const auto entries = ReadPlaylistEntries(big, PlaylistKind::M3U, [&] { return ++calls < 10; });
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->size(), 9);
    // Calls 1 to 9 answer true and take nine a.mp3 lines. Call 10 answers false, and nothing more
    // is read or asked.
    EXPECT_EQ(calls, 10);
}

TEST_F(PlaylistFiles, LineEndsAndByteOrderMark)
{
    const QString a = touch(path(QStringLiteral("a.mp3")));
    const QString b = touch(path(QStringLiteral("b.mp3")));
    const QStringList both{a, b};
    struct Case { const char *what; QByteArray bytes; QStringList entries; };
    // A byte-order mark is dropped at the start of any line, not only the file's first line. A
    // mark inside a line stays, so "b\xEF\xBB\xBF.mp3" names no file. Blanks are never trimmed, so
    // "a.mp3 " misses too.
    const Case cases[] = {
        {"CR LF", "a.mp3\r\nb.mp3\r\n", both},
        {"LF", "a.mp3\nb.mp3\n", both},
        {"CR", "a.mp3\rb.mp3\r", both},
        {"mixed, blank lines between", "a.mp3\r\n\n\r\r\nb.mp3\n", both},
        {"no end on the last line", "a.mp3\r\nb.mp3", both},
        {"byte-order mark", "\xEF\xBB\xBF" "a.mp3\r\nb.mp3\r\n", both},
        {"byte-order mark on an empty first line", "\xEF\xBB\xBF\r\nb.mp3", {b}},
        {"a mark at the start of a later line", "a.mp3\r\n\xEF\xBB\xBF" "b.mp3\r\n", both},
        {"a mark inside a line is part of it", "a.mp3\r\nb\xEF\xBB\xBF.mp3\r\n", {a}},
        {"trailing blank is part of the name", "a.mp3 \r\nb.mp3", {b}},
    };
    // Each case overwrites p.m3u, and a.mp3 and b.mp3 beside it are the only files that can match.
    for (const Case &c : cases) {
        const QString m3u = fixtures::writeFile(m_dir.path(), QStringLiteral("p.m3u"), c.bytes);
        EXPECT_EQ(ReadPlaylistEntries(m3u, PlaylistKind::M3U), c.entries) << c.what;
    }
    // A PLS whose header carries the mark still loses just that line.
    const QString pls = fixtures::writeFile(m_dir.path(), QStringLiteral("p.pls"),
                                            "\xEF\xBB\xBF[playlist]\rFile1=a.mp3\rFile2=b.mp3");
    // With CR line ends and the mark on the header, only the marked "[playlist]" line is dropped;
    // both File lines give entries.
    EXPECT_EQ(ReadPlaylistEntries(pls, PlaylistKind::PLS), both);
}

TEST_F(PlaylistFiles, BinaryJunkAndHugeLinesLoseNothingReal)
{
    const QString a = touch(path(QStringLiteral("a.mp3")));
    const QString b = touch(path(QStringLiteral("b.mp3")));
    const QString odd = touch(path(QStringLiteral("\u00e9t\u00e9 \u266b.mp3")));
    QByteArray junk;
    for (int i = 0; i < 70000; ++i)
        junk += char((i * 7919) % 256);  // every byte value, NUL and lone CR and LF included
    const QByteArray megabyte(1 << 20, 'm');
    const QByteArray hugeUrl = "http://host/" + megabyte;
    const QList<QByteArray> lines = {
        junk, "a.mp3", megabyte, "a.mp3" + QByteArray(1, '\0') + "junk", "\xFF\xFE\xFD.mp3",
        "a.mp3\xC3", odd.toUtf8(), hugeUrl, "b.mp3", QByteArray(1, '\0'), QByteArray("http://host/\0x", 14)};
    const QString m3u = fixtures::writeFile(m_dir.path(), QStringLiteral("junk.m3u"), joinLines(lines));
    const auto entries = ReadPlaylistEntries(m3u, PlaylistKind::M3U);
    ASSERT_TRUE(entries);
    ASSERT_GE(entries->size(), 4);
    // The junk line's pieces can name nothing here; the real lines come through whole.
    const QStringList tail = entries->mid(entries->size() - 4);
    EXPECT_EQ(tail, (QStringList{a, odd, QString::fromUtf8(hugeUrl), b}));
    // Exactly four entries means no piece of the junk line named a file.
    EXPECT_EQ(entries->size(), 4);

    const QStringList rows = RowsForEntries(*entries, m_info);
    ASSERT_EQ(rows.size(), 4);
    // The URL is a stream, so its row carries the full 1 MiB text as its location.
    EXPECT_EQ(RowPath(rows[2]), QString::fromUtf8(hugeUrl));
}

TEST_F(PlaylistFiles, HundredThousandLinesKeepEveryEntryInOrder)
{
    const QString a = touch(path(QStringLiteral("a.mp3")));
    QByteArray bytes;
    constexpr int Lines = 100000;
    for (int i = 0; i < Lines; ++i) {
        // Each block of ten lines gives one file, one missing name that is skipped, and eight
        // URLs.
        if (i % 10 == 0)
            bytes += "a.mp3\r\n";
        else if (i % 10 == 1)
            bytes += "missing" + QByteArray::number(i) + ".mp3\r\n";
        else
            bytes += "http://host/" + QByteArray::number(i) + "\r\n";
    }
    const QString m3u = fixtures::writeFile(m_dir.path(), QStringLiteral("big.m3u"), bytes);
    const auto entries = ReadPlaylistEntries(m3u, PlaylistKind::M3U);
    ASSERT_TRUE(entries);
    // 100000 lines in blocks of ten give 10000 × 9 = 90000 entries.
    ASSERT_EQ(entries->size(), Lines / 10 * 9);
    EXPECT_EQ(entries->at(0), a);
    EXPECT_EQ(entries->at(1), QStringLiteral("http://host/2"));
    EXPECT_EQ(entries->last(), QStringLiteral("http://host/99999"));
    EXPECT_EQ(entries->at(9999 / 9 * 9), a);  // well past 9,999 lines nothing stops

    // Saving them all writes every one back.
    QStringList rows;
    for (const QString &entry : *entries)
        rows << PlaylistRow(QStringLiteral("n"), entry);
    const QString saved = path(QStringLiteral("saved.m3u"));
    // saved.m3u sits beside a.mp3, so a is written relative and must still read back as the same
    // absolute path.
    WriteM3U(saved, rows);
    EXPECT_EQ(ReadPlaylistEntries(saved, PlaylistKind::M3U), entries);
}

TEST_F(PlaylistFiles, PlaylistThatNamesItselfIsOneEntryAndNoLoop)
{
    const QString dir = makeDir(path(QStringLiteral("lists")));
    const QString self = dir + QStringLiteral("/self.m3u");
    // Reading does not follow entries into other playlists, so the file naming itself gives two
    // plain entries with no recursion.
    fixtures::writeFile(dir, QStringLiteral("self.m3u"), "self.m3u\r\nself.m3u\r\n");
    const auto entries = ReadPlaylistEntries(self, PlaylistKind::M3U);
    EXPECT_EQ(entries, (QStringList{self, self}));
    // The .m3u file has no MPEG frames, so its name comes from the base name rule: "self.m3u" less
    // four characters is "self".
    EXPECT_EQ(RowsForEntries(*entries, m_info),
              (QStringList{QStringLiteral("self\t") + self, QStringLiteral("self\t") + self}));
}

// ---------------------------------------------------------------------------------
// Rows for entries

TEST_F(PlaylistFiles, RowsForEntriesNameStreamsByTheirUrl)
{
    const QString tagged = song(m_dir.path(), QStringLiteral("t.mp3"), id3v1("Song", "Band"));
    const QString plain = song(m_dir.path(), QStringLiteral("Track01.mp3"));
    const QStringList entries{tagged, QStringLiteral("http://host/live"), plain,
                              QStringLiteral("ftp://host/a.mp3"), path(QStringLiteral("gone.mp3"))};
    // A stream's name is its URL. A missing file gets a name from the base name rule, "gone", and
    // is kept, not dropped.
    const QStringList expected{
        QStringLiteral("Band - Song\t") + tagged,
        QStringLiteral("http://host/live\thttp://host/live"),
        QStringLiteral("Track01\t") + plain,
        QStringLiteral("ftp://host/a.mp3\tftp://host/a.mp3"),
        QStringLiteral("gone\t") + path(QStringLiteral("gone.mp3")),
    };
    EXPECT_EQ(RowsForEntries(entries, m_info), expected);
}

TEST_F(PlaylistFiles, RowsForEntriesAskBeforeEachFileAndStopWhereTheAnswerIsNo)
{
    const QString tagged = song(m_dir.path(), QStringLiteral("t.mp3"), id3v1("Song", "Band"));
    const QString plain = song(m_dir.path(), QStringLiteral("Track01.mp3"));
    const QStringList entries{QStringLiteral("http://host/live"), tagged, QStringLiteral("ftp://host/a.mp3"), plain,
                              QStringLiteral("http://host/late")};
    // Streams are read from nothing and ask nothing.
    int asked = 0;
    // Streams are never opened and never ask. The order of calls is: live, then ask 1 (true) and
    // tagged, then ftp, then ask 2 (false) before plain. So plain and the late URL after it are
    // left out.
    EXPECT_EQ(RowsForEntries(entries, m_info, [&] { return ++asked < 2; }),
              (QStringList{QStringLiteral("http://host/live\thttp://host/live"), QStringLiteral("Band - Song\t") + tagged,
                           QStringLiteral("ftp://host/a.mp3\tftp://host/a.mp3")}));
    EXPECT_EQ(asked, 2);
}

// ---------------------------------------------------------------------------------
// Writing

TEST_F(PlaylistFiles, LocationsInsideTheFolderAreWrittenRelative)
{
    const QString d = m_dir.path();
    struct Case { QString location; QByteArray written; };
    // A location is written relative only when it lies under the playlist's folder by exact text.
    // Prefixes such as "listsX", another letter case, the folder itself, and a parent folder all
    // stay absolute. A double slash stays absolute, since "/e.mp3" would read back as a root path.
    const Case cases[] = {
        {d + QStringLiteral("/lists/a.mp3"), "a.mp3"},
        {d + QStringLiteral("/lists/sub/b.mp3"), "sub/b.mp3"},
        {d + QStringLiteral("/listsX/c.mp3"), (d + QStringLiteral("/listsX/c.mp3")).toUtf8()},
        {d + QStringLiteral("/Lists/c.mp3"), (d + QStringLiteral("/Lists/c.mp3")).toUtf8()},
        {d + QStringLiteral("/lists"), (d + QStringLiteral("/lists")).toUtf8()},
        {d + QStringLiteral("/other/d.mp3"), (d + QStringLiteral("/other/d.mp3")).toUtf8()},
        {d + QStringLiteral("/d.mp3"), (d + QStringLiteral("/d.mp3")).toUtf8()},
        {QStringLiteral("http://host/s"), "http://host/s"},
        // Made relative this would read back as another, absolute path.
        {d + QStringLiteral("/lists//e.mp3"), (d + QStringLiteral("/lists//e.mp3")).toUtf8()},
        {d + QStringLiteral("/lists/\u00e9t\u00e9.mp3"), "\xC3\xA9t\xC3\xA9.mp3"},
        // Made relative the name's leading byte order mark would be dropped on reading.
        {d + QStringLiteral("/lists/\uFEFFbom.mp3"), (d + QStringLiteral("/lists/\uFEFFbom.mp3")).toUtf8()},
    };
    QStringList rows;
    QByteArray expected;
    for (const Case &c : cases) {
        rows << PlaylistRow(QStringLiteral("Name - Title"), c.location);
        expected += c.written + "\r\n";
    }
    // A row with no TAB is written whole as its location.
    rows << QStringLiteral("/no/tab.mp3");  // a row without a TAB is its own location
    expected += "/no/tab.mp3\r\n";
    // The target sits in lists, the folder that the relative cases are measured against.
    const QString target = makeDir(d + QStringLiteral("/lists")) + QStringLiteral("/all.m3u");
    WriteM3U(target, rows);
    EXPECT_EQ(fixtures::readFile(target), expected);

    // A relative target lies in the current directory.
    CurrentDir here(d + QStringLiteral("/lists"));
    // A relative target is resolved against the current directory, so it lands in lists and the
    // same lines come out relative.
    WriteM3U(QStringLiteral("rel.m3u"), rows);
    EXPECT_EQ(fixtures::readFile(d + QStringLiteral("/lists/rel.m3u")), expected);
}

TEST_F(PlaylistFiles, EmptyPlaylistWritesAnEmptyFile)
{
    const QString target = fixtures::writeFile(m_dir.path(), QStringLiteral("old.m3u"), "old\r\n");
    // An empty row list replaces the old content with a zero-byte file rather than leaving the
    // file or removing it.
    WriteM3U(target, {});
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(fixtures::readFile(target), QByteArray());
}

// Saving rows over the playlist they came from: the lines a save leaves alone keep
// their own ends (LF, a lone CR, none at the end), added lines end in CR LF, and a
// playlist that comes out as the file is leaves the file untouched.
TEST_F(PlaylistFiles, SavedLinesKeepTheirEndsAndAnUnchangedPlaylistIsNotWritten)
{
    const QString a = touch(path(QStringLiteral("a.mp3")));
    const QString b = touch(path(QStringLiteral("b.mp3")));
    const QString c = touch(path(QStringLiteral("c.mp3")));
    // The three lines end in LF, a lone CR, and nothing.
    const QByteArray original = "a.mp3\nb.mp3\rc.mp3";
    const QString target = fixtures::writeFile(m_dir.path(), QStringLiteral("p.m3u"), original);
    const QStringList rows = RowsForEntries(ReadPlaylistEntries(target, PlaylistKind::M3U).value(), m_info);
    ASSERT_EQ(rows.size(), 3);

    // The same rows: the file is not replaced (a save replaces it by a new file).
    const auto inode = [&] {
        struct stat st {};
        // The inode number tells one file from another; a save that writes a new file in the
        // target's place gives a different one.
        EXPECT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        return st.st_ino;
    };
    const auto before = inode();
    WriteM3U(target, rows);
    EXPECT_EQ(fixtures::readFile(target), original);
    // An equal outcome leaves both bytes and inode as they were, so nothing was written.
    EXPECT_EQ(inode(), before);

    // One row moved, one added: each kept line keeps its own end wherever it stands.
    const QStringList changed{rows[2], rows[0], rows[1], PlaylistRow(QStringLiteral("d"), QStringLiteral("/m/d.mp3"))};
    WriteM3U(target, changed);
    // a keeps its LF and b keeps its CR. c had no end, and it no longer stands last, so it takes
    // CR LF like the added d.
    EXPECT_EQ(fixtures::readFile(target), QByteArray("c.mp3\r\na.mp3\nb.mp3\r/m/d.mp3\r\n"));
}

TEST_F(PlaylistFiles, LocationWithALineBreakIsLeftOutAndTheRestWritten)
{
    const QString target = path(QStringLiteral("p.m3u"));
    WriteM3U(target, {PlaylistRow(QStringLiteral("a"), QStringLiteral("/m/a.mp3")),
                      PlaylistRow(QStringLiteral("b"), QStringLiteral("/m/b\n/etc/passwd")),
                      PlaylistRow(QStringLiteral("c"), QStringLiteral("/m/c\r.mp3")),
                      PlaylistRow(QStringLiteral("d"), QStringLiteral("/m/d.mp3"))});
    // b holds an LF and c a CR in their locations. Each would read back as two lines with other
    // entries, so both rows are dropped while a and d are written.
    EXPECT_EQ(fixtures::readFile(target), QByteArray("/m/a.mp3\r\n/m/d.mp3\r\n"));
}

TEST_F(PlaylistFiles, SaveAndLoadGiveTheSameRows)
{
    const QString lists = makeDir(path(QStringLiteral("lists")));
    const QStringList entries{
        song(lists, QStringLiteral("a.mp3"), id3v1("Song A", "Band")),
        song(lists + QStringLiteral("/sub"), QStringLiteral("b.mp3"), id3v1("Song B", "")),
        song(path(QStringLiteral("listsX")), QStringLiteral("c.mp3")),
        QStringLiteral("http://host:8000/live"),
        song(path(QStringLiteral("other")), QStringLiteral("d.mp3"), id3v1("", "Band")),
        QStringLiteral("udp://239.1.1.1:5000"),
        song(lists, QStringLiteral("a.mp3"), id3v1("Song A", "Band")),
    };
    const QStringList rows = RowsForEntries(entries, m_info);
    // The song() call for the second a.mp3 below rewrites the same file with the same tag, so the
    // duplicate gets the same row.
    ASSERT_EQ(rows[0], QStringLiteral("Band - Song A\t") + entries[0]);
    // An empty artist again shows as "No Artist".
    ASSERT_EQ(rows[1], QStringLiteral("No Artist - Song B\t") + entries[1]);

    // Saved inside the songs' folder, beside it and elsewhere: the same rows come back.
    for (const QString &target : {lists + QStringLiteral("/all.m3u"), path(QStringLiteral("all.m3u")),
                                  makeDir(path(QStringLiteral("far/away"))) + QStringLiteral("/all.m3u")}) {
        // Each target is written and read back: inside lists, beside it, and two folders away, so
        // relative and absolute forms both return the same entries.
        WriteM3U(target, rows);
        const auto loaded = ReadPlaylistEntries(target, PlaylistKind::M3U);
        ASSERT_TRUE(loaded) << target.toStdString();
        EXPECT_EQ(*loaded, entries) << target.toStdString();
        // Both the entries and the rows built from them must match, tagged names included.
        EXPECT_EQ(RowsForEntries(*loaded, m_info), rows) << target.toStdString();
    }
    const QByteArray inside = fixtures::readFile(lists + QStringLiteral("/all.m3u"));
    // Inside lists, a and sub/b are written relative, while listsX/c stays absolute since listsX
    // is not under lists.
    EXPECT_TRUE(inside.startsWith("a.mp3\r\nsub/b.mp3\r\n" + path(QStringLiteral("listsX/c.mp3")).toUtf8()))
        << inside.constData();
}

TEST_F(PlaylistFiles, NamesThatAreNotUtf8ResolveShowAndAreWrittenInTheirBytes)
{
    // Byte paths in the local encoding, so names holding byte 0xE9, which is not UTF-8, can be
    // made and compared byte for byte.
    const QByteArray folder = toLocalBytes(makeDir(path(QStringLiteral("lists"))));
    // A song named in Latin-1 beside the playlist and one in a folder so named.
    ASSERT_EQ(::rename(toLocalBytes(song(fromLocalBytes(folder), QStringLiteral("a.mp3"))).constData(),
                       (folder + "/Caf\xe9.mp3").constData()), 0);
    // A folder named with the same non-UTF-8 byte, to show it survives in a folder part of a path
    // too.
    ASSERT_EQ(::mkdir((folder + "/Dossi\xe9r").constData(), 0755), 0);
    ASSERT_EQ(::rename(toLocalBytes(song(fromLocalBytes(folder), QStringLiteral("b.mp3"))).constData(),
                       (folder + "/Dossi\xe9r/b.mp3").constData()), 0);
    // The third line names no file and must be skipped.
    const QByteArray list = "Caf\xe9.mp3\r\n" + folder + "/Dossi\xe9r/b.mp3\r\nmissing\xe9.mp3\r\n";
    const QString m3u = fixtures::writeFile(fromLocalBytes(folder), QStringLiteral("all.m3u"), list);

    const auto entries = ReadPlaylistEntries(m3u, PlaylistKind::M3U);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2);
    // The entry carries the exact bytes of the name on disk, not a replacement character.
    EXPECT_EQ(toLocalBytes(entries->at(0)), folder + "/Caf\xe9.mp3");
    const QStringList rows = RowsForEntries(*entries, m_info);
    // The displayed name keeps the byte too, since it comes from the file name.
    EXPECT_EQ(toLocalBytes(rows[0]), "Caf\xe9\t" + folder + "/Caf\xe9.mp3");
    EXPECT_EQ(toLocalBytes(rows[1]), "b\t" + folder + "/Dossi\xe9r/b.mp3");
    WriteM3U(m3u, rows);
    // Written back relative to the playlist's folder, in the original bytes.
    EXPECT_EQ(fixtures::readFile(m3u), QByteArray("Caf\xe9.mp3\r\nDossi\xe9r/b.mp3\r\n"));
    fixtures::removeTree(folder);
}

TEST_F(PlaylistFiles, StreamRowsRoundTrip)
{
    const QStringList urls{QStringLiteral("http://a.example:8000/live"), QStringLiteral("FTP://b.example/x.mp3"),
                           QStringLiteral("udp://239.0.0.1:1234")};
    QStringList rows;
    // A stream row's name and location are both the URL, as RowsForEntries builds them.
    for (const QString &url : urls)
        rows << PlaylistRow(url, url);
    const QString target = path(QStringLiteral("streams.m3u"));
    WriteM3U(target, rows);
    // URLs are written as they stand, letter case kept, each ending in CR LF.
    EXPECT_EQ(fixtures::readFile(target),
              QByteArray("http://a.example:8000/live\r\nFTP://b.example/x.mp3\r\nudp://239.0.0.1:1234\r\n"));
    const auto loaded = ReadPlaylistEntries(target, PlaylistKind::M3U);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(RowsForEntries(*loaded, m_info), rows);
}

TEST_F(PlaylistFiles, FailedSaveKeepsThePreviousFile)
{
    const QByteArray previous = "/m/old.mp3\r\n";
    const QString target = fixtures::writeFile(m_dir.path(), QStringLiteral("keep.m3u"), previous);
    QStringList rows;
    for (int i = 0; i < 20000; ++i)
        rows << PlaylistRow(QStringLiteral("n"), QStringLiteral("/m/some/long/folder/name/song%1.mp3").arg(i));

    // Let the disk run out of room after 4 KiB: the write fails halfway.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    // Only the soft limit drops, so the old limit can be set back.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
        WriteM3U(target, rows);
        ADD_FAILURE() << "the save did not fail";
    } catch (const ClassLibError &e) {
        // The failure is raised as ClassLibError naming the target.
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + target);
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Both the limit and the handler are restored before any check, so later reads are not held to
    // 4 KiB.
    std::signal(SIGXFSZ, previousHandler);

    // The old file is untouched, and no partly written or hidden temporary file is left beside it.
    EXPECT_EQ(fixtures::readFile(target), previous);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.m3u")});
}

TEST_F(PlaylistFiles, AFullDiskKeepsThePreviousFile)
{
    // A small save on a full disk fails only when its bytes reach the disk.
    fsfixtures::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    const QByteArray previous = "/m/old.mp3\r\n/m/older.mp3\r\n";
    const QString target = fixtures::writeFile(disk.path(), QStringLiteral("Zelbar.M3U"), previous);
    // Fill makes the disk full after the old playlist exists, so only the new save lacks room.
    ASSERT_TRUE(disk.fill());
    try {
        WriteM3U(target, {PlaylistRow(QStringLiteral("a"), QStringLiteral("/m/a.mp3")),
                          PlaylistRow(QStringLiteral("b"), QStringLiteral("http://host/s"))});
        ADD_FAILURE() << "the save did not fail";
    } catch (const ClassLibError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + target);
    }
    EXPECT_EQ(fixtures::readFile(target), previous);
    // Only the old playlist and the filler remain; the failed save left nothing behind.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("Zelbar.M3U"), QStringLiteral("filler")}));
}

TEST_F(PlaylistFiles, ASaveNeverReplacesWhatIsNoRegularFile)
{
    // A link to a device stays a link and the device stays a device; a link that
    // leads nowhere is not replaced by a file.
    const QString null = path(QStringLiteral("null.m3u"));
    // A device made for the test, which the link points at.
    const QString device = fsfixtures::testDevice(m_dir.path(), "/dev/null");
    ASSERT_TRUE(QFile::link(device, null));
    const QString dangling = path(QStringLiteral("dangling.m3u"));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("none.m3u")), dangling));
    for (const QString &target : {null, dangling}) {
        try {
            WriteM3U(target, {PlaylistRow(QStringLiteral("a"), QStringLiteral("/m/a.mp3"))});
            ADD_FAILURE() << "saved to " << target.toStdString();
        } catch (const ClassLibError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + target);
        }
        // A failed save must leave each link a link, not swap it for a regular file.
        EXPECT_TRUE(QFileInfo(target).isSymLink()) << target.toStdString();
    }
    // The link still leads to the same device.
    EXPECT_EQ(fsfixtures::linkTarget(null), device);
    EXPECT_TRUE(fsfixtures::isCharacterDevice(device));
    // The dangling link's target was not created by the save.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("none.m3u"))));
}

TEST_F(PlaylistFiles, UnwritableTargetsRaiseTheWriteError)
{
    const QString inMissingFolder = path(QStringLiteral("no/such/folder/p.m3u"));
    const QString folder = makeDir(path(QStringLiteral("taken.m3u")));
    fixtures::writeFile(folder, QStringLiteral("inside.mp3"), "x");
    const QStringList rows{PlaylistRow(QStringLiteral("a"), QStringLiteral("/m/a.mp3"))};
    // Both a target in a folder that does not exist and a target that is a folder must throw the
    // same write error.
    for (const QString &target : {inMissingFolder, folder}) {
        try {
            WriteM3U(target, rows);
            ADD_FAILURE() << "saved to " << target.toStdString();
        } catch (const ClassLibError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + target);
        }
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The folder and its contents are left as they were.
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/inside.mp3")));
}

TEST_F(PlaylistFiles, SaveWritesThroughALinkAndKeepsPermissions)
{
    const QString real = fixtures::writeFile(m_dir.path(), QStringLiteral("real.m3u"), "old\r\n");
    // Mode 0640: owner reads and writes, group reads.
    QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const QString link = path(QStringLiteral("link.m3u"));
    ASSERT_TRUE(QFile::link(real, link));
    // Saving through the link must write into the real file, not replace the link.
    WriteM3U(link, {PlaylistRow(QStringLiteral("a"), QStringLiteral("/m/a.mp3"))});
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(fixtures::readFile(real), QByteArray("/m/a.mp3\r\n"));
    // The old mode is kept, and read for others is not added by the save.
    EXPECT_EQ(QFile::permissions(real) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

} // namespace
