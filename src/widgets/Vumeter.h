#pragma once
// TVumeter: the output's peak meter. It reads the peak levels of what the player last
// sent to the sound device from a source that the owner gives (the engine's peaks
// reader); it depends on nothing else.
//
// The source returns the absolute peak sample of the left and of the right channel
// since the last read (0 to 32768); a negative value means that channel has no
// reading (a one-channel output has no right channel). Read gives each peak divided
// by 180 (0 to 182); a channel without a reading, a closed meter or a source that is
// not set keeps the last peak, so a gauge fed from it goes on by its own rule.
#include <QObject>
#include <functional>
#include <utility>

namespace zelbar {

class TVumeter : public QObject {
    Q_OBJECT
public:
    using PeakSource = std::function<std::pair<int, int>()>;

    explicit TVumeter(QObject *parent = nullptr);

    void setSource(PeakSource source) { m_source = std::move(source); }

    // Opens the meter on the output; Close stops the reading.
    bool Open();
    void Close() { m_open = false; }
    bool Active() const { return m_open; }

    // Reads the peaks from the source; false when nothing could be read.
    bool Read();
    int LeftPeak() const { return m_left; }
    int RightPeak() const { return m_right; }

private:
    PeakSource m_source;
    bool m_open = false;
    int m_left = 0;
    int m_right = 0;
};

} // namespace zelbar
