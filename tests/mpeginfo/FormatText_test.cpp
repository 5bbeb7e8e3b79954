// The template formatter: items, alignment, widths, fills and every keyword's value.
#include "MpegBytes.h"
#include "mpeginfo/MPEGAudio.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

using namespace zelbar;
using namespace mpegbytes;

namespace {

// Replaces everything from an unclosed item's opening percent sign to the end of the template; the
// text before that sign stays, as "abc%TITLE" shows.
const std::string ErrorText = "<<<ERROR!!! No end of item definition!>>>";
// MPEG 1 Layer III, 128 kbit/s, 44100 Hz, single channel, original.
constexpr std::uint32_t MonoHeader = 0xFFFB90C4;

// One file read once for all formatter tests: 4,000,000 bytes, mono, tagged "Song".
class Formatter : public testing::Test {
protected:
    // Builds the one file all Formatter tests share. The tag is 128 bytes, so the body is cut to
    // 4,000,000 minus 128 bytes; with the tag the length is exactly 4,000,000, which %LENGTH%, %L%
    // and the derived sizes expect.
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        // 4000000 / 417 + 1 gives 9593 frames, or 4,000,281 bytes, so the truncation below always
        // has enough bytes to cut from.
        QByteArray bytes = frames(MonoHeader, 417, 4000000 / 417 + 1);
        bytes.truncate(4000000 - 128);
        Tag tag;
        tag.title = "Song";
        // The blanks are kept in the tag so that the "T" alignment can be seen trimming them:
        // %A,T% gives "Artist".
        tag.artist = "  Artist  ";
        tag.album = "Album";
        tag.year = "1999";
        tag.comment = "Comment";
        tag.track = 9;
        tag.genre = 80;
        bytes += tagBytes(tag);
        file = new QString(fixtures::writeFile(dir->path(), "song.mp3", bytes));
        // tm_mon counts from 0, so 2 is the third month. tm_isdst of -1 lets mktime choose
        // daylight saving, so %FD% and %FT% read back the same local wall-clock time.
        std::tm t{};
        t.tm_year = 2021 - 1900;
        t.tm_mon = 2;
        t.tm_mday = 4;
        t.tm_hour = 5;
        t.tm_min = 6;
        t.tm_sec = 8;
        t.tm_isdst = -1;
        // The access and modification times get the same value; a flags value of 0 follows
        // symbolic links.
        const timespec times[2] = {{std::mktime(&t), 0}, {std::mktime(&t), 0}};
        utimensat(AT_FDCWD, file->toLocal8Bit().constData(), times, 0);
    }
    static void TearDownTestSuite()
    {
        delete file;
        delete dir;
    }
    // Each test gets a fresh object with fixed separators, so results do not depend on the
    // machine's locale.
    void SetUp() override
    {
        mpeg.FormatSettings = TFormatSettings{",", ".", ":"};
        mpeg.SetFileName(path(*file));
        ASSERT_TRUE(mpeg.IsValid());
        ASSERT_EQ(mpeg.Title(), "Song");
    }

    static QTemporaryDir *dir;
    static QString *file;
    TMPEGAudio mpeg;
};
QTemporaryDir *Formatter::dir = nullptr;
QString *Formatter::file = nullptr;

struct Case {
    std::string in;
    std::string out;
};

// Each case is checked on its own, so one failure does not hide the others; the template is
// printed with the failure.
void expectAll(TMPEGAudio &mpeg, const std::vector<Case> &cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(mpeg.FormatText(c.in), c.out) << "template: " << c.in;
}

} // namespace

// The title's default width is 30, so "Song" gets 26 blanks; a width shorter than the text cuts it
// ("So"). An unknown name is copied unchanged.
TEST_F(Formatter, PlainTextAndTheListedItems)
{
    expectAll(mpeg, {
        {"", ""},
        {"no items here", "no items here"},
        {"Size: %LENGTH%", "Size:   4000000"},
        {"%TITLE%", "Song" + std::string(26, ' ')},
        {"%TITLE,L%", "Song"},
        {"%TITLE,,20%", "Song" + std::string(26, ' ')},
        {"%TITLE,R,8,*%", "****Song"},
        {"%TITLE,C:9%", "  Song   "},
        {"%TITLE,R,2%", "So"},
        {"%65%", "A"},
        {"%0%", "\x01"},
        {"%%", "%"},
        {"%unknown,R,5%", "%unknown,R,5%"},
        {"abc%TITLE", "abc" + ErrorText},
        {"%BITRATE%", "128"},
        {"%STEREO%", "Mono  "},
    });
}

// After a closed item, a lone percent sign opens a new item that never closes, so "%T,T%%" ends in
// the error text. An unknown name like %Nothing% stays as written, and scanning goes on after it.
TEST_F(Formatter, ItemsAndTextAroundThem)
{
    expectAll(mpeg, {
        {"[%T,T%] - [%BR,T%]", "[Song] - [128]"},
        {"a%%b%c", "a%b" + ErrorText},
        {"%T,T%%", "Song" + ErrorText},
        {"100%% sure", "100% sure"},
        {"%TITLE:C%", "%TITLE:C%"},
        {"%Nothing%x%T,T%", "%Nothing%xSong"},
    });
}

// Width 0 falls back to the default of 30. A negative or non-numeric width adds no padding.
// Centring puts the odd blank on the right: width 9 leaves 5 blanks, 2 on the left and 3 on the
// right.
TEST_F(Formatter, AlignmentWidthAndFillRules)
{
    expectAll(mpeg, {
        {"%title,r,6%", "  Song"},
        {"% Title ,R,6%", "  Song"},
        {"%T,l,6,.%", "Song.."},
        {"%T,C,9%", "  Song   "},
        {"%T,C,10,-%", "---Song---"},
        {"%T,T,3%", "Song"},
        {"%T,R,0%", std::string(26, ' ') + "Song"},
        {"%T,R,-3%", "Song"},
        {"%T,R,abc%", "Song"},
        {"%T,R, 6%", "  Song"},
        {"%T,X,8%", "Song" + std::string(26, ' ')},   // no alignment: defaults win
        {"%T, R,8%", "Song" + std::string(26, ' ')},  // the alignment is its first character
        {"%T,R,6, - %", "--Song"},                    // the fill is trimmed
        {"%T,R,6,xyz%", "xxSong"},                    // and only its first character counts
        {"%T,R,6,  %", "  Song"},                     // an empty fill is a blank
        {"%T,R:8,*%", "    Song"},                    // the fill is split at commas only
        {"%T,R:8:9,*%", "    Song"},
        {"%T,R,6,\xC3\xA9%", "\xC3\xA9\xC3\xA9Song"}, // a fill character of two bytes
        {"%T,C,3%", "Son"},
        {"%T,L,1%", "S"},
    });
    // A width beyond 65535 is taken as 65535.
    EXPECT_EQ(mpeg.FormatText("%T,L,1000000%").size(), 65535u);
    // A value too large for a 32-bit integer is not read as a width at all, so "Song" gets no
    // padding. This differs from 1000000, which is held at 65535.
    EXPECT_EQ(mpeg.FormatText("%T,L,99999999999%"), "Song");  // no 32-bit integer
}

// The code is taken modulo 256, so 321 gives 65 ("A"). 0, 256 and any name that is not a whole
// number all give character 1. Codes above 127 come out as two-byte UTF-8, and leading zeros are
// ignored.
TEST_F(Formatter, NumericNamesGiveOneCharacter)
{
    expectAll(mpeg, {
        {"%65,R,3%", "  A"},
        {"%321%", "A"},
        {"%256%", "\x01"},
        {"%6.5%", "\x01"},
        {"%.%", "\x01"},
        {"%99999999999%", "\x01"},
        {"%9%", "\t"},
        {"%233%", "\xC3\xA9"},
        {"%065%", "A"},
    });
}

// The derived values follow from 4,000,000 bytes at 128 kbit/s. 4,000,000 × 8 / 128,000 = 250 s,
// so %DF% is 04:10. 4,000,000 / 1024 = 3906.25 gives 3906. 4,000,000 / 1,048,576 ≈ 3.81 gives 3.8.
TEST_F(Formatter, KeywordValues)
{
    // %FP% yields the absolute folder with a trailing slash.
    const std::string folder = QDir(dir->path()).absolutePath().toStdString() + "/";
    expectAll(mpeg, {
        {"%NEWLINE%%NL%", "\r\n\r\n"},
        {"%SOFTNEWLINE%%#%", ""},
        {"%TAB%%TB%", "\t\t"},
        {"%FN,T%", "song.mp3"},
        {"%FILENAME%", "song.mp3" + std::string(32, ' ')},
        {"%FP,T%", folder},
        {"%A,T%", "Artist"},
        {"%ARTIST,T%", "Artist"},
        {"%ALB%", "Album" + std::string(30, ' ')},
        {"%Y%", "1999"},
        {"%CMNT,T%", "Comment"},
        {"%G,T%", "Folk"},
        {"%GNR%", " 80"},
        {"%TR%", "  9"},
        {"%D%", " 250"},
        {"%DC%", "  250"},
        {"%DF%", "04:10"},
        {"%L%", "  4000000"},
        {"%FD%", "04.03.2021"},
        {"%FT%", "05:06:08"},
        {"%LC%", "   4,000,000"},
        {"%LK%", "  3906"},
        {"%LKC%", "   3,906"},
        {"%LM%", "  3.8"},
        {"%V%", "1.0"},
        {"%LY%", "III"},
        {"%LYN%", "3"},
        {"%SR%", "44100"},
        {"%SRK%", "44.1"},
        {"%EP%%EP*%", "Yes*"},
        {"%C%%C*%", "No  "},
        {"%O%%O*%", "Yes*"},
        {"%M%", "Single-Chann"},
        {"%M,T%", "Single-Channel"},
        {"%S%", "Mono  "},
        {"%BR%", "128"},
        {"%FL%", " 417"},
        {"%SLN%", "  0"},
        {"%SL%", "No "},
        {"%SL*%", "   "},
        {"%VD%", "Yes"},
        {"%VD*%", "*  "},
        {"%VL%", std::string(11, ' ')},
    });
    // A nonzero selection shows its number in %SLN% and turns %SL% to "Yes" and %SL*% to "*".
    mpeg.SetSelected(5);
    expectAll(mpeg, {{"%SLN%", "  5"}, {"%SL%", "Yes"}, {"%SL*%", "*  "}});
}

TEST_F(Formatter, SeparatorsComeFromTheSettings)
{
    // The fields are thousands, decimal and time separator, in that order. %FD% stays
    // "04.03.2021", so the date separator is not taken from these settings.
    mpeg.FormatSettings = TFormatSettings{".", ",", "."};
    expectAll(mpeg, {
        {"%LC,T%", "4.000.000"},
        {"%LKC,T%", "3.906"},
        {"%LM,T%", "3,8"},
        {"%SRK,T%", "44,1"},
        {"%DF,T%", "04.10"},
        {"%FT,T%", "05.06.08"},
        {"%FD,T%", "04.03.2021"},
    });
    // An empty thousands separator leaves the digits ungrouped.
    mpeg.FormatSettings = TFormatSettings{"", ".", ":"};
    expectAll(mpeg, {{"%LC,T%", "4000000"}});
}

TEST(FormatterValues, RoundingAndUnknownStreams)
{
    // A new object: all-zero record, zero date.
    TMPEGAudio mpeg;
    mpeg.FormatSettings = TFormatSettings{",", ".", ":"};
    // A record that is all zero shows "Unk" for version and layer, Stereo for mode 0, and genre
    // 0's name.
    EXPECT_EQ(mpeg.FormatText("%V% %LY% %M,T% %S% %G,T% %FD% %FT%"),
              "Unk Unk Stereo Stereo Blues 30.12.1899 00:00:00");
    EXPECT_EQ(mpeg.FormatText("%VD,T% %LM,T% %SRK,T% %DF,T%"), "No 0.0 0.0 00:00");
}

// FormattedText is kept up to date by each SetFileName and ClearInfo without a new FormatText
// call. The template survives all of them.
TEST(FormatterText, FormattedTextFollowsEveryReadAndReset)
{
    QTemporaryDir dir;
    const QString file =
        fixtures::writeFile(dir.path(), "a.mp3", frames(Mpeg1L3_128, 417, 3));
    TMPEGAudio mpeg;
    EXPECT_EQ(mpeg.FormatText("%T,T%|%BR,T%"), "|0");
    EXPECT_EQ(mpeg.FormatTemplate(), "%T,T%|%BR,T%");
    mpeg.SetFileName(path(file));
    EXPECT_EQ(mpeg.FormattedText(), "a.mp3|128");
    mpeg.SetFileName(path(dir.filePath("gone.mp3")));
    EXPECT_EQ(mpeg.FormattedText(), "[not found: gone.mp3]|0");
    mpeg.SetFileName(path(file));
    mpeg.ClearInfo();
    EXPECT_EQ(mpeg.FormattedText(), "[notag]|0");
    EXPECT_EQ(mpeg.FormatTemplate(), "%T,T%|%BR,T%");
}

TEST(FormatterLocale, TheCLocaleHasNoThousandsSeparator)
{
    // The name is copied because the pointer setlocale returns may be overwritten by the next
    // call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    const TFormatSettings settings = localeFormatSettings();
    EXPECT_EQ(settings.ThousandSeparator, "");
    EXPECT_EQ(settings.DecimalSeparator, ".");
    EXPECT_EQ(settings.TimeSeparator, ":");
    TMPEGAudio mpeg;
    // A new object takes its separators from the locale in force when it is built, here C.
    EXPECT_EQ(mpeg.FormatSettings.DecimalSeparator, ".");
    std::setlocale(LC_ALL, before.c_str());
}
