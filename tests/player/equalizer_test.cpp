// The equalizer window: what reaches the engine's equalizer, the presets in the
// folder "Equalizer" beside the program, and the pitch bar.
#include "PlaylistWindowFixture.h"

#include "components/CoolLabel.h"
#include "platform/ClassLibError.h"
#include "platform/ProgramFolder.h"
#include "support/Fixtures.h"
#include "widgets/InputDlg.h"
#include "widgets/TovikButton.h"

#include <QDir>
#include <QTest>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace zelbar;
using Table = std::array<std::int8_t, 64>;

// A fixture on the playlist window's own that swaps Form11's SetCodecEqualizer hook for a
// recorder, so each test reads every table the window hands on; it deletes the "Equalizer" folder
// beside the program before and after each test, so no preset from one test is listed in another.
class Equalizer : public plwintest::PlaylistWindow {
protected:
    // Every table sent, nothing for "equalizer off".
    std::vector<std::optional<Table>> sent;
    QString folder;

    void SetUp() override
    {
        PlaylistWindow::SetUp();
        folder = programFile(QStringLiteral("Equalizer"));
        QDir(folder).removeRecursively();
        // The hook is cleared while the checkbox and all 24 sliders go back to off and 0, so that
        // reset reaches no recorder and `sent` starts each test empty.
        Form11->SetCodecEqualizer = nullptr;
        Form11->EnableCheckBox->setChecked(false);
        for (int k = 0; k < 12; ++k) {
            Form11->LSlider[k]->setValue(0);
            Form11->RSlider[k]->setValue(0);
        }
        // A null table means "equalizer off" and is stored as nullopt; any other table is copied
        // into the vector at once.
        Form11->SetCodecEqualizer = [this](const Table *table) {
            sent.push_back(table ? std::optional<Table>(*table) : std::nullopt);
        };
    }
    void TearDown() override
    {
        // The recorder captures `this`, which ends with the test, so it is taken out of Form11
        // before the fixture object goes.
        Form11->SetCodecEqualizer = nullptr;
        QDir(folder).removeRecursively();
        PlaylistWindow::TearDown();
    }

    // Checks the box and then empties `sent`, so whatever the check itself sent is dropped and a
    // test counts only the tables of the steps after it.
    void enable()
    {
        Form11->EnableCheckBox->setChecked(true);
        sent.clear();
    }

    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < Form11->EQList->count(); ++i)
            names << Form11->EQList->itemText(i);
        return names;
    }

    // Writes 24 equal CRLF lines; the folder must already exist, or the open fails, and the failed
    // assertion ends only this helper, not the test.
    void writePreset(const QString &name, int value)
    {
        QFile f(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 24; ++i)
            f.write(QByteArray::number(value) + "\r\n");
    }
};

TEST_F(Equalizer, ResetSendsSixtyFourZeroLevels)
{
    for (int k = 0; k < 12; ++k) {
        Form11->LSlider[k]->setValue(10 + k);
        Form11->RSlider[k]->setValue(-10 - k);
    }
    enable();
    QTest::mouseClick(Form11->ResetBtn, Qt::LeftButton);
    ASSERT_FALSE(sent.empty());
    ASSERT_TRUE(sent.back().has_value());
    // Table{} is 64 zero bytes: bands 0..31 for the lower row and 32..63 for the upper one.
    EXPECT_EQ(*sent.back(), Table{});
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(Form11->LSlider[k]->Value(), 0);
        EXPECT_EQ(Form11->RSlider[k]->Value(), 0);
    }
    // One table for each of the 24 sliders that changed, and one at the end of each of
    // the two steps (Reset, then Right = Left).
    EXPECT_EQ(sent.size(), 24u + 1u);
}

TEST_F(Equalizer, ASliderDrivesTheBandsOfItsNumberNotOfItsPlace)
{
    // Set while the box is still off, so the value is in the table below without its own send
    // being counted.
    Form11->RSlider[0]->setValue(-7);
    enable();
    Form11->LSlider[6]->setValue(40); // LSlider7
    ASSERT_EQ(sent.size(), 1u);
    const Table &t = *sent.back();
    for (int band = 0; band < 64; ++band) {
        SCOPED_TRACE(band);
        // Slider 7 (LSlider[6]) covers bands 6..9, and RSlider[0] is the first band of the upper
        // half, index 32; e.g. band 7 expects 40, band 32 expects -7, band 10 expects 0.
        const int expected = band >= 6 && band <= 9 ? 40 : band == 32 ? -7 : 0;
        EXPECT_EQ(t[band], expected);
    }

    // The slider third from the left on screen is slider 6: band 5 (and 37 above).
    std::vector<TSlider *> lower(Form11->LSlider.begin(), Form11->LSlider.end());
    // Sorting by x puts each row in screen order, left to right.
    std::sort(lower.begin(), lower.end(), [](TSlider *a, TSlider *b) { return a->x() < b->x(); });
    EXPECT_EQ(lower[2], Form11->LSlider[5]);
    std::vector<TSlider *> upper(Form11->RSlider.begin(), Form11->RSlider.end());
    std::sort(upper.begin(), upper.end(), [](TSlider *a, TSlider *b) { return a->x() < b->x(); });
    // Slider number at each screen place: places 2 to 5 hold sliders 6 down to 3 and places 8 to
    // 11 hold sliders 12 down to 9, in both rows.
    const int screenOrder[12] = {1, 2, 6, 5, 4, 3, 7, 8, 12, 11, 10, 9};
    for (int place = 0; place < 12; ++place) {
        EXPECT_EQ(lower[place], Form11->LSlider[screenOrder[place] - 1]);
        EXPECT_EQ(upper[place], Form11->RSlider[screenOrder[place] - 1]);
        EXPECT_LT(upper[place]->y(), lower[place]->y());
    }
    sent.clear();
    // The slider at place 2 is slider 6, so the change lands in band 5 alone; band 4, slider 5's,
    // stays 0.
    lower[2]->setValue(-30);
    EXPECT_EQ((*sent.back())[5], -30);
    EXPECT_EQ((*sent.back())[4], 0);
}

TEST_F(Equalizer, UncheckingSwitchesTheEqualizerOffAndKeepsTheSliders)
{
    Form11->LSlider[0]->setValue(25);
    enable();
    Form11->EnableCheckBox->click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent.back().has_value());
    EXPECT_EQ(Form11->LSlider[0]->Value(), 25);
    // Moving a slider while it is off keeps it off.
    Form11->LSlider[1]->setValue(5);
    EXPECT_FALSE(sent.back().has_value());
    // Checking again sends a table built from the current sliders, holding both the 25 set before
    // and the 5 set while off.
    Form11->EnableCheckBox->click();
    ASSERT_TRUE(sent.back().has_value());
    EXPECT_EQ((*sent.back())[0], 25);
    EXPECT_EQ((*sent.back())[1], 5);
}

TEST_F(Equalizer, RightEqualsLeftCopiesTheLowerRow)
{
    enable();
    QTest::mouseClick(Form11->LeftRight, Qt::LeftButton);
    // With both rows at 0 the copy moves no upper slider, so only the closing table goes out.
    EXPECT_EQ(sent.size(), 1u) << "equal rows send the table once";
    Form11->LSlider[11]->setValue(-80);
    sent.clear();
    QTest::mouseClick(Form11->LeftRight, Qt::LeftButton);
    EXPECT_EQ(Form11->RSlider[11]->Value(), -80);
    EXPECT_EQ(sent.size(), 2u);
    // Slider 12 covers bands 27..31, so the copied -80 shows at 59 and 63, the first and last of
    // its group in the upper half.
    EXPECT_EQ((*sent.back())[32 + 27], -80);
    EXPECT_EQ((*sent.back())[32 + 31], -80);
}

TEST_F(Equalizer, SavingUnderAnExistingNameReplacesThatPreset)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    writePreset(QStringLiteral("Rock"), 3);
    writePreset(QStringLiteral("jazz"), 4);
    Form11->FillEqualizerList();
    Form11->LSlider[0]->setValue(-12);
    // The queued answer gives the input dialog the name "Rock"; the title check below shows which
    // dialog asked.
    answers.add(QStringLiteral("Tinputdlg"), QStringLiteral("Rock"));
    QTest::mouseClick(Form11->SaveBtn, Qt::LeftButton);
    EXPECT_EQ(answers.asked.back().title, QStringLiteral("Enter equalizer file name."));
    // Still two entries: the existing "Rock" is written over, not listed a second time.
    EXPECT_EQ(listed(), QStringList({"jazz", "Rock"}));
    QFile f(folder + QStringLiteral("/Rock"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("-12\r\n") + QByteArray("0\r\n").repeated(23));

    // Loading it back sets the sliders and sends the table.
    Form11->LSlider[0]->setValue(0);
    enable();
    // Index 1 is "Rock" in the list checked above; EQListChange is then called directly to load
    // it.
    Form11->EQList->setCurrentIndex(1);
    Form11->EQListChange();
    EXPECT_EQ(Form11->LSlider[0]->Value(), -12);
    EXPECT_EQ((*sent.back())[0], -12);
}

TEST_F(Equalizer, NamesThatAreNoFileOfTheFolderSaveNothing)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString outside = programFile(QStringLiteral("escaped"));
    // Empty, the two dot names, a path climbing out of the folder, one with a separator, and a
    // 300-character name.
    const QString names[] = {QString(), QStringLiteral("."), QStringLiteral(".."),
                             QStringLiteral("../escaped"), QStringLiteral("a/b"),
                             QString(300, QLatin1Char('n'))};
    for (const QString &name : names) {
        SCOPED_TRACE(name.left(20).toStdString());
        answers.add(QStringLiteral("Tinputdlg"), name);
        // Each such name is turned away without an exception; nothing is listed and nothing is
        // made beside the folder.
        EXPECT_NO_THROW(Form11->SaveBtnClick());
        EXPECT_TRUE(listed().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(outside));
    }
    // A cancelled dialog saves nothing either.
    Form11->SaveBtnClick();
    EXPECT_TRUE(listed().isEmpty());
}

// A fresh program folder has no "Equalizer": the first save makes it. A folder that
// cannot be made fails the save with the reason, for the error box to show.
TEST_F(Equalizer, SavingIntoAMissingFolderMakesItOrSaysWhyItCannot)
{
    ASSERT_FALSE(QFileInfo::exists(folder));
    Form11->LSlider[2]->setValue(7);
    answers.add(QStringLiteral("Tinputdlg"), QStringLiteral("Pop"));
    QTest::mouseClick(Form11->SaveBtn, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(fixtures::readFile(folder + QStringLiteral("/Pop")),
              QByteArray("0\r\n0\r\n7\r\n") + QByteArray("0\r\n").repeated(21));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Pop")});

    // A file in the folder's place.
    QDir(folder).removeRecursively();
    // The program folder gets a plain file named "Equalizer", the same path as `folder`, so the
    // folder cannot be made there.
    fixtures::writeFile(programFile(QString()), QStringLiteral("Equalizer"), "not a folder");
    answers.add(QStringLiteral("Tinputdlg"), QStringLiteral("Pop"));
    try {
        Form11->SaveBtnClick();
        ADD_FAILURE() << "the save said nothing";
    } catch (const ClassLibError &e) {
        // The message holds the file path, then the folder and the system's text for the failed
        // creation, here the one for an existing entry.
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to %1/Pop (the folder \"%1\" cannot be made: File exists)")
                                   .arg(folder));
    }
    // The plain file is left as it was, and is deleted by hand because the fixture's cleanup
    // removes a folder.
    EXPECT_EQ(fixtures::readFile(folder), QByteArray("not a folder"));
    EXPECT_TRUE(listed().isEmpty());
    QFile::remove(folder);
}

// As a user other than root, whose program folder is not his to write: the save
// fails with the system's reason. The test runs itself again as that user.
TEST_F(Equalizer, AsAUserAFolderThatCannotBeMadeFailsTheSave)
{
    // Two runs of one test: without the variable this is the outer run, which locks a folder and
    // starts this test again as another user; with it, this is the inner run, which tries the
    // save.
    const QByteArray locked = qgetenv("ZELBAR_EQUALIZER_LOCKED_HOME");
    if (!locked.isEmpty()) {
        const QByteArray own = qgetenv("ZELBAR_HOME");
        // ZELBAR_HOME is changed before programFile is asked, so target names the "Equalizer"
        // under the locked folder.
        qputenv("ZELBAR_HOME", locked);
        const QString target = programFile(QStringLiteral("Equalizer"));
        answers.add(QStringLiteral("Tinputdlg"), QStringLiteral("Pop"));
        try {
            Form11->SaveBtnClick();
            ADD_FAILURE() << "the save said nothing";
        } catch (const ClassLibError &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Unable to write to %1/Pop (the folder \"%1\" cannot be made: Permission denied)")
                          .arg(target))
                << e.message().toStdString();
        }
        EXPECT_TRUE(listed().isEmpty());
        qputenv("ZELBAR_HOME", own);
        return;
    }
    const QString self = QCoreApplication::applicationFilePath();
    if (const QString why = fixtures::whyNotAsOtherUser(self); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // Root's folder, open to everyone for reading only.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // Set before the child starts, so the child sees it and takes the inner branch.
    qputenv("ZELBAR_EQUALIZER_LOCKED_HOME", QFile::encodeName(dir.path()));
    QByteArray output;
    // setpriv runs this same test binary as uid and gid 65534 with no extra groups, filtered to
    // this one test, waiting up to 120000 ms and keeping its output.
    const int rc = fixtures::run(
        QStringLiteral("setpriv"),
        {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"), self,
         QStringLiteral("--gtest_filter=Equalizer.AsAUserAFolderThatCannotBeMadeFailsTheSave")},
        120000, &output);
    qunsetenv("ZELBAR_EQUALIZER_LOCKED_HOME");
    EXPECT_EQ(rc, 0) << output.constData();
    // An exit code of 0 would also come from a filter that matched nothing, so the output must
    // show the one test passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Equalizer"))));
}

TEST_F(Equalizer, ASubFolderIsListedAndActsAsAVanishedPreset)
{
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Sub")));
    writePreset(QStringLiteral(".hidden"), 1);
    writePreset(QStringLiteral("Gone"), 50);
    Form11->FillEqualizerList();
    EXPECT_EQ(listed(), QStringList({".hidden", "Gone", "Sub"}));
    // "Gone" is deleted after the list is filled, so it stays listed but is a vanished file when
    // picked.
    QFile::remove(folder + QStringLiteral("/Gone"));
    enable();
    for (const char *name : {"Gone", "Sub"}) {
        SCOPED_TRACE(name);
        // The assert makes sure the combo box really selected that name, so each pass loads the
        // entry it names.
        Form11->EQList->setCurrentText(QString::fromLatin1(name));
        ASSERT_EQ(Form11->EQList->currentText(), QString::fromLatin1(name));
        Form11->EQListChange();
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(Form11->LSlider[0]->Value(), 0);
    }
    EXPECT_EQ(listed(), QStringList({".hidden", "Sub"}));
}

TEST_F(Equalizer, ADamagedPresetAppliesItsGoodLinesAndShowsTheFirstBadOne)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/bad");
    const auto writeBytes = [&](const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    const auto load = [&]() -> QString {
        try {
            Form11->LoadEqualizer(path);
        } catch (const ClassLibError &e) {
            return e.message();
        }
        return QString();
    };
    // Lines 1..24 hold 1..24, but line 13 (RSlider1) and line 24 (RSlider12) are bad.
    QByteArray bytes;
    for (int i = 1; i <= 24; ++i)
        bytes += (i == 13 ? QByteArray("x") : i == 24 ? QByteArray(" 3 ") : QByteArray::number(i)) + "\r\n";
    writeBytes(bytes);
    // Upper sliders 1 and 12 get values no file line holds, so the checks below show the bad lines
    // left them as they were.
    Form11->RSlider[0]->setValue(-5);
    Form11->RSlider[11]->setValue(6);
    enable();
    EXPECT_EQ(load(), QStringLiteral("'x' is not a valid integer value"));
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(Form11->LSlider[k]->Value(), k + 1) << "LSlider" << k + 1;
    for (int k = 1; k < 11; ++k)
        EXPECT_EQ(Form11->RSlider[k]->Value(), k + 13) << "RSlider" << k + 1;
    EXPECT_EQ(Form11->RSlider[0]->Value(), -5);
    EXPECT_EQ(Form11->RSlider[11]->Value(), 6);
    ASSERT_FALSE(sent.empty());
    ASSERT_TRUE(sent.back().has_value());
    // The table sent is the one EqualizerBands builds from the sliders after the partial load,
    // kept values included.
    EXPECT_EQ(*sent.back(), EqualizerBands(Form11->sliderValues()));
    // Until the sliders change, the exit must not write them over that file.
    EXPECT_TRUE(Form11->HoldsPartOf(path));
    EXPECT_FALSE(Form11->HoldsPartOf(folder + QStringLiteral("/other")));
    Form11->LSlider[0]->setValue(30);
    EXPECT_FALSE(Form11->HoldsPartOf(path));

    // A file none of whose lines reads changes nothing and sends nothing.
    for (const QByteArray &none : {QByteArray("\x00\xff\x01garbage", 10), QByteArray()}) {
        writeBytes(none);
        enable();
        EXPECT_TRUE(load().endsWith(QStringLiteral("is not a valid integer value")));
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(Form11->LSlider[0]->Value(), 30);
        // A load that reads no line leaves the sliders at 30 yet still marks the file as held in
        // part.
        EXPECT_TRUE(Form11->HoldsPartOf(path));
    }
    // A good file read whole is no longer held in part.
    writeBytes(QByteArray("2\r\n").repeated(24));
    EXPECT_EQ(load(), QString());
    EXPECT_FALSE(Form11->HoldsPartOf(path));
    EXPECT_EQ(Form11->RSlider[11]->Value(), 2);

    // Values out of range: the low byte, then the slider's bounds.
    writePreset(QStringLiteral("wide"), 200);
    Form11->LoadEqualizer(folder + QStringLiteral("/wide"));
    EXPECT_EQ(Form11->LSlider[0]->Value(), -56);
    // 100 fits in a byte but lies above the slider's top, so the slider holds 80.
    writePreset(QStringLiteral("wide"), 100);
    Form11->LoadEqualizer(folder + QStringLiteral("/wide"));
    EXPECT_EQ(Form11->RSlider[11]->Value(), 80);
}

TEST_F(Equalizer, ThePitchLabelShowsThePercentWhileTheBarMoves)
{
    // The label shows the bar's value divided by 10 as a percent of at least two digits: 10 gives
    // "01 %", 990 "99 %", 2000 "200 %".
    const std::pair<int, const char *> cases[] = {{10, "01 %"}, {990, "99 %"}, {2000, "200 %"}, {1000, "100 %"}};
    for (const auto &[value, text] : cases) {
        Form11->PitchBar->setValue(value);
        EXPECT_EQ(Form11->PitchLabel->text(), QString::fromLatin1(text));
    }
    Form11->PitchBarStopTracking();
    EXPECT_EQ(Form11->PitchLabel->text(), QStringLiteral("Pitch"));
}

// Each band's caption stands centred under the slider of its place in the upper row
// and over the one in the lower row, between the rows, and shows whole.
TEST_F(Equalizer, EachCaptionIsCentredInItsSlidersColumn)
{
    const QStringList names = {"60", "150", "260", "500", "780", "1K", "3K", "6K", "10K", "12K", "14K", "16K"};
    const int screenOrder[12] = {1, 2, 6, 5, 4, 3, 7, 8, 12, 11, 10, 9};
    // Maps a widget's rectangle into Form11's coordinates, so labels and sliders under different
    // parents compare.
    const auto window = [](const QWidget *w) { return QRect(w->mapTo(Form11, QPoint(0, 0)), w->size()); };
    for (int place = 0; place < 12; ++place) {
        SCOPED_TRACE(names[place].toStdString());
        QList<TCoolLabel *> found;
        for (TCoolLabel *label : Form11->findChildren<TCoolLabel *>())
            if (label->Caption() == names[place])
                found << label;
        ASSERT_EQ(found.size(), 1) << "one label of its own";
        const QRect caption = window(found.first());
        const QRect upper = window(Form11->RSlider[screenOrder[place] - 1]);
        const QRect lower = window(Form11->LSlider[screenOrder[place] - 1]);
        EXPECT_EQ(caption.center().x(), upper.center().x());
        EXPECT_EQ(caption.center().x(), lower.center().x());
        EXPECT_GT(caption.top(), upper.bottom());
        EXPECT_LT(caption.bottom(), lower.top());
        // The caption's width in the label's own font must fit the label, so the text is not cut
        // off.
        EXPECT_LE(QFontMetrics(found.first()->font()).horizontalAdvance(names[place]), caption.width());
    }
}

} // namespace
