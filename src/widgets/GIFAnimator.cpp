// TRxGIFAnimator: loading and playing an animated picture.
#include "widgets/GIFAnimator.h"

#include <QMovie>

namespace zelbar {

TRxGIFAnimator::TRxGIFAnimator(QWidget *parent) : QLabel(parent) {}

bool TRxGIFAnimator::setFileName(const QString &fileName)
{
    // The new movie is made and checked before the current one is touched, so a file that can't be
    // read returns false and leaves the old animation and FileName in place.
    auto *movie = new QMovie(fileName, QByteArray(), this);
    if (!movie->isValid()) {
        delete movie;
        return false;
    }
    if (m_movie) {
        m_movie->stop();
        delete m_movie;
    }
    m_fileName = fileName;
    m_movie = movie;
    setMovie(movie);
    // Showing frame 0 gives the label a picture even while Animate is off, so a stopped animator
    // shows its first frame.
    movie->jumpToFrame(0);
    if (m_animate)
        movie->start();
    return true;
}

void TRxGIFAnimator::setAnimate(bool animate)
{
    m_animate = animate;
    if (!m_movie)
        return;
    if (animate) {
        // A paused movie resumes on the frame it stopped at; only a movie that isn't running
        // starts again.
        if (m_movie->state() == QMovie::Paused)
            m_movie->setPaused(false);
        else if (m_movie->state() == QMovie::NotRunning)
            m_movie->start();
    } else if (m_movie->state() == QMovie::Running) {
        // Pausing rather than stopping keeps the current frame on show.
        m_movie->setPaused(true);
    }
}

void TRxGIFAnimator::setCenter(bool center)
{
    setAlignment(center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
}

int TRxGIFAnimator::FrameCount() const
{
    return m_movie ? m_movie->frameCount() : 0;
}

} // namespace zelbar
