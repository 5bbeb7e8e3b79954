// The bar's volume and balance track bars, the volume command, the knobs of the
// skinned window and the fades while a seek slider is held.
//
// The volume bar runs from 0 at the top (loudest) to 100 (silent): the engine's PCM
// level is 100 - position. FadeInTime fades down and FadeOutTime fades back up, by 3
// positions per 100 ms tick; at most one of them runs, since each start stops the
// other. FadeVolume keeps the position to return to.
#include "player/bar/Volume.h"

#include "engine/XaudioPlayer.h"
#include "player/bar/MainBar.h"
#include "player/bar/PlayerState.h"
#include "player/windows/Skinned.h"
#include "widgets/Shape.h"

#include <QLabel>
#include <QSlider>
#include <QTimer>

#include <algorithm>

namespace zelbar {

namespace {

QString percent(int value, const char *suffix)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0')) + QLatin1String(suffix);
}

} // namespace

QString BalanceCaption(int position)
{
    if (position > 50)
        return percent((position - 50) * 2, "% R");
    if (position < 50)
        return percent((50 - position) * 2, "% L");
    return QStringLiteral("Center");
}

QString VolumeCaption(int position)
{
    return percent(100 - position, "% V");
}

int KnobLeft(int value, int barLeft, int barWidth, int knobWidth)
{
    const int travel = barWidth - knobWidth;
    if (travel < 1 || travel > 100)
        return barLeft;
    return value / (100 / travel) + barLeft;
}

void PlaceVolumeKnob(TForm8 *form, int level)
{
    if (!form)
        return;
    form->VShape->move(KnobLeft(level, form->VBar->x(), form->VBar->width(), form->VShape->width()),
                       form->VShape->y());
}

void PlaceBalanceKnob(TForm8 *form, int balance)
{
    if (!form)
        return;
    form->BShape->move(KnobLeft(balance, form->BBar->x(), form->BBar->width(), form->BShape->width()),
                       form->BShape->y());
}

int VuFall(int value, int peak)
{
    if (peak > value)
        return peak;
    return value - (value / 10 + 1);
}

void TForm1::SendVolume()
{
    const int balance = BalTrack->value();
    const int pcm = 100 - VolTrackBar->value();
    // An engine that never answers must not make the lists grow without end.
    constexpr std::size_t MostUnechoed = 64;
    for (auto *sent : {&m_unechoedBalance, &m_unechoedPcm})
        if (sent->size() >= MostUnechoed)
            sent->erase(sent->begin());
    if (m_unechoedVolume.size() >= MostUnechoed)
        m_unechoedVolume.erase(m_unechoedVolume.begin());
    m_unechoedBalance.push_back(balance);
    m_unechoedPcm.push_back(pcm);
    m_unechoedVolume.emplace_back(pcm, balance);
    if (Engine)
        Engine->SetOutputVolume(balance, pcm, 255);
}

void TForm1::VolTrackBarChange(QObject *sender)
{
    // A snap zone around the centre. It comes before the volume command, so that a
    // balance shown as the centre is the centre the engine plays, both channels at
    // one level: the skinned window's knob at its middle stands for 48, and a move
    // of the bar into the zone stays wherever it was let go.
    if (sender == BalTrack) {
        const int position = BalTrack->value();
        if (position > 40 && position < 60)
            BalTrack->setValue(50);
    }
    SendVolume();
    if (sender == BalTrack)
        PlayTime->setText(BalanceCaption(BalTrack->value()));
    else
        PlayTime->setText(VolumeCaption(VolTrackBar->value()));
    PlaceVolumeKnob(Form8, 100 - VolTrackBar->value());
    PlaceBalanceKnob(Form8, BalTrack->value());
}

void TForm1::StartFadeDown()
{
    // During a fade up the earlier level stays, so that a quick release and press
    // returns to the level from before the first press.
    if (!FadeOutTime->isActive())
        FadeVolume = VolTrackBar->value();
    FadeOutTime->stop();
    FadeInTime->start();
}

void TForm1::StartFadeUp()
{
    FadeInTime->stop();
    FadeOutTime->start();
}

void TForm1::FadeInTimeTimer()
{
    VolTrackBar->setValue(std::min(100, VolTrackBar->value() + 3));
    SendVolume();
    if (VolTrackBar->value() > 97) {
        FadeInTime->stop();
        VolTrackBar->setValue(100);
        SendVolume();
    }
    PlaceVolumeKnob(Form8, 100 - VolTrackBar->value());
}

void TForm1::FadeOutTimeTimer()
{
    VolTrackBar->setValue(std::max(0, VolTrackBar->value() - 3));
    SendVolume();
    if (VolTrackBar->value() <= FadeVolume) {
        FadeOutTime->stop();
        VolTrackBar->setValue(FadeVolume);
        SendVolume();
    }
    PlaceVolumeKnob(Form8, 100 - VolTrackBar->value());
}

} // namespace zelbar
