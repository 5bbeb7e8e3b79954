// Start-up, hand-over and exit of the main window: the settings file "Zelbar.cfg",
// the first-run question, the command line, the hand-over from a second player and
// the saving at exit.
#include "components/CoolColorPickBtn.h"
#include "components/MsgBox.h"
#include "engine/XaudioPlayer.h"
#include "platform/Application.h"
#include "platform/ClassLibError.h"
#include "platform/DataFile.h"
#include "platform/FirstPaint.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "player/bar/MainBar.h"
#include "player/bar/PlayerState.h"
#include "player/formats/PlaylistFiles.h"
#include "player/windows/AddFiles.h"
#include "player/windows/Equalizer.h"
#include "player/windows/FormSupport.h"
#include "player/windows/Playlist.h"
#include "player/windows/Preferences.h"
#include "player/windows/Skinned.h"
#include "widgets/Dialogs.h"
#include "widgets/ExplorerButton.h"
#include "widgets/FileIterator.h"
#include "widgets/FnpListBox.h"
#include "widgets/SpinEdit.h"
#include "widgets/TransparentButton.h"
#include "widgets/TrayIcon.h"
#include "widgets/Vumeter.h"
#include "platform/text/LocalText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace zelbar {

namespace {

const QString Setting = QStringLiteral("Setting");
const QString MultiInstanceKey = QStringLiteral("\\SOFTWARE\\Zelbar\\Multi Instance");
const QString ZelbarKey = QStringLiteral("\\SOFTWARE\\Zelbar\\");
const QString ParamValue = QStringLiteral("Zelbar Param");
// The theme colours of a player without settings.
constexpr TColor DefaultColor1 = 0xC08000;
constexpr TColor DefaultColor2 = 0xFFFFFF;

// The folder part of a file name with its trailing separator; empty without one.
QString folderPart(const QString &fileName)
{
    return fileName.left(fileName.lastIndexOf(QLatin1Char('/')) + 1);
}

void setLoopHints()
{
    auto hint = [](bool down, const QString &what) {
        return what + (down ? QStringLiteral(" : On") : QStringLiteral(" : Off"));
    };
    Form8->LoopBtn->setToolTip(hint(Form8->LoopBtn->Down(), QStringLiteral("Loop")));
    Form1->LED1->setToolTip(hint(Form1->LED1->Down(), QStringLiteral("Loop")));
    Form8->RandBtn->setToolTip(hint(Form8->RandBtn->Down(), QStringLiteral("Random")));
    Form1->LED2->setToolTip(hint(Form1->LED2->Down(), QStringLiteral("Random")));
}

} // namespace

template <typename Step> void TForm1::guarded(Step step)
{
    try {
        step();
    } catch (const ClassLibError &e) {
        ZelbarApplication::showError(e.message());
    } catch (const std::exception &e) {
        ZelbarApplication::showError(QString::fromUtf8(e.what()));
    }
}

namespace {

// Closes each modal box as soon as it shows.
class BoxCloser : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && window && window->isWindow() && window->isModal())
            QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

void closeModalBoxes()
{
    // Once the player is to end, nobody is there to answer a box: the open ones
    // close now, and every later one as it shows.
    static BoxCloser *closer = nullptr;
    if (!closer && qApp) {
        closer = new BoxCloser(qApp);
        qApp->installEventFilter(closer);
    }
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (w->isVisible() && w->isModal())
            w->close();
}

bool TForm1::dataFileUsable(const QString &path, qint64 limit)
{
    const QByteArray name = toLocalBytes(path);
    struct stat st {};
    QString reason;
    // A missing file, a folder or a device is left to its reader, which takes it for
    // missing, and to the writer, which refuses to replace it. A name that leads to
    // nothing readable (a loop of links) is an unreadable file.
    if (::stat(name.constData(), &st) != 0) {
        const int error = errno;
        if (dataFileMissing(path))
            return true;
        reason = QString::fromLocal8Bit(std::strerror(error));
    } else if (!S_ISREG(st.st_mode)) {
        return true;
    } else if (st.st_size > limit)
        reason = tooLargeReason(limit);
    else if (::access(name.constData(), R_OK) != 0)
        reason = QString::fromLocal8Bit(std::strerror(errno));
    if (reason.isEmpty())
        return true;
    m_keptFiles.append(path);
    ZelbarApplication::showError(
        QStringLiteral("%1 cannot be read (%2). It is left as it is and is not replaced when "
                       "Zelbar ends.")
            .arg(QDir::toNativeSeparators(path), reason));
    return false;
}

void TForm1::applyFaceSettings(const IniFile &ini)
{
    auto readBool = [&](const char *key, bool def) { return ini.ReadBool(Setting, QString::fromLatin1(key), def); };
    auto readInt = [&](const char *key, int def) { return ini.ReadInteger(Setting, QString::fromLatin1(key), def); };
    auto readText = [&](const char *key, const QString &def) {
        return ini.ReadString(Setting, QString::fromLatin1(key), def);
    };
    const QRect area = ScreenArea();
    const int maskLeft = readInt("MaskLeft", area.x() + area.width() - Form8->width());
    Form8->move(maskLeft, readInt("MaskTop", area.y()));
    // A place partly off the screen or under a panel (or one that no screen shows any
    // more) is brought into the available area here already, so that the window,
    // shown before the settings are read, does not move there and back.
    Form8->bringInsideScreen();

    NailBtn->setCaption(readText("Nail1", QStringLiteral("..")));
    Form8->OnTop->setCaption(readText("Nail3", QStringLiteral("..")));

    LED1->setDown(readBool("Loop", true));
    LED2->setDown(readBool("Random", false));
    Form8->LoopBtn->setDown(LED1->Down());
    Form8->RandBtn->setDown(LED2->Down());
    setLoopHints();

    Elapsed->setChecked(readBool("TimeElapsed", true));
    if (!Elapsed->isChecked())
        Remaining->setChecked(true);
}

void TForm1::ShowFace()
{
    // The start-up has begun: a close from here on waits for LoadSettings to end.
    m_startingUp = true;
    const IniFile ini(programFile(QStringLiteral("Zelbar.cfg")));
    // A mask of the user's own is loaded, with its splash and any error it meets, by
    // LoadSettings once every window is there; the face shows then.
    if (!ini.ReadString(Setting, QStringLiteral("MaskUsed"), QString()).isEmpty())
        return;
    ApplyFaceColors(ini.ReadInteger(Setting, QStringLiteral("Color1"), DefaultColor1),
                    ini.ReadInteger(Setting, QStringLiteral("Color2"), DefaultColor2));
    applyFaceSettings(ini);
    m_faceMaskMode = ini.ReadBool(Setting, QStringLiteral("BackMask"), true);
    m_faceDockedLeft = ini.ReadBool(Setting, QStringLiteral("DockSide"), false);
    QWidget *face = Form8;
    if (!m_faceMaskMode) {
        move(shownLeft(), y());
        face = this;
    }
    face->show();
    // Nobody waits for a window manager that holds the window back.
    constexpr int PaintWaitMs = 100;
    waitUntilPainted(face, PaintWaitMs);
}

void TForm1::LoadSettings()
{
    m_startingUp = true;
    const auto started = qScopeGuard([this] { m_startingUp = false; });
    const QString cfgPath = programFile(QStringLiteral("Zelbar.cfg"));
    const QString storeError = Registry().StoreError();
    if (!storeError.isEmpty())
        ZelbarApplication::showError(storeError);
    // A settings file that cannot be read reads as empty: every setting takes its
    // default, and the exit leaves the file as it is.
    dataFileUsable(cfgPath, ProfileFileLimit);
    {
        const IniFile ini(cfgPath);
        auto readBool = [&](const char *key, bool def) {
            return ini.ReadBool(Setting, QString::fromLatin1(key), def);
        };
        auto readInt = [&](const char *key, int def) {
            return ini.ReadInteger(Setting, QString::fromLatin1(key), def);
        };
        auto readText = [&](const char *key, const QString &def) {
            return ini.ReadString(Setting, QString::fromLatin1(key), def);
        };

        const QString mask = readText("MaskUsed", QString());
        Form2->LoadBtn->setToolTip(mask);
        if (!mask.isEmpty())
            guarded([&] { LoadMask(Form8, mask); });

        Form2->UseMask->setChecked(readBool("BackMask", true));
        const QRect area = ScreenArea();
        applyFaceSettings(ini);

        Form2->CP1->SetSelectedColor(readInt("Color1", DefaultColor1));
        Form2->CP2->SetSelectedColor(readInt("Color2", DefaultColor2));
        Form2->AlignmentBox->setCurrentIndex(readInt("Alignment", 2));
        Form3->resize(readInt("ListWidth", 360), readInt("ListHeight", 300));

        Form2->AniTray->setChecked(readBool("AnimatedTray", true));
        Form2->RandColor->setChecked(readBool("RandomColors", false));
        Form2->AutoPlay->setChecked(readBool("AutoPlay", true));
        // Of two exclusive radio buttons only the one to be checked can be set.
        if (readBool("DockSide", false))
            Form2->LeftDock->setChecked(true);
        else
            Form2->RightDock->setChecked(true);

        Form2->ChannelsRadioGroup->setItemIndex(readInt("OutputControl", 0));
        Form2->Module->setItemIndex(readInt("OutputModule", 0));
        Form2->ModuleClick();
        Form2->ChannelsRadioGroupClick();

        Form11->EnableCheckBox->setChecked(readBool("Equalizer", false));
        Form3->NailBtn->setCaption(readText("Nail2", QStringLiteral("..")));
        QFont listFont = Form2->FontDialog1->Font();
        listFont.setFamily(readText("ListFontName", QStringLiteral("MS Sans Serif")));
        const int fontSize = readInt("ListFontSize", 8);
        if (fontSize > 0)
            listFont.setPointSize(fontSize);
        Form2->FontDialog1->SetFont(listFont);

        Form2->DockPlayList->setChecked(readBool("PlayListDock", false));
        if (!Form2->DockPlayList->isChecked())
            Form3->move(readInt("PlayListLeft", area.x() + area.width() - Form3->width() - Form8->width()),
                        readInt("PlayListTop", area.y()));

        Form2->STime->setValue(readInt("ShutTime", 5));
        Form2->NSongs->setValue(readInt("ShutNumSong", 5));
        OpenDialog1->SetInitialDir(readText("Path1", QString()));
        Form3->OpenDialog2->SetInitialDir(readText("Path2", QString()));
        Form3->SaveDialog1->SetInitialDir(readText("Path3", QStringLiteral("MyPlayList")));
        const QString path4 = readText("Path4", QString());
        if (!path4.isEmpty() && QDir::setCurrent(path4))
            Form7->DirectoryListBox1->setDirectory(QDir::currentPath());
    }

    guarded([&] {
        Registry reg;
        reg.Root = RootKey::LocalMachine;
        if (reg.OpenKey(MultiInstanceKey, true))
            Form2->Multi->setChecked(reg.ReadBool(QStringLiteral("Allow"), false));
        reg.CloseKey();
    });

    guarded([&] { Form2->ApplyPreferences(); });
    const QString equalizerPath = programFile(QStringLiteral("Equalizer.cfg"));
    if (dataFileUsable(equalizerPath, ProfileFileLimit))
        guarded([&] { Form11->LoadEqualizer(equalizerPath); });

    if (dataFileMissing(cfgPath)) {
        guarded([&] { AboutBtnClick(); });
        MsgBox->SetButtonStyles(btsYesNo);
        MsgBox->SetCaption(QStringLiteral("Zelbar"));
        MsgBox->SetMsgBoxType(mbAsk);
        const QString rule(47, QLatin1Char('_'));
        MsgBox->SetLines({
            QStringLiteral("Zelbar 1.4"),
            rule,
            QString(),
            QStringLiteral("Now Zelbar with the new XAUDIO engine,"),
            QStringLiteral("That means faster performance, less CPU usage, and with "),
            QStringLiteral("a - drum role please - new style Equalizer!!!"),
            QString(),
            QStringLiteral("* Plese read ..... Hints and T\u00FDips ...... from the about box. *"),
            QString(),
            QStringLiteral("PS:Hints and Tips, will make you control Zelbar better."),
            QStringLiteral("      Read it before you loose it. :)"),
            rule,
            QString(),
            QString(),
            QStringLiteral("Do you want to make Zelbar your original MP3 player?"),
        });
        if (MsgBox->Execute(this) == 1 && !CloseRequested)
            guarded([&] { Form2->RegistreClick(); });
    }

    guarded([&] {
        if (Params.isEmpty()) {
            const QString lastPlaylist = programFile(QStringLiteral("Zelbar.M3U"));
            if (dataFileUsable(lastPlaylist, PlaylistFileLimit))
                Form3->LoadM3U(lastPlaylist);
            return;
        }
        // A relative name on the command line means the folder the player was started
        // in, which the add-files folder (Path4) may have replaced by now.
        takeNames(CommandLineNames(Params, StartFolder), false);
    });
}

void TForm1::takeNames(const QStringList &names, bool append)
{
    QStringList refused;
    QStringList songs;
    const auto takeRun = [&] {
        if (songs.size() == 1)
            takeSong(songs.first(), append);
        else if (!songs.isEmpty())
            takeSongs(songs, append);
        songs.clear();
    };
    for (const QString &name : names) {
        if (PlayerClosing)
            return;
        if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r'))) {
            refused << name;
            continue;
        }
        const QString kind = CommandLineKind(name);
        if (kind == QLatin1String("MP3")) {
            songs << name;
            continue;
        }
        if (kind.isEmpty())
            continue;
        takeRun();
        if (kind == QLatin1String("M3U"))
            Form3->LoadM3U(name);
        else
            Form3->LoadPLS(name);
        // Songs after a playlist join it.
        append = true;
    }
    takeRun();
    if (refused.isEmpty() || PlayerClosing)
        return;
    QStringList lines;
    for (QString name : std::as_const(refused)) {
        name.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
        lines << QStringLiteral("Cannot take \"%1\": a playlist cannot hold a file name with a line break.").arg(name);
    }
    ZelbarApplication::showError(lines.join(QLatin1Char('\n')));
}

void TForm1::takeSong(const QString &name, bool append)
{
    TFnpListBox *list = Form3->FnpListBox1;
    if (!append)
        list->Clear();
    list->Add(PlaylistRow(MpegInfo ? SongDisplayName(*MpegInfo, name) : name, name));
    if (append) {
        CurrentIndex = list->Count() - 1;
        // The playlist's own command, which also empties the sum of the selected time.
        Form3->SelectClick(Form3->UnSelect);
    } else {
        CurrentIndex = 0;
        PlayedCount = 0;
    }
    list->setSelected(CurrentIndex, true);
    Form3->ShowRowCount();
    LoadSong(name);
}

void TForm1::takeSongs(const QStringList &names, bool append)
{
    takeSong(names.first(), append);
    TFnpListBox *list = Form3->FnpListBox1;
    for (qsizetype i = 1; i < names.size() && !PlayerClosing; ++i) {
        // When the player is to end, the rest get their file names without a read of
        // their tags, so that the list is whole when it is saved.
        const QString &name = names[i];
        const QString shown = MpegInfo && !CloseRequested ? SongDisplayName(*MpegInfo, name)
                                                          : SongBaseName(name);
        list->Add(PlaylistRow(shown, name));
    }
    Form3->ShowRowCount();
}

void TForm1::TakeHandOverParam()
{
    Registry reg;
    reg.Root = RootKey::LocalMachine;
    QString value;
    // The value is taken and emptied in one step under the store's lock, before it is
    // acted on: second players add their names to it at any moment, and one that adds
    // while the names are taken (a load lets events run) must find them gone and its
    // own kept for the next turn, which its message starts. A name that cannot be
    // loaded is therefore not tried again at every later activation either.
    std::exception_ptr emptyingFailed;
    if (reg.OpenKey(ZelbarKey, true)) {
        try {
            value = reg.ChangeString(ParamValue, [](const QString &) { return QString(); });
        } catch (const ClassLibError &) {
            // The value stays: its names are taken as they are and the error is shown.
            value = reg.ReadString(ParamValue, QString());
            emptyingFailed = std::current_exception();
        }
    }
    reg.CloseKey();
    if (value.isEmpty())
        return;

    takeNames(HandOverNames(value), true);
    if (emptyingFailed)
        std::rethrow_exception(emptyingFailed);
    if (PlayerClosing)
        return;
    SetDockTopmost(Form8->OnTop->Caption() == QLatin1String("T"));
}

void TForm1::AppEvents1Activate()
{
    if (m_takingHandOver) {
        m_handOverPending = true;
        return;
    }
    m_takingHandOver = true;
    do {
        m_handOverPending = false;
        guarded([&] { TakeHandOverParam(); });
    } while (m_handOverPending && !CloseRequested);
    m_takingHandOver = false;
    if (m_closeAfterHandOver) {
        m_closeAfterHandOver = false;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void TForm1::SaveSettings()
{
    const QString lastPlaylist = programFile(QStringLiteral("Zelbar.M3U"));
    if (!m_keptFiles.contains(lastPlaylist))
        guarded([&] { Form3->SaveM3U(lastPlaylist); });

    const QString cfgPath = programFile(QStringLiteral("Zelbar.cfg"));
    guarded([&] {
        if (m_keptFiles.contains(cfgPath))
            return;
        IniFile ini(cfgPath);
        ini.BeginUpdate();
        auto writeBool = [&](const char *key, bool value) {
            ini.WriteBool(Setting, QString::fromLatin1(key), value);
        };
        auto writeInt = [&](const char *key, int value) {
            ini.WriteInteger(Setting, QString::fromLatin1(key), value);
        };
        auto writeText = [&](const char *key, const QString &value) {
            ini.WriteString(Setting, QString::fromLatin1(key), value);
        };
        writeBool("BackMask", Form2->UseMask->isChecked());
        writeText("MaskUsed", Form2->LoadBtn->toolTip());
        writeInt("MaskLeft", Form8->x());
        writeInt("MaskTop", Form8->y());
        writeInt("Color1", Form2->CP1->SelectedColor());
        writeInt("Color2", Form2->CP2->SelectedColor());
        writeInt("Alignment", Form2->AlignmentBox->currentIndex());
        writeInt("ListWidth", Form3->width());
        writeInt("ListHeight", Form3->height());
        writeText("ListFontName", Form3->FnpListBox1->font().family());
        writeInt("ListFontSize", Form3->FnpListBox1->font().pointSize());
        writeText("Nail1", NailBtn->Caption());
        writeText("Nail2", Form3->NailBtn->Caption());
        writeText("Nail3", Form8->OnTop->Caption());
        writeInt("ShutTime", ShutdownMinutesLeft);
        writeInt("ShutNumSong", ShutdownSongs);
        writeBool("Loop", LED1->Down());
        writeBool("Random", LED2->Down());
        writeBool("TimeElapsed", Elapsed->isChecked());
        writeBool("AnimatedTray", Form2->AniTray->isChecked());
        writeBool("RandomColors", Form2->RandColor->isChecked());
        writeBool("DockSide", Form2->LeftDock->isChecked());
        writeBool("AutoPlay", Form2->AutoPlay->isChecked());
        writeBool("PlayListDock", Form2->DockPlayList->isChecked());
        writeBool("Equalizer", Form11->EnableCheckBox->isChecked());
        writeInt("OutputControl", Form2->ChannelsRadioGroup->ItemIndex());
        writeInt("OutputModule", Form2->Module->ItemIndex());
        if (!Form2->DockPlayList->isChecked()) {
            writeInt("PlayListLeft", Form3->x());
            writeInt("PlayListTop", Form3->y());
        }
        if (!OpenDialog1->FileName().isEmpty())
            writeText("Path1", folderPart(OpenDialog1->FileName()));
        if (!Form3->OpenDialog2->FileName().isEmpty())
            writeText("Path2", folderPart(Form3->OpenDialog2->FileName()));
        if (Form3->SaveDialog1->FileName() != QLatin1String("MyPlayList"))
            writeText("Path3", folderPart(Form3->SaveDialog1->FileName()));
        writeText("Path4", Form7->DirectoryListBox1->Directory());
        const QString program = QStringLiteral("This Program");
        ini.WriteString(program, QStringLiteral("By"), QStringLiteral("Dorin Kasvel"));
        ini.WriteString(program, QStringLiteral("Version"), QStringLiteral("1.4"));
        ini.EndUpdate();
    });

    // A damaged "Equalizer.cfg" whose good lines the sliders still hold unchanged is
    // left as it is: writing it would turn its bad lines into values never chosen.
    const QString equalizerPath = programFile(QStringLiteral("Equalizer.cfg"));
    if (!m_keptFiles.contains(equalizerPath) && !Form11->HoldsPartOf(equalizerPath))
        guarded([&] { Form11->SaveEqualizer(equalizerPath); });
}

void TForm1::FormClose()
{
    // Every step runs whatever the one before it met: a failed save is shown, and
    // the engine is still told to end. A load under way stops; the save has already
    // written the entries it had still to show.
    CloseRequested = true;
    PlayerClosing = true;
    SaveSettings();
    if (Form7->Iterator->Running())
        Form7->Iterator->Stop();
    FollowPosition = false;
    VuMeterTimer->stop();
    HideTimer->stop();
    TrayIcon->setActive(false);
    Form3->close();
    Engine->OutputReset();
    Engine->Exit();
    Vumeter->Close();
}

void TForm1::DrapelClick()
{
    shell::startProgram(executableFolder() + QStringLiteral("ZelbarDrapel"));
}

} // namespace zelbar
