// The texts of the engine's error codes.
#include "engine/EngineErrors.h"

#include "engine/XaudioPlayer.h"

namespace zelbar::engine {

// Turns an engine error code into the English text shown for it, by a switch with one fixed
// message per known code; the function keeps no state, so it can be called from any thread.
QString errorText(int code)
{
    switch (code) {
    // Even the no-error code gets a text, so a caller can format any code it is given without
    // first checking for success.
    case TXaudioPlayer::ErrorNone:
        return QStringLiteral("No error");
    case TXaudioPlayer::ErrorInternal:
        return QStringLiteral("Internal engine error");
    case TXaudioPlayer::ErrorFileNotFound:
        return QStringLiteral("File not found");
    case TXaudioPlayer::ErrorFileUnreadable:
        return QStringLiteral("The file cannot be read");
    case TXaudioPlayer::ErrorNotMpegStream:
        return QStringLiteral("Not an MPEG audio stream");
    case TXaudioPlayer::ErrorNoInput:
        return QStringLiteral("No input is open");
    case TXaudioPlayer::ErrorOutputOpen:
        return QStringLiteral("The audio output cannot be opened");
    case TXaudioPlayer::ErrorOutputWrite:
        return QStringLiteral("Writing to the audio output failed");
    case TXaudioPlayer::ErrorUnknownOutput:
        return QStringLiteral("Unknown output name");
    case TXaudioPlayer::ErrorUnknownModule:
        return QStringLiteral("Unknown output module");
    case TXaudioPlayer::ErrorUnknownEnvironment:
        return QStringLiteral("Unknown environment setting");
    case TXaudioPlayer::ErrorInvalidArgument:
        return QStringLiteral("Invalid argument");
    case TXaudioPlayer::ErrorNotSeekable:
        return QStringLiteral("This input cannot seek");
    // The schemes named in this text are written out by hand and must be kept in step with the
    // schemes a stream can actually be opened with.
    case TXaudioPlayer::ErrorUnsupportedProtocol:
        return QStringLiteral("Unsupported protocol (http, https, ftp and udp are supported)");
    case TXaudioPlayer::ErrorBadAddress:
        return QStringLiteral("Invalid stream address");
    case TXaudioPlayer::ErrorHostNotFound:
        return QStringLiteral("Host not found");
    case TXaudioPlayer::ErrorConnectionRefused:
        return QStringLiteral("Connection refused");
    case TXaudioPlayer::ErrorConnectTimeout:
        return QStringLiteral("The connection timed out");
    // This differs from the connect timeout above: the text is for a stream whose data stopped
    // arriving in time, not for a connection that never opened.
    case TXaudioPlayer::ErrorStreamStalled:
        return QStringLiteral("The stream stalled: no data arrived in time");
    case TXaudioPlayer::ErrorServerRefused:
        return QStringLiteral("The server refused the request");
    case TXaudioPlayer::ErrorTooManyRedirects:
        return QStringLiteral("Too many redirects");
    case TXaudioPlayer::ErrorNetwork:
        return QStringLiteral("Network error");
    case TXaudioPlayer::ErrorEngineEnded:
        return QStringLiteral("The engine has ended");
    // Every code not listed falls through to a generic text that carries the number, so code 999
    // reads "Unknown engine error 999" and no code ever returns an empty string.
    default:
        return QStringLiteral("Unknown engine error %1").arg(code);
    }
}

} // namespace zelbar::engine
