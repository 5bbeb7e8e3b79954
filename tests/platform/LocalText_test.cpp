// Bytes from the system read as text and written back: every byte string comes back
// as it was, UTF-8 reads as its text, and what is no UTF-8 stays apart from it.
#include "platform/text/LocalText.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

using zelbar::fromLocalBytes;
using zelbar::toLocalBytes;

int keptBytes(const QString &text)
{
    int kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (unit >= 0xDC80 && unit <= 0xDCFF)
            ++kept;
    }
    return kept;
}

TEST(LocalText, EveryByteStringComesBackAsItWas)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        const char16_t *text; // the text it reads as, when it is all UTF-8
        int kept;             // bytes kept as themselves
    };
    const Case cases[] = {
        {"ASCII", "Song.mp3", u"Song.mp3", 0},
        {"UTF-8", "K\xc3\xa4svel \xe6\x97\xa5 \xf0\x9f\x8e\xb5", u"Käsvel 日 🎵", 0},
        {"a byte order mark at the start", "\xef\xbb\xbfX", u"\ufeffX", 0},
        {"Latin-1", "Caf\xe9.mp3", nullptr, 1},
        {"a cut sequence at the end", "a\xc3", nullptr, 1},
        {"a lone continuation byte", "\x80x", nullptr, 1},
        {"an overlong slash", "\xc0\xaf", nullptr, 2},
        {"an encoded surrogate", "\xed\xa0\x80", nullptr, 3},
        {"past U+10FFFF", "\xf4\x90\x80\x80", nullptr, 4},
        {"UTF-8 beside Latin-1", "\xc3\xa9\xe9\xc3\xa9", nullptr, 1},
        {"a NUL inside", QByteArray("a\0\xff", 3), nullptr, 1},
        {"nothing", "", u"", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = fromLocalBytes(c.bytes);
        EXPECT_EQ(toLocalBytes(text), c.bytes);
        EXPECT_EQ(keptBytes(text), c.kept);
        if (c.text) {
            EXPECT_EQ(text, QStringView(c.text).toString());
        }
    }
    // A kept byte is no character of the text: "Café" in Latin-1 is not "Café".
    EXPECT_NE(fromLocalBytes("Caf\xe9"), QStringLiteral(u"Café"));
}

TEST(LocalText, RandomBytesComeBackAsTheyWere)
{
    // Pieces that make well-formed, cut and stray sequences side by side.
    const QByteArray pieces[] = {"a", "/", "\xc3", "\xa9", "\xe2\x82\xac", "\xf0\x9f", "\x8e\xb5",
                                 "\xed\xb2\x80", "\xff", "\xef\xbb\xbf", "\xc0", "\xf4\x8f\xbf\xbf"};
    QRandomGenerator random(20261216);
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes;
        const int count = int(random.bounded(8));
        for (int i = 0; i < count; ++i) {
            if (random.bounded(4) == 0)
                bytes.append(char(random.bounded(256)));
            else
                bytes.append(pieces[random.bounded(int(std::size(pieces)))]);
        }
        ASSERT_EQ(toLocalBytes(fromLocalBytes(bytes)), bytes) << bytes.toHex().toStdString();
    }
}

TEST(LocalText, TextFromElsewhereIsWrittenAsUtf8)
{
    EXPECT_EQ(toLocalBytes(QStringLiteral(u"Tõnu 🎵")), QByteArray("T\xc3\xb5nu \xf0\x9f\x8e\xb5"));
    // A lone surrogate that no read made (typed, or cut from a pair) is no byte.
    EXPECT_EQ(toLocalBytes(QString(QChar(0xD800)) + QLatin1Char('x')), QByteArray("\xef\xbf\xbdx"));
    EXPECT_EQ(toLocalBytes(QString(QChar(0xDC10))), QByteArray("\xef\xbf\xbd"));
}

TEST(LocalText, ArgumentsKeepTheirBytes)
{
    char program[] = "Zelbar";
    char latin1[] = "Caf\xe9.mp3";
    char utf8[] = "K\xc3\xa4svel.mp3";
    char *argv[] = {program, latin1, utf8, nullptr};
    const QStringList arguments = zelbar::fromLocalArguments(3, argv);
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(toLocalBytes(arguments[0]), QByteArray(latin1));
    EXPECT_EQ(arguments[1], QStringLiteral(u"Käsvel.mp3"));
}

} // namespace
