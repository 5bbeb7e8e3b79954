#pragma once
// TAS: an animation control that plays silent AVI clips, as the message box shows
// them and as any window may place them. A clip is opened by file name (AVIName) or
// as a resource of the program (OpenAVIResource: the Qt resource ":/AVI/<number>" or
// ":/AVI/<name>"). Clips hold video only, uncompressed (8, 24 or 32 bits a pixel) or
// RLE8-compressed, as animation clips are; a clip with a sound stream or any other
// kind of compression is refused.
//
// With AutoPlay the clip runs from the first frame to the last and again, for as long
// as it is open; with State tacmPlaying it runs from PlayFrom to PlayTo (-1 = the last
// frame), Cycles times (-1 = endlessly), then stops on its last frame shown. Frames
// change on a timer at the clip's own rate. Without Center the control takes the size
// of the clip's frames; with it the frame is centred in the control. With Transparent
// the colour of the first frame's top-left pixel lets the window behind show through.
//
// A clip that cannot be opened is reported in the application's default error box
// ("Could not open AVI <name>\n\nIt must be a silent AVI file/resource.", the "\n"
// shown as written) and the control stays without a clip; nothing is raised.
#include "components/ComponentEvents.h"

#include <QImage>
#include <QList>
#include <QTimer>
#include <QWidget>

namespace zelbar {

enum TAS_State { tacmOpen, tacmClosed, tacmPlaying };

// The frames of a silent AVI clip.
struct AviClip {
    QList<QImage> frames;
    int frameMs = 100; // time per frame
};

// Reads a clip from its bytes; false with a reason when it is no silent AVI clip this
// control can play.
bool readAviClip(const QByteArray &data, AviClip &clip, QString *reason = nullptr);

class TAS : public QWidget {
    Q_OBJECT
public:
    explicit TAS(QWidget *parent = nullptr);
    ~TAS() override;

    QString AVIName() const { return m_aviName; }
    void SetAVIName(const QString &name);
    bool Center() const { return m_center; }
    void SetCenter(bool center);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    bool AutoPlay() const { return m_autoPlay; }
    void SetAutoPlay(bool autoPlay);
    int PlayFrom() const { return m_playFrom; }
    void SetPlayFrom(int frame);
    int PlayTo() const { return m_playTo; }
    void SetPlayTo(int frame);
    int Cycles() const { return m_cycles; }
    void SetCycles(int cycles);
    TAS_State State() const { return m_state; }
    void SetState(TAS_State state);

    // Opens a clip of the program's resources, then plays it as State asks.
    void OpenAVIResource(int id);
    void OpenAVIResource(const QString &name);

    // The open clip: its frames (0 when none is open), the frame shown, whether the
    // frames are running.
    int frameCount() const { return static_cast<int>(m_clip.frames.size()); }
    int currentFrame() const { return m_frame; }
    bool isRunning() const { return m_timer.isActive(); }
    QImage currentImage() const;

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool openClip(const QString &path);
    void closeClip();
    void openAnimation();
    void recreate();
    void play();
    void start(int from, int to, int repeats);
    void step();
    void fitToClip();

    QString m_aviName;
    bool m_center = true;
    bool m_transparent = true;
    bool m_autoPlay = true;
    int m_playFrom = 0;
    int m_playTo = -1;
    int m_cycles = -1;
    TAS_State m_state = tacmClosed;

    AviClip m_clip;
    QImage m_shown;     // the frame shown, with the transparent colour cleared
    int m_frame = 0;
    int m_from = 0;
    int m_to = 0;
    int m_repeatsLeft = 0; // -1 for endless
    QTimer m_timer;
};

} // namespace zelbar
