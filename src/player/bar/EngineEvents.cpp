// The bar's handlers of the engine's notifications: they turn the engine's state,
// time, position, stream facts and output levels into the transport buttons, the
// time labels, the seek sliders, the file-information window, the tray icon's hint,
// the skinned window's scrolling title and the volume and balance bars. Refusals of
// play, open and output registration are shown in an error box, except a Play that
// was refused only because the open sent with it was; with Loop on a refused song is
// passed over.
#include "player/bar/MainBar.h"

#include "engine/XaudioPlayer.h"
#include "mpeginfo/MPEGAudio.h"
#include "platform/ClassLibError.h"
#include "player/bar/PlayerState.h"
#include "player/bar/Volume.h"
#include "player/formats/PlaylistFiles.h"
#include "player/windows/FileInfo.h"
#include "player/windows/Playlist.h"
#include "player/windows/Preferences.h"
#include "player/windows/Skinned.h"
#include "player/windows/Statistics.h"
#include "widgets/Dialogs.h"
#include "widgets/ExplorerButton.h"
#include "widgets/Slider.h"
#include "widgets/TransparentButton.h"
#include "widgets/TrayIcon.h"
#include "platform/text/LocalText.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace zelbar {

namespace {

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A time of one day; hours beyond it fail as the class library's time conversion
// does, which ends the handler before it writes anything.
QTime timeOfDay(unsigned hours, unsigned minutes, unsigned seconds)
{
    if (hours >= 24 || minutes >= 60 || seconds >= 60)
        throw ClassLibError(QStringLiteral("Invalid argument to time encode"));
    return QTime(static_cast<int>(hours), static_cast<int>(minutes), static_cast<int>(seconds));
}

// Sets a track bar from the engine's echo without running its change handler, so the
// engine is not told the value again and the time label keeps its text.
void setQuietly(QSlider *bar, int position)
{
    const QSignalBlocker quiet(bar);
    bar->setValue(position);
}

} // namespace

void ShowEngineError(const QString &message, int code)
{
    const QString reason = Form1 && Form1->engine() ? Form1->engine()->ErrorString(code)
                                                    : QString::number(code);
    MessageDlg(message + QStringLiteral(" (") + reason + QLatin1Char(')'), mtError, {mbOK});
}

void TForm1::connectEngineEvents()
{
    Engine->OnNotifyNack = [this](TXaudioPlayer *, std::uint8_t command, std::int16_t code) {
        XaudioPlayerNotifyNack(command, code);
    };
    Engine->OnNotifyPlayerState = [this](TXaudioPlayer *, int state) {
        XaudioPlayerNotifyPlayerState(state);
    };
    Engine->OnNotifyInputDuration = [this](TXaudioPlayer *, std::uint32_t duration) {
        XaudioPlayerNotifyInputDuration(duration);
    };
    Engine->OnNotifyInputPosition = [this](TXaudioPlayer *, std::uint32_t offset,
                                           std::uint32_t range) {
        XaudioPlayerNotifyInputPosition(offset, range);
    };
    Engine->OnNotifyInputTimecode = [this](TXaudioPlayer *, std::uint8_t h, std::uint8_t m,
                                           std::uint8_t s, std::uint8_t f) {
        XaudioPlayerNotifyInputTimecode(h, m, s, f);
    };
    Engine->OnNotifyInputStreamInfo = [this](TXaudioPlayer *, std::uint8_t level,
                                             std::uint8_t layer, std::uint16_t bitrate,
                                             std::uint16_t frequency, std::uint8_t mode) {
        XaudioPlayerNotifyInputStreamInfo(level, layer, bitrate, frequency, mode);
    };
    Engine->OnNotifyOutputPcmLevel = [this](TXaudioPlayer *, std::uint8_t pcm) {
        XaudioPlayerNotifyOutputPcmLevel(pcm);
    };
    Engine->OnNotifyOutputBalance = [this](TXaudioPlayer *, std::uint8_t balance) {
        XaudioPlayerNotifyOutputBalance(balance);
    };
    Engine->OnNotifyOutputVolume = [this](TXaudioPlayer *, std::uint8_t master, std::uint8_t pcm,
                                          std::uint8_t balance) {
        XaudioPlayerNotifyOutputVolume(master, pcm, balance);
    };
}

void TForm1::XaudioPlayerNotifyNack(std::uint8_t Command, std::int16_t Code)
{
    // The song the refusal is about; the box lets events run, a new song among them.
    const unsigned input = m_inputsOpened;
    switch (Command) {
    case TXaudioPlayer::CommandPlay: {
        // The Play sent with a refused open finds no input. Its box would only stand
        // over the open's, which tells the user why; it is not shown. The engine
        // answers every Play in turn, so the first refusal after the open is that
        // Play's; any later Play is the user's own and its refusal is shown.
        const bool withOpen = std::exchange(m_playWithOpen, false);
        if (withOpen && m_openRefused && Code == TXaudioPlayer::ErrorNoInput)
            break;
        ShowEngineError(QStringLiteral("Cannot Play Stream"), Code);
        // A stream that cannot be played is the song's fault; an output that fails, or
        // a Play with no input open, is not.
        if (Code != TXaudioPlayer::ErrorNoInput && Code != TXaudioPlayer::ErrorOutputOpen &&
            Code != TXaudioPlayer::ErrorOutputWrite && Code != TXaudioPlayer::ErrorEngineEnded)
            passOverRefusedSong(input);
        break;
    }
    case TXaudioPlayer::CommandInputOpen:
        // Noted before the box opens: the Play refusal arrives while it waits.
        m_openRefused = true;
        ShowEngineError(QStringLiteral("Cannot Open Input"), Code);
        passOverRefusedSong(input);
        break;
    case TXaudioPlayer::CommandOutputModuleRegister:
        ShowEngineError(QStringLiteral("Cannot Register Output Module"), Code);
        break;
    default: break;
    }
}

void TForm1::XaudioPlayerNotifyPlayerState(int State)
{
    switch (State) {
    case TXaudioPlayer::StateStopped:
        StopBtn->hide();
        PlayBtn->show();
        PauseBtn->hide();
        ResetPlayDisplay();
        break;
    case TXaudioPlayer::StatePlaying:
        if (Form2->AniTray->isChecked())
            TrayIcon->setAnimated(true);
        StopBtn->show();
        PauseBtn->show();
        PlayBtn->hide();
        RxSlider1->setEnabled(true);
        Form8->Slider->setEnabled(true);
        FollowPosition = true;
        VuMeterTimer->start();
        break;
    case TXaudioPlayer::StatePaused:
        StopBtn->show();
        PlayBtn->show();
        PauseBtn->hide();
        TrayIcon->setAnimated(false);
        FollowPosition = false;
        VuMeterTimer->stop();
        break;
    case TXaudioPlayer::StateEndOfStream:
        StopBtn->hide();
        PlayBtn->show();
        PauseBtn->hide();
        ResetPlayDisplay();
        ++PlayedCount;
        CountPlayedSong();
        Form3->Label4->setText(QString::number(PlayedCount));
        PlayTime->setText(QStringLiteral("[00:00]"));
        Form8->PlayTime->setText(PlayTime->text());
        // The shutdown at the end of the playlist or after a number of songs.
        ShutdownAtEndOfStream();
        if (LED1->Down())
            NextBtnClick();
        else
            TrayIcon->setAnimated(false);
        break;
    default: break;
    }
}

void TForm1::XaudioPlayerNotifyInputDuration(std::uint32_t Duration)
{
    const unsigned h = Duration / 3600;
    const unsigned m = (Duration % 3600) / 60;
    const unsigned s = Duration % 60;
    TrackLength = timeOfDay(h, m, s);
    const QString length = QStringLiteral("Length: [%1:%2]").arg(twoDigits(int(m)), twoDigits(int(s)));
    Form5->RxLabel6->setText(length);
    InfoBtn->setToolTip(length);
    Form3->SongTime->setText(twoDigits(int(h)) + QLatin1Char(':') + twoDigits(int(m)) +
                             QLatin1Char(':') + twoDigits(int(s)));
}

void TForm1::XaudioPlayerNotifyInputPosition(std::uint32_t Offset, std::uint32_t /*Range*/)
{
    if (!FollowPosition)
        return;
    RxSlider1->setValue(static_cast<int>(Offset));
    Form8->Slider->setValue(static_cast<int>(Offset));
}

void TForm1::XaudioPlayerNotifyInputTimecode(std::uint8_t Hours, std::uint8_t Minutes,
                                             std::uint8_t Seconds, std::uint8_t /*Fractions*/)
{
    PlayedTime = timeOfDay(Hours, Minutes, Seconds);
    if (FollowPosition || ShiftHeld)
        ShowPlayTime();
}

void TForm1::ShowPlayTime()
{
    QString text;
    if (Elapsed->isChecked()) {
        text = QLatin1Char('[') + twoDigits(PlayedTime.minute()) + QLatin1Char(':') +
               twoDigits(PlayedTime.second()) + QLatin1Char(']');
    } else {
        // A stream has no length, so the played time can pass it: the difference is
        // shown without its sign.
        const int left = std::abs(PlayedTime.secsTo(TrackLength));
        text = QStringLiteral("- ") + twoDigits((left / 60) % 60) + QLatin1Char(':') +
               twoDigits(left % 60);
    }
    PlayTime->setText(text);
    Form8->PlayTime->setText(PlayTime->text());
}

void TForm1::XaudioPlayerNotifyInputStreamInfo(std::uint8_t Level, std::uint8_t Layer,
                                               std::uint16_t Bitrate, std::uint16_t Frequency,
                                               std::uint8_t Mode)
{
    Form5->RxLabel2->setText(QStringLiteral("MPEG %1 Layer %2").arg(Level).arg(Layer));
    Form5->RxLabel3->setText(QStringLiteral("Bitrate %1kbps").arg(Bitrate));
    Form5->RxLabel4->setText(QStringLiteral("Frequency %1Hz").arg(Frequency));
    static const char *const modes[4] = {"Mode : Stereo", "Mode : Joint Stereo",
                                         "Mode : Dual Channel", "Mode : Single Channel"};
    if (Mode < 4)
        Form5->RxLabel5->setText(QString::fromLatin1(modes[Mode]));
    for (QLineEdit *edit : {Form5->MaskEdit1, Form5->MaskEdit2, Form5->MaskEdit3,
                            Form5->MaskEdit4, Form5->MaskEdit5, Form5->MaskEdit6})
        edit->clear();
    Form5->PathBox->setText(LFileName->text());
    if (!MpegInfo)
        return;
    const QString name = SongDisplayName(*MpegInfo, Form5->PathBox->text());
    TrayIcon->setHint(name);
    PlayTime->setToolTip(TrayIcon->Hint());
    Form8->setTitleLines({PlayTime->toolTip()});

    const QString path = LFileName->text();
    MpegInfo->SetFileName(toLocalBytes(path).toStdString());
    Form5->RxLabel1->setText(QStringLiteral("Size : ") + QString::number(MpegInfo->FileLength()));
    if (MpegInfo->TagMarker() != "TAG")
        return;
    Form5->MaskEdit1->setText(QString::fromStdString(MpegInfo->Title()));
    Form5->MaskEdit2->setText(QString::fromStdString(MpegInfo->Artist()));
    Form5->MaskEdit3->setText(QString::fromStdString(MpegInfo->Album()));
    Form5->MaskEdit4->setText(QString::fromStdString(MpegInfo->Year()));
    Form5->MaskEdit5->setText(QString::fromStdString(MpegInfo->GenreName()));
    Form5->MaskEdit6->setText(QString::fromStdString(MpegInfo->Comment()));
    QStringList title = Form8->TitleLines();
    title << QStringLiteral("ID3 Tag") << QStringLiteral("Title: ") + Form5->MaskEdit1->text()
          << QStringLiteral("Artist: ") + Form5->MaskEdit2->text()
          << QStringLiteral("Album: ") + Form5->MaskEdit3->text()
          << QStringLiteral("Year: ") + Form5->MaskEdit4->text()
          << QStringLiteral("Genere: ") + Form5->MaskEdit5->text()
          << QStringLiteral("Comment: ") + Form5->MaskEdit6->text() << QString();
    Form8->setTitleLines(title);
}

namespace {

// True when the value is the echo of a command the player sent; that command and the
// ones before it are then answered.
template <typename Value>
bool isEchoOfSent(std::vector<Value> &unechoed, const Value &value)
{
    const auto sent = std::find(unechoed.begin(), unechoed.end(), value);
    if (sent == unechoed.end())
        return false;
    unechoed.erase(unechoed.begin(), sent + 1);
    return true;
}

} // namespace

void TForm1::XaudioPlayerNotifyOutputPcmLevel(std::uint8_t PcmLevel)
{
    if (isEchoOfSent(m_unechoedPcm, int(PcmLevel)))
        return;
    setQuietly(VolTrackBar, 100 - PcmLevel);
    PlaceVolumeKnob(Form8, PcmLevel);
}

void TForm1::XaudioPlayerNotifyOutputBalance(std::uint8_t Balance)
{
    if (isEchoOfSent(m_unechoedBalance, int(Balance)))
        return;
    setQuietly(BalTrack, Balance);
    PlaceBalanceKnob(Form8, Balance);
}

void TForm1::XaudioPlayerNotifyOutputVolume(std::uint8_t /*MasterLevel*/, std::uint8_t PcmLevel,
                                            std::uint8_t Balance)
{
    // The level and the balance of the same command follow as events of their own,
    // which answer their own records; this one answers the pair.
    if (isEchoOfSent(m_unechoedVolume, std::pair<int, int>(PcmLevel, Balance)))
        return;
    setQuietly(VolTrackBar, 100 - PcmLevel);
    PlaceVolumeKnob(Form8, PcmLevel);
    setQuietly(BalTrack, Balance);
    PlaceBalanceKnob(Form8, Balance);
}

} // namespace zelbar
