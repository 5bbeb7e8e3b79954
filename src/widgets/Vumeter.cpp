// TVumeter: reading the player's peak levels for the meters.
#include "widgets/Vumeter.h"

#include <algorithm>

namespace zelbar {

namespace {
constexpr int PeakDivisor = 180;
constexpr int FullScale = 32768;
} // namespace

TVumeter::TVumeter(QObject *parent) : QObject(parent) {}

bool TVumeter::Open()
{
    // Open succeeds only when a source is set, and Read checks this flag.
    m_open = static_cast<bool>(m_source);
    return m_open;
}

bool TVumeter::Read()
{
    if (!m_open || !m_source)
        return false;
    const auto [left, right] = m_source();
    bool read = false;
    if (left >= 0) {
        // Peaks are capped at 32768 before the integer division, so results stay within 0..182;
        // 9000 gives 50.
        m_left = std::min(left, FullScale) / PeakDivisor;
        read = true;
    }
    if (right >= 0) {
        m_right = std::min(right, FullScale) / PeakDivisor;
        read = true;
    }
    return read;
}

} // namespace zelbar
