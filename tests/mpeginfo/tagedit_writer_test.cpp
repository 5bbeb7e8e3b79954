// Writing and removing ID3v1 tags in place, over real MP3 files made by lame: what
// the 128 bytes hold, that only they change (the audio decodes the same with mpg123),
// that another reader (mediainfo) reads the same fields, and that files which cannot
// take a tag (folders, pipes, devices, a full disk) are left exactly as they were.
#include "mpeginfo/Id3v1Writer.h"
#include "mpeginfo/MPEGAudio.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace zelbar;

namespace {

std::string native(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

QByteArray field(const QByteArray &tag, int from, int width)
{
    return tag.mid(from, width);
}

QByteArray padded(const QByteArray &text, int width)
{
    return text.left(width) + QByteArray(qMax(0, width - int(text.size())), ' ');
}

class TagWriter : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString untagged(const QString &name = QStringLiteral("plain.mp3"))
    {
        fixtures::ToneSpec spec;
        spec.seconds = 1.0;
        return fixtures::makeMp3(dir.path(), name, spec);
    }
    // A file whose ID3v1 tag lame wrote, its comment ending in a track number.
    QString tagged(const QString &name = QStringLiteral("tagged.mp3"))
    {
        fixtures::ToneSpec spec;
        spec.seconds = 1.0;
        spec.title = QStringLiteral("Old Title");
        spec.artist = QStringLiteral("Old Band");
        spec.comment = QStringLiteral("Old note");
        spec.genre = 17;
        spec.lameArgs = {QStringLiteral("--id3v1-only"), QStringLiteral("--tn"), QStringLiteral("7")};
        return fixtures::makeMp3(dir.path(), name, spec);
    }
    fixtures::Wav decode(const QString &mp3)
    {
        const QString out = mp3 + QStringLiteral(".wav");
        EXPECT_EQ(fixtures::run(QStringLiteral("mpg123"), {QStringLiteral("-q"), QStringLiteral("-w"), out, mp3}), 0);
        return fixtures::readWav(out);
    }
};

TEST_F(TagWriter, GenreNamesGiveTheirNumbersAndAnythingElseNoGenre)
{
    const struct {
        const char *name;
        int number;
    } cases[] = {{"", 126},          {"Blues", 0},      {"Dance Hall", 125}, {"Rock", 17},
                 {"rock", 126},      {"Unknown", 126},  {"Blues ", 126},     {"Psychadelic", 67}};
    for (const auto &c : cases)
        EXPECT_EQ(GenreIndexOf(c.name), c.number) << c.name;
}

TEST_F(TagWriter, TextsBecomeLatin1WithQuestionMarksForTheRest)
{
    const struct {
        std::string utf8;
        std::string latin1;
    } cases[] = {
        {"Hello", "Hello"},
        {"Caf\xc3\xa9", "Caf\xe9"},
        {"\xe6\x97\xa5\xe6\x9c\xac", "??"},          // two CJK characters
        {"\xff\xfe" "abc", "??abc"},                   // bytes that start no sequence
        {"a\xc3", "a?"},                               // a sequence cut short
        {"\xed\xa0\x80x", "???x"},                     // an encoded surrogate
        {"\xc0\xaf", "??"},                            // an overlong "/"
        {"\xf0\x9f\x8e\xb5 song", "? song"},           // outside the basic plane
    };
    for (const auto &c : cases)
        EXPECT_EQ(Id3v1Latin1(c.utf8), c.latin1) << c.utf8;
}

TEST_F(TagWriter, FieldsArePaddedWithBlanksOrCutToTheirWidths)
{
    Id3v1Fields f;
    f.Title = "Hello";
    f.Artist = std::string(40, 'a') + "b";
    f.Album = "";
    f.Year = "19999";
    f.Comment = std::string(30, 'c');
    f.Genre = GenreIndexOf("Dance Hall");
    const Id3v1Bytes bytes = BuildId3v1Tag(f);
    const QByteArray tag(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
    EXPECT_EQ(field(tag, 0, 3), QByteArray("TAG"));
    EXPECT_EQ(field(tag, 3, 30), padded("Hello", 30));
    EXPECT_EQ(field(tag, 33, 30), QByteArray(30, 'a'));
    EXPECT_EQ(field(tag, 63, 30), QByteArray(30, ' '));
    EXPECT_EQ(field(tag, 93, 4), QByteArray("1999"));
    EXPECT_EQ(field(tag, 97, 30), QByteArray(30, 'c')) << "the comment takes all 30 bytes";
    EXPECT_EQ(static_cast<unsigned char>(tag[127]), 125);
}

// Each case writes or removes on a fresh file and checks its size, its tag and that
// every byte before the tag is the file's own.
TEST_F(TagWriter, WritingAndRemovingChangeOnlyTheTagBytes)
{
    enum Start { Untagged, Tagged, Short, Empty };
    enum Step { Write, WriteTwice, RemoveTag };
    const struct {
        const char *what;
        Start start;
        Step step;
        std::string title;
        long long growth; // bytes the file grows by
        bool cut;         // whether the remove reports a tag cut off
    } cases[] = {
        {"a file without a tag gets one appended", Untagged, Write, "Hello", 128, false},
        {"saving twice overwrites the first tag", Untagged, WriteTwice, "Hello", 128, false},
        {"a tagged file's tag is overwritten", Tagged, Write, "New", 0, false},
        {"a 40-character title is cut to 30", Untagged, Write, std::string(40, 'T'), 128, false},
        {"removing from a file without a tag changes nothing", Untagged, RemoveTag, "", 0, false},
        {"removing from a tagged file cuts 128 bytes", Tagged, RemoveTag, "", -128, true},
        {"a file shorter than 128 bytes gets the tag appended", Short, Write, "Hello", 128, false},
        {"a file shorter than 128 bytes is never cut", Short, RemoveTag, "", 0, false},
        {"an empty file gets a tag", Empty, Write, "Hello", 128, false},
        {"an empty file is not cut", Empty, RemoveTag, "", 0, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("case%1.mp3").arg(n++);
        QString path;
        switch (c.start) {
        case Untagged: path = untagged(name); break;
        case Tagged: path = tagged(name); break;
        case Short: path = fixtures::writeFile(dir.path(), name, QByteArray("TAG") + QByteArray(57, 'x')); break;
        case Empty: path = fixtures::writeFile(dir.path(), name, QByteArray()); break;
        }
        const QByteArray before = fixtures::readFile(path);
        const bool hadTag = c.start == Tagged;
        const qsizetype audio = hadTag ? before.size() - 128 : before.size();

        Id3v1Fields f;
        f.Title = c.title;
        f.Artist = "Band";
        const Id3v1Bytes tag = BuildId3v1Tag(f);
        bool cut = false;
        switch (c.step) {
        case Write:
            EXPECT_EQ(WriteId3v1Tag(native(path), tag), hadTag ? TagPlace::Replaced : TagPlace::Appended);
            break;
        case WriteTwice:
            WriteId3v1Tag(native(path), tag);
            EXPECT_EQ(WriteId3v1Tag(native(path), tag), TagPlace::Replaced);
            break;
        case RemoveTag: cut = RemoveId3v1Tag(native(path)); break;
        }
        const QByteArray after = fixtures::readFile(path);
        EXPECT_EQ(after.size() - before.size(), c.growth);
        EXPECT_EQ(cut, c.cut);
        EXPECT_EQ(after.left(audio), before.left(audio)) << "the bytes before the tag are the file's own";
        if (c.step != RemoveTag) {
            EXPECT_EQ(after.right(128), QByteArray(reinterpret_cast<const char *>(tag.data()), 128));
            EXPECT_EQ(after.mid(audio + 3, 30), padded(QByteArray::fromStdString(c.title), 30));
        } else {
            EXPECT_EQ(after.size(), audio);
        }
    }
}

TEST_F(TagWriter, TheAudioDecodesTheSameAndTheReaderSeesTheNewFields)
{
    const QString plain = untagged();
    const QString withTrack = tagged();
    for (const QString &path : {plain, withTrack}) {
        SCOPED_TRACE(path.toStdString());
        const fixtures::Wav original = decode(path);
        ASSERT_GT(original.frames(), 0u);
        Id3v1Fields f;
        f.Title = "Caf\xc3\xa9 Song";
        f.Artist = "The Band";
        f.Album = "First";
        f.Year = "1999";
        f.Comment = "A note that fills the field..";
        f.Genre = GenreIndexOf("Blues");
        WriteId3v1Tag(native(path), BuildId3v1Tag(f));

        const fixtures::Wav saved = decode(path);
        EXPECT_EQ(saved.samples, original.samples);

        TMPEGAudio info;
        info.SetFileName(native(path));
        EXPECT_EQ(info.TagMarker(), "TAG");
        EXPECT_EQ(info.Title(), "Caf\xc3\xa9 Song");
        EXPECT_EQ(info.Artist(), "The Band");
        EXPECT_EQ(info.Album(), "First");
        EXPECT_EQ(info.Year(), "1999");
        EXPECT_EQ(info.Comment(), "A note that fills the field..");
        EXPECT_EQ(info.GenreName(), "Blues");
        // The track number that stood in the comment's last bytes is gone.
        const QByteArray bytes = fixtures::readFile(path);
        EXPECT_EQ(bytes.at(bytes.size() - 2), ' ');

        RemoveId3v1Tag(native(path));
        EXPECT_EQ(decode(path).samples, original.samples);
    }
}

TEST_F(TagWriter, AnotherReaderReadsTheSameFields)
{
    const QString mediainfo = QStandardPaths::findExecutable(QStringLiteral("mediainfo"));
    if (mediainfo.isEmpty())
        GTEST_SKIP() << "mediainfo is not installed";
    const QString path = untagged();
    Id3v1Fields f;
    f.Title = "Caf\xc3\xa9 Song";
    f.Artist = "The Band";
    f.Album = "First";
    f.Year = "1999";
    f.Comment = "Note";
    f.Genre = GenreIndexOf("Dance Hall");
    WriteId3v1Tag(native(path), BuildId3v1Tag(f));
    QByteArray out;
    ASSERT_EQ(fixtures::run(mediainfo,
                            {QStringLiteral("--Inform=General;%Title%|%Performer%|%Album%|%Recorded_Date%|"
                                            "%Genre%|%Comment%"),
                             path},
                            60000, &out),
              0);
    EXPECT_EQ(QString::fromUtf8(out).trimmed(),
              QStringLiteral("Caf\u00e9 Song|The Band|First|1999|Dance Hall|Note"));
}

// Nothing but a regular file is written to, and none is made: a folder, a pipe (which
// must not hang the open), a device and a missing name all fail before a byte moves.
TEST_F(TagWriter, WhatIsNoRegularFileIsRefusedUntouched)
{
    const QString folder = dir.filePath(QStringLiteral("folder.mp3"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString fifo = dir.filePath(QStringLiteral("pipe.mp3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString missing = dir.filePath(QStringLiteral("gone.mp3"));
    const Id3v1Bytes tag = BuildId3v1Tag({});
    for (const QString &path : {folder, fifo, missing, QStringLiteral("/dev/null"), QStringLiteral("/dev/full")}) {
        SCOPED_TRACE(path.toStdString());
        for (int remove = 0; remove < 2; ++remove) {
            try {
                if (remove)
                    RemoveId3v1Tag(native(path));
                else
                    WriteId3v1Tag(native(path), tag);
                ADD_FAILURE() << "no error";
            } catch (const TagWriteError &e) {
                EXPECT_FALSE(e.opened());
                EXPECT_STRNE(e.what(), "");
            }
        }
    }
    EXPECT_FALSE(QFileInfo::exists(missing)) << "a tag write never makes a file";
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// A disk that fills up during the write (here: the file size limit, which cuts the
// write short as a full disk does), and a file that already reaches past the file
// size limit (ulimit -f), where a write fails at once, also over the old tag: the
// write fails with the reason and the file keeps its size and every byte. The
// programs ignore the limit's signal, as here, so that the write fails instead of
// ending them.
TEST_F(TagWriter, AWriteCutShortOrPastTheFileSizeLimitLeavesTheFileAsItWas)
{
    struct Case {
        const char *what;
        bool withTag;
        qint64 roomAfterEnd; // the limit less the file's size
        const char *reason;
    };
    const Case cases[] = {
        {"the tag cut short", false, 50, "No space left on device"},
        {"a file up to the limit", false, 0, "File too large"},
        {"a file past the limit", false, -1000, "File too large"},
        {"an old tag past the limit", true, -1000, "File too large"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = c.withTag ? tagged() : untagged();
        const QByteArray before = fixtures::readFile(path);
        struct rlimit old {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit tight = old;
        tight.rlim_cur = rlim_t(before.size() + c.roomAfterEnd);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
        std::string reason;
        try {
            WriteId3v1Tag(native(path), BuildId3v1Tag({}));
        } catch (const TagWriteError &e) {
            reason = e.what();
            EXPECT_TRUE(e.opened());
        }
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(fixtures::readFile(path), before);
    }
}

} // namespace
