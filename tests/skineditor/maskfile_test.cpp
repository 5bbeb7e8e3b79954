// The mask file: its key table, how values read, and how a save meets an existing file.
#include "skineditor/MaskFile.h"
#include "platform/ClassLibError.h"
#include "platform/FileSystemFixtures.h"
#include "platform/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>

namespace {

using zelbar::MaskForm;
using zelbar::MaskRecord;

// The format's key table, written out independently of the module.
struct ExpectedKey {
    // The key as it stands before the first '=' in a line of the file.
    QString name;
    // Decides which default the table test checks. Integer and Colour compare numberDefault;
    // BitmapName, KindWord and Text compare textDefault.
    MaskForm form;
    QString text;
    int number;
    // False only for TimeColor. Such a key is still read, but a save into a new file never emits
    // it.
    bool written;
};

// The twenty object stems in index order. Stem i is MaskObjectNames()[i], record field Objects[i],
// and the i-th group of four keys. The tests compare these spellings character for character, so
// they stay exactly as written.
const char *const ObjectTexts[20] = {
    "Slider",      "Song Title",   "About",       "Play List",   "Information",
    "Configration", "On Top",      "Minimize",    "Close",       "Play Time",
    "VU-Meter R",  "VU-Meter L",   "Play Buttom", "Pause Buttom", "Stop Buttom",
    "Open Buttom", "Prev Buttom",  "Next Buttom", "Loop Buttom", "Rand Buttom"};

// Builds the whole table in writing order: ten leading keys, eight glyph keys, 80 object keys (20
// stems times four suffixes) and an eight-entry tail. That makes 106 entries, which is the size
// the table test asserts.
std::vector<ExpectedKey> expectedKeys()
{
    // Turns each Latin-1 literal into a QString, so the initialiser lists stay short.
    const auto S = [](const char *s) { return QString::fromLatin1(s); };
    std::vector<ExpectedKey> keys = {
        {S("BackImage"), MaskForm::BitmapName, S(""), 0, true},
        {S("BackColor"), MaskForm::Colour, S(""), 32896, true},
        {S("SliderThumb"), MaskForm::BitmapName, S(""), 0, true},
        {S("SliderColor"), MaskForm::Colour, S(""), 16777215, true},
        {S("SliderKind"), MaskForm::KindWord, S("Horizontal"), 0, true},
        {S("TimeFont"), MaskForm::Integer, S(""), 12, true},
        {S("TitleFont"), MaskForm::Integer, S(""), 12, true},
        {S("TitleColor"), MaskForm::Colour, S(""), 16777215, true},
        {S("VUKind"), MaskForm::KindWord, S("Horizontal"), 0, true},
        {S("VUColor"), MaskForm::Colour, S(""), 16777215, true},
    };
    // The glyph keys come right after VUColor, in the same order as the button lines in
    // distinctLines.
    for (const char *glyph : {"PlayBtn", "PauseBtn", "StopBtn", "OpenBtn", "PrevBtn", "NextBtn",
                              "LoopBtn", "RandBtn"})
        keys.push_back({S(glyph), MaskForm::BitmapName, S(""), 0, true});
    // For each stem the suffixes run W, H, T, L. So "Slider-W", "Slider-H", "Slider-T" and
    // "Slider-L" all come before "Song Title-W".
    for (const char *object : ObjectTexts)
        for (const char *suffix : {"-W", "-H", "-T", "-L"})
            keys.push_back({S(object) + S(suffix), MaskForm::Integer, S(""), 0, true});
    // TimeColor comes last, and it is the only entry whose written flag is false.
    const std::vector<ExpectedKey> tail = {
        {S("Volume-L"), MaskForm::Integer, S(""), 0, true},
        {S("Volume-T"), MaskForm::Integer, S(""), 0, true},
        {S("Balance-L"), MaskForm::Integer, S(""), 0, true},
        {S("Balance-T"), MaskForm::Integer, S(""), 0, true},
        {S("BestColor1"), MaskForm::Colour, S(""), 16711680, true},
        {S("BestColor2"), MaskForm::Colour, S(""), 16777215, true},
        {S("Author"), MaskForm::Text, S("Dorin Kasvel"), 0, true},
        {S("TimeColor"), MaskForm::Colour, S(""), 16777215, false},
    };
    keys.insert(keys.end(), tail.begin(), tail.end());
    return keys;
}

// Truncate replaces any earlier content, so cases that reuse skin.msk in one folder never see
// leftovers. The path is returned even if opening failed, and the EXPECT records that failure.
QString writeMaskText(const QTemporaryDir &dir, const QByteArray &text,
                      const QString &name = QStringLiteral("skin.msk"))
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    return path;
}

// An unreadable or missing file gives an empty array rather than an error, so comparisons simply
// fail.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Requires the last line to end in CRLF as well. The final CRLF is chopped so the split gives no
// trailing empty entry: "A\r\nB\r\n" becomes ["A", "B"].
QStringList fileLines(const QString &path)
{
    QString text = QString::fromUtf8(readAll(path));
    EXPECT_TRUE(text.endsWith(QLatin1String("\r\n")));
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// A record whose every value differs from its default and from every other value, so a
// key bound to the wrong field shows.
MaskRecord distinctRecord()
{
    MaskRecord m;
    m.BackImage = QStringLiteral("back.bmp");
    m.BackColor = 255;
    m.SliderThumb = QStringLiteral("thumb.bmp");
    m.SliderColor = 1;
    m.SliderKind = QStringLiteral("Vertical");
    m.TimeFont = 16;
    m.TitleFont = 18;
    m.TitleColor = 2;
    m.VUKind = QStringLiteral("Grad Vertical");
    m.VUColor = 3;
    m.PlayBtn = QStringLiteral("play.bmp");
    m.PauseBtn = QStringLiteral("pause.bmp");
    m.StopBtn = QStringLiteral("stop.bmp");
    m.OpenBtn = QStringLiteral("open.bmp");
    m.PrevBtn = QStringLiteral("prev.bmp");
    m.NextBtn = QStringLiteral("next.bmp");
    m.LoopBtn = QStringLiteral("loop.bmp");
    m.RandBtn = QStringLiteral("rand.bmp");
    // Object i gets 1000+4i, 1001+4i, -(1002+4i) and 1003+4i, in the same order as its -W, -H, -T
    // and -L lines. For i=0 that is 1000, 1001, -1002, 1003; for i=19 it is 1076, 1077, -1078,
    // 1079. No two values collide, and the third is negative so the minus sign is exercised.
    for (int i = 0; i < 20; ++i)
        m.Objects[static_cast<std::size_t>(i)] = {1000 + 4 * i, 1001 + 4 * i, -(1002 + 4 * i),
                                                  1003 + 4 * i};
    m.VolumeL = 4;
    // A negative value for one of the plain integer keys.
    m.VolumeT = -5;
    m.BalanceL = 6;
    m.BalanceT = 7;
    m.BestColor1 = 8;
    m.BestColor2 = 9;
    m.Author = QStringLiteral("Someone Else");
    // TimeColor is left at its default. It is never written, so the tests that compare after a
    // save set it on their own.
    return m;
}

// The lines a writer must give for distinctRecord, in the format's order.
QStringList distinctLines()
{
    // Must match distinctRecord field for field. TimeColor has no line because a writer leaves it
    // out.
    QStringList lines = {
        QStringLiteral("BackImage=back.bmp"),   QStringLiteral("BackColor=255"),
        QStringLiteral("SliderThumb=thumb.bmp"), QStringLiteral("SliderColor=1"),
        QStringLiteral("SliderKind=Vertical"),  QStringLiteral("TimeFont=16"),
        QStringLiteral("TitleFont=18"),         QStringLiteral("TitleColor=2"),
        QStringLiteral("VUKind=Grad Vertical"), QStringLiteral("VUColor=3"),
        QStringLiteral("PlayBtn=play.bmp"),     QStringLiteral("PauseBtn=pause.bmp"),
        QStringLiteral("StopBtn=stop.bmp"),     QStringLiteral("OpenBtn=open.bmp"),
        QStringLiteral("PrevBtn=prev.bmp"),     QStringLiteral("NextBtn=next.bmp"),
        QStringLiteral("LoopBtn=loop.bmp"),     QStringLiteral("RandBtn=rand.bmp")};
    // Uses the same formula as distinctRecord, so each object line carries its own field's value.
    for (int i = 0; i < 20; ++i) {
        const QString stem = QString::fromLatin1(ObjectTexts[i]);
        lines << stem + QStringLiteral("-W=") + QString::number(1000 + 4 * i)
              << stem + QStringLiteral("-H=") + QString::number(1001 + 4 * i)
              << stem + QStringLiteral("-T=") + QString::number(-(1002 + 4 * i))
              << stem + QStringLiteral("-L=") + QString::number(1003 + 4 * i);
    }
    lines << QStringLiteral("Volume-L=4") << QStringLiteral("Volume-T=-5")
          << QStringLiteral("Balance-L=6") << QStringLiteral("Balance-T=7")
          << QStringLiteral("BestColor1=8") << QStringLiteral("BestColor2=9")
          << QStringLiteral("Author=Someone Else");
    return lines;
}

TEST(MaskKeyTableTest, HoldsEveryKeyWithItsFormAndDefaultInTheWritingOrder)
{
    const std::vector<ExpectedKey> expected = expectedKeys();
    const std::vector<zelbar::MaskKey> &keys = zelbar::MaskKeys();
    // Asserting the size first keeps the loop from indexing past the end of expected.
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Names the key in any failure message from this iteration.
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(keys[i].name, expected[i].name);
        EXPECT_EQ(keys[i].form, expected[i].form);
        EXPECT_EQ(keys[i].written, expected[i].written);
        // Only the default that matches the form is compared; the other default field is not
        // checked.
        if (expected[i].form == MaskForm::Integer || expected[i].form == MaskForm::Colour)
            EXPECT_EQ(keys[i].numberDefault, expected[i].number);
        else
            EXPECT_EQ(keys[i].textDefault, expected[i].text);
    }
    // Reading matches this section name in any letter case, as the "names in any case" read case
    // shows.
    EXPECT_EQ(zelbar::MaskSection(), QStringLiteral("Zelbar Mask"));
}

TEST(MaskKeyTableTest, ObjectKeysAreTheItemTextsFollowedByTheFourSuffixes)
{
    ASSERT_EQ(zelbar::MaskObjectNames().size(), 20);
    for (int i = 0; i < 20; ++i) {
        const QString stem = QString::fromLatin1(ObjectTexts[i]);
        EXPECT_EQ(zelbar::MaskObjectNames()[i], stem);
        // Each bound maps to its own one-letter suffix, joined to the stem with a hyphen.
        EXPECT_EQ(zelbar::MaskObjectKey(i, zelbar::MaskBound::Width), stem + QStringLiteral("-W"));
        EXPECT_EQ(zelbar::MaskObjectKey(i, zelbar::MaskBound::Height), stem + QStringLiteral("-H"));
        EXPECT_EQ(zelbar::MaskObjectKey(i, zelbar::MaskBound::Top), stem + QStringLiteral("-T"));
        EXPECT_EQ(zelbar::MaskObjectKey(i, zelbar::MaskBound::Left), stem + QStringLiteral("-L"));
    }
}

// Three paths go through the same checks: a file holding only the section line, a file that does
// not exist, and a folder. Each reads as the full set of defaults and none of them throws.
TEST(ReadMaskTest, AFileWithOnlyTheSectionLineReadsAsAllDefaults)
{
    QTemporaryDir dir;
    const QString onlySection = writeMaskText(dir, "[Zelbar Mask]\r\n");
    const QString missing = dir.filePath(QStringLiteral("none.msk"));
    for (const QString &path : {onlySection, missing, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        const MaskRecord m = zelbar::ReadMask(path);
        EXPECT_EQ(m.BackImage, QString());
        EXPECT_EQ(m.BackColor, 32896);
        EXPECT_EQ(m.SliderThumb, QString());
        EXPECT_EQ(m.SliderColor, 16777215);
        EXPECT_EQ(m.SliderKind, QStringLiteral("Horizontal"));
        EXPECT_EQ(m.TimeFont, 12);
        EXPECT_EQ(m.TitleFont, 12);
        EXPECT_EQ(m.TitleColor, 16777215);
        EXPECT_EQ(m.VUKind, QStringLiteral("Horizontal"));
        EXPECT_EQ(m.VUColor, 16777215);
        for (const QString &glyph : {m.PlayBtn, m.PauseBtn, m.StopBtn, m.OpenBtn, m.PrevBtn,
                                     m.NextBtn, m.LoopBtn, m.RandBtn})
            EXPECT_EQ(glyph, QString());
        // Every object bound defaults to zero.
        for (const zelbar::MaskObjectBounds &o : m.Objects)
            EXPECT_EQ(o, (zelbar::MaskObjectBounds{0, 0, 0, 0}));
        EXPECT_EQ(m.VolumeL, 0);
        EXPECT_EQ(m.VolumeT, 0);
        EXPECT_EQ(m.BalanceL, 0);
        EXPECT_EQ(m.BalanceT, 0);
        EXPECT_EQ(m.BestColor1, 16711680);
        EXPECT_EQ(m.BestColor2, 16777215);
        EXPECT_EQ(m.Author, QStringLiteral("Dorin Kasvel"));
        // TimeColor still has a default when read, even though it is never written.
        EXPECT_EQ(m.TimeColor, 16777215);
        // A new record is the same set of defaults.
        EXPECT_EQ(m, MaskRecord());
    }
}

TEST(ReadMaskTest, EveryKeyLandsInItsOwnField)
{
    QTemporaryDir dir;
    // The lines a writer gives, plus a TimeColor line, which the reader accepts although a new
    // save leaves it out.
    const QString path = writeMaskText(
        dir, "[Zelbar Mask]\r\n" + distinctLines().join(QStringLiteral("\r\n")).toUtf8() +
                 "\r\nTimeColor=10\r\n");
    MaskRecord expected = distinctRecord();
    expected.TimeColor = 10;
    EXPECT_EQ(zelbar::ReadMask(path), expected);
}

TEST(ReadMaskTest, ValueEdgeCases)
{
    struct Case {
        const char *what;
        QByteArray text;
        int backColor;
        QString author;
    };
    const QString dorin = QStringLiteral("Dorin Kasvel");
    // Hex takes $, 0x or 0X and up to eight digits, so $FFFFFFFF reads as the bit pattern -1. Nine
    // digits, a bare prefix, a sign before hex, trailing letters, an empty value and a lone sign
    // all keep the default 32896. Decimal accepts a leading '+' and INT_MIN, but 2147483648 is out
    // of range and keeps the default. An empty Author gives an empty string, not the default.
    const QList<Case> cases = {
        {"$ hexadecimal", "[Zelbar Mask]\r\nBackColor=$0000FF\r\n", 255, dorin},
        {"0x hexadecimal", "[Zelbar Mask]\r\nBackColor=0x0000FF\r\n", 255, dorin},
        {"0X hexadecimal", "[Zelbar Mask]\r\nBackColor=0X0000FF\r\n", 255, dorin},
        {"small hex digits", "[Zelbar Mask]\r\nBackColor=$00ff00\r\n", 0xFF00, dorin},
        {"a 32-bit pattern", "[Zelbar Mask]\r\nBackColor=$FFFFFFFF\r\n", -1, dorin},
        {"nine hex digits", "[Zelbar Mask]\r\nBackColor=$0000000FF\r\n", 32896, dorin},
        {"a bare $", "[Zelbar Mask]\r\nBackColor=$\r\n", 32896, dorin},
        {"a bare 0x", "[Zelbar Mask]\r\nBackColor=0x\r\n", 32896, dorin},
        {"a sign before hex", "[Zelbar Mask]\r\nBackColor=-$FF\r\n", 32896, dorin},
        {"trailing letters", "[Zelbar Mask]\r\nBackColor=12abc\r\n", 32896, dorin},
        {"an empty value", "[Zelbar Mask]\r\nBackColor=\r\n", 32896, dorin},
        {"a lone sign", "[Zelbar Mask]\r\nBackColor=-\r\n", 32896, dorin},
        {"a plus sign", "[Zelbar Mask]\r\nBackColor=+255\r\n", 255, dorin},
        {"a negative number", "[Zelbar Mask]\r\nBackColor=-2147483648\r\n", INT_MIN, dorin},
        {"past the 32-bit range", "[Zelbar Mask]\r\nBackColor=2147483648\r\n", 32896, dorin},
        {"blanks around values", "[Zelbar Mask]\r\nBackColor = \t 255  \r\nAuthor=  Ann Bee  \r\n",
         255, QStringLiteral("Ann Bee")},
        {"an empty author", "[Zelbar Mask]\r\nAuthor=\r\n", 32896, QString()},
        {"names in any case", "[zelbar MASK]\r\nbackcolor=255\r\nAUTHOR=Ann\r\n", 255,
         QStringLiteral("Ann")},
        {"LF line ends", "[Zelbar Mask]\nBackColor=255\nAuthor=Ann\n", 255, QStringLiteral("Ann")},
        {"the first key wins", "[Zelbar Mask]\r\nBackColor=1\r\nBackColor=2\r\n", 1, dorin},
        {"the first section wins",
         "[Zelbar Mask]\r\nBackColor=1\r\n[Other]\r\n[Zelbar Mask]\r\nBackColor=2\r\nAuthor=Ann\r\n", 1,
         dorin},
        {"keys outside the section",
         "BackColor=1\r\n[Other]\r\nBackColor=2\r\nAuthor=Ann\r\n[Zelbar Mask]\r\n", 32896, dorin},
        {"only the first =", "[Zelbar Mask]\r\nAuthor=a=b\r\n", 32896, QStringLiteral("a=b")},
    };
    QTemporaryDir dir;
    // The later cases show the rest. Blanks around keys and values are trimmed, and names match in
    // any case. LF line ends work too. The first matching key and the first matching section win,
    // keys outside the section are ignored, and a value runs from the first '='.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const MaskRecord m = zelbar::ReadMask(writeMaskText(dir, c.text));
        EXPECT_EQ(m.BackColor, c.backColor);
        EXPECT_EQ(m.Author, c.author);
    }
}

// A 1500-character value reads back cut to its first 1023 characters.
TEST(ReadMaskTest, AValueReadsAtMost1023Characters)
{
    QTemporaryDir dir;
    const QByteArray author(1500, 'a');
    const MaskRecord m = zelbar::ReadMask(writeMaskText(dir, "[Zelbar Mask]\r\nAuthor=" + author + "\r\n"));
    EXPECT_EQ(m.Author, QString(1023, QLatin1Char('a')));
}

TEST(MaskKindTest, KindWordsCompareExactly)
{
    using zelbar::MaskSliderKind;
    using zelbar::MaskVuKind;
    struct SliderCase {
        const char *word;
        MaskSliderKind kind;
    };
    // Only the exact word "Horizontal" gives Horizontal. Any other word, including other letter
    // cases, trailing punctuation or an empty string, gives Vertical.
    for (const SliderCase &c : {SliderCase{"Horizontal", MaskSliderKind::Horizontal},
                                SliderCase{"Vertical", MaskSliderKind::Vertical},
                                SliderCase{"horizontal", MaskSliderKind::Vertical},
                                SliderCase{"HORIZONTAL", MaskSliderKind::Vertical},
                                SliderCase{"Horizontal.", MaskSliderKind::Vertical},
                                SliderCase{"", MaskSliderKind::Vertical}}) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(zelbar::SliderKindOf(QString::fromLatin1(c.word)), c.kind);
    }
    struct VuCase {
        const char *word;
        std::optional<MaskVuKind> kind;
    };
    // Each of the five words must match exactly, including the space in "Grad Vertical". Anything
    // else gives nullopt rather than a fallback kind.
    for (const VuCase &c : {VuCase{"Horizontal", MaskVuKind::Horizontal},
                            VuCase{"Vertical", MaskVuKind::Vertical}, VuCase{"Pie", MaskVuKind::Pie},
                            VuCase{"Needle", MaskVuKind::Needle},
                            VuCase{"Grad Vertical", MaskVuKind::GradVertical},
                            VuCase{"grad vertical", std::nullopt}, VuCase{"pie", std::nullopt},
                            VuCase{"GradVertical", std::nullopt}, VuCase{"", std::nullopt}}) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(zelbar::VuKindOf(QString::fromLatin1(c.word)), c.kind);
    }
    // The lists in the order of the editor's drop-down lists.
    EXPECT_EQ(zelbar::SliderKindWords(), (QStringList{QStringLiteral("Vertical"), QStringLiteral("Horizontal")}));
    // Five words, the same set that VuKindOf accepts.
    EXPECT_EQ(zelbar::VuKindWords(),
              (QStringList{QStringLiteral("Horizontal"), QStringLiteral("Vertical"), QStringLiteral("Pie"),
                           QStringLiteral("Needle"), QStringLiteral("Grad Vertical")}));
    // Maps a kind back to its spaced word.
    EXPECT_EQ(zelbar::VuKindWord(MaskVuKind::GradVertical), QStringLiteral("Grad Vertical"));
}

TEST(MaskKindTest, ReadKindsSurviveInTheirOwnLetterCase)
{
    // The record keeps the word; the comparison decides what it means.
    QTemporaryDir dir;
    // Reading keeps the word as written, lowercase included.
    const MaskRecord m = zelbar::ReadMask(
        writeMaskText(dir, "[Zelbar Mask]\r\nSliderKind=horizontal\r\nVUKind=grad vertical\r\n"));
    EXPECT_EQ(m.SliderKind, QStringLiteral("horizontal"));
    EXPECT_EQ(zelbar::SliderKindOf(m.SliderKind), zelbar::MaskSliderKind::Vertical);
    // "grad vertical" in lowercase is not a known VU kind.
    EXPECT_EQ(zelbar::VuKindOf(m.VUKind), std::nullopt);
}

TEST(WriteMaskTest, ANewFileHoldsTheSectionAndEveryWrittenKeyInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.msk"));
    MaskRecord m = distinctRecord();
    // TimeColor is set to 77 but is not saved, so the read-back gets the default.
    m.TimeColor = 77; // never written
    zelbar::WriteMask(path, m);
    // A new file holds exactly the section line and then distinctLines, each ending in CRLF.
    EXPECT_EQ(fileLines(path), QStringList{QStringLiteral("[Zelbar Mask]")} + distinctLines());

    MaskRecord back = zelbar::ReadMask(path);
    EXPECT_EQ(back.TimeColor, 16777215);
    back.TimeColor = 77;
    // With TimeColor put back to 77, equality shows that every other field survives the round
    // trip.
    EXPECT_EQ(back, m);
}

TEST(WriteMaskTest, RoundTripKeepsTextsButNotTheirOuterBlanks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trip.msk"));
    MaskRecord m = distinctRecord();
    // The outer blanks are lost because the reader trims the value. The inner " = " survives
    // because the value starts after the first '='.
    m.Author = QStringLiteral("  Ann = Bee  ");
    m.BackImage = QStringLiteral("Glyphs\\back.bmp");
    m.BackColor = INT_MIN;
    m.SliderColor = -1;
    // The int extremes and a backslash in a bitmap name also survive the round trip.
    m.Objects[19] = {INT_MAX, INT_MIN, -999, 9999};
    zelbar::WriteMask(path, m);
    const MaskRecord back = zelbar::ReadMask(path);
    m.Author = QStringLiteral("Ann = Bee");
    EXPECT_EQ(back, m);
}

TEST(WriteMaskTest, ASaveOverAMaskKeepsForeignLinesAndKeyPlaces)
{
    QTemporaryDir dir;
    // The section is found in any case, as "[zelbar mask]". Keys already present are rewritten in
    // place with their own spelling and a normalised value, so "  backcolor = 1" becomes
    // "backcolor=255". TimeColor, foreign keys, lines without '=' and every line outside the
    // section stay as they were.
    const QString path = writeMaskText(dir,
                                       "; made by hand\r\n"
                                       "[Other]\r\n"
                                       "BackColor=1\r\n"
                                       "[zelbar mask]\r\n"
                                       "Author=Old Name\r\n"
                                       "TimeColor=255\r\n"
                                       "Foreign=keep me\r\n"
                                       "  backcolor = 1\r\n"
                                       "not a key line\r\n"
                                       "\r\n"
                                       "[After]\r\n"
                                       "X=1\r\n");
    const MaskRecord m = distinctRecord();
    zelbar::WriteMask(path, m);

    // Author and BackColor already have lines in the section, so only the other keys are added.
    // They go after the section's last non-blank line and before the blank line and "[After]".
    QStringList rest = distinctLines();
    rest.removeAll(QStringLiteral("Author=Someone Else"));
    rest.removeAll(QStringLiteral("BackColor=255"));
    const QStringList expected = QStringList{QStringLiteral("; made by hand"), QStringLiteral("[Other]"),
                                             QStringLiteral("BackColor=1"), QStringLiteral("[zelbar mask]"),
                                             QStringLiteral("Author=Someone Else"),
                                             QStringLiteral("TimeColor=255"), QStringLiteral("Foreign=keep me"),
                                             QStringLiteral("backcolor=255"),
                                             QStringLiteral("not a key line")} +
                                 rest +
                                 QStringList{QString(), QStringLiteral("[After]"), QStringLiteral("X=1")};
    EXPECT_EQ(fileLines(path), expected);

    const MaskRecord back = zelbar::ReadMask(path);
    // The TimeColor line kept from the old file is what the read-back sees.
    EXPECT_EQ(back.TimeColor, 255);
    MaskRecord withTime = m;
    withTime.TimeColor = 255;
    EXPECT_EQ(back, withTime);

    // A second save changes nothing more.
    const QByteArray once = readAll(path);
    // Every key now has its place in the file, so a second save gives the same bytes.
    zelbar::WriteMask(path, m);
    EXPECT_EQ(readAll(path), once);
}

TEST(WriteMaskTest, AFailedSaveThrowsAndLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    // The folder chain does not exist. The save must throw ClassLibError with this message and
    // create no file.
    const QString inMissingFolder = dir.filePath(QStringLiteral("no/such/folder/skin.msk"));
    try {
        zelbar::WriteMask(inMissingFolder, MaskRecord());
        ADD_FAILURE() << "no error";
    } catch (const zelbar::ClassLibError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + inMissingFolder);
    }
    EXPECT_FALSE(QFile::exists(inMissingFolder));

    // A folder the user may not write to: the old mask stays whole.
    const QString old = writeMaskText(dir, "[Zelbar Mask]\r\nAuthor=Old\r\n", QStringLiteral("old.msk"));
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(old).constData(), 0666);
    // The file is world-writable but the folder is not. The test expects the save to fail with the
    // message and leave the old bytes untouched. The lambda returns either the error text or
    // "written".
    const auto result = fsfixtures::runAsNobody([&] {
        try {
            zelbar::WriteMask(old, MaskRecord());
        } catch (const zelbar::ClassLibError &e) {
            return e.message().toUtf8();
        }
        return QByteArray("written");
    });
    // An empty result means the run could not switch to another user.
    if (!result)
        GTEST_SKIP() << "needs root to act as an ordinary user";
    EXPECT_EQ(QString::fromUtf8(*result), QStringLiteral("Unable to write to ") + old);
    EXPECT_EQ(readAll(old), QByteArray("[Zelbar Mask]\r\nAuthor=Old\r\n"));
}

// Names are resolved against the mask's folder, with '\\' or '/' as separators. A missing file, a
// folder or an empty name gives an empty path.
TEST(MaskBitmapTest, NamesAreLookedUpBelowTheMaskFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Glyphs")));
    // The files hold only two bytes, so these cases test the lookup, not the pictures.
    writeMaskText(dir, "BM", QStringLiteral("back.bmp"));
    writeMaskText(dir, "BM", QStringLiteral("Glyphs/play.bmp"));
    const QString mask = dir.filePath(QStringLiteral("skin.msk"));
    struct Case {
        const char *name;
        QString path;
    };
    const Case cases[] = {
        {"back.bmp", dir.filePath(QStringLiteral("back.bmp"))},
        {"Glyphs\\play.bmp", dir.filePath(QStringLiteral("Glyphs/play.bmp"))},
        {"Glyphs/play.bmp", dir.filePath(QStringLiteral("Glyphs/play.bmp"))},
        {"missing.bmp", QString()},
        {"Glyphs", QString()}, // a folder is no bitmap
        {"", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zelbar::MaskBitmapPath(mask, QString::fromLatin1(c.name)), c.path);
    }
    // The mask itself need not exist for its folder to count; a folder is no mask.
    EXPECT_FALSE(zelbar::MaskFileExists(mask));
    // A folder is never taken for a mask.
    EXPECT_FALSE(zelbar::MaskFileExists(dir.path()));
    // Any existing regular file counts, whatever its name.
    EXPECT_TRUE(zelbar::MaskFileExists(dir.filePath(QStringLiteral("back.bmp"))));
}

// Only pictures below the mask's folder are read: a mask from anywhere must not
// name a picture elsewhere on the disk.
TEST(MaskBitmapTest, NamesThatLeaveTheMaskFolderNameNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("skin/Glyphs")));
    const QString outside = writeMaskText(dir, "BM", QStringLiteral("outside.bmp"));
    writeMaskText(dir, "BM", QStringLiteral("skin/back.bmp"));
    const QString mask = dir.filePath(QStringLiteral("skin/skin.msk"));
    // Every name here leaves the mask's folder: "..", either separator, ".." nested inside a
    // subfolder, or an absolute path.
    for (const QString &name : {QStringLiteral("../outside.bmp"), QStringLiteral("..\\outside.bmp"),
                                QStringLiteral("Glyphs/../../outside.bmp"), outside}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(zelbar::MaskBitmapPath(mask, name), QString());
    }
    // A plain name inside the folder still resolves to its full path.
    EXPECT_EQ(zelbar::MaskBitmapPath(mask, QStringLiteral("back.bmp")), dir.filePath(QStringLiteral("skin/back.bmp")));
}

} // namespace
