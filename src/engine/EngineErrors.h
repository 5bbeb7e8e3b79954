#pragma once
// Texts of the engine's error codes (TXaudioPlayer::Error).
#include <QString>

namespace zelbar::engine {

QString errorText(int code);

} // namespace zelbar::engine
