#pragma once
// TRxGIFAnimator: an animated picture. FileName names the animation (a GIF file or a
// Qt resource); Animate runs it and stops it on its current frame. Center places the
// picture in the middle of the control.
#include <QLabel>

class QMovie;

namespace zelbar {

class TRxGIFAnimator : public QLabel {
    Q_OBJECT
public:
    explicit TRxGIFAnimator(QWidget *parent = nullptr);

    QString FileName() const { return m_fileName; }
    // False when the file holds no animation that can be read.
    bool setFileName(const QString &fileName);
    bool Animate() const { return m_animate; }
    void setAnimate(bool animate);
    bool Center() const { return alignment() == Qt::AlignCenter; }
    void setCenter(bool center);

    int FrameCount() const;

private:
    QString m_fileName;
    QMovie *m_movie = nullptr;
    bool m_animate = false;
};

} // namespace zelbar
