#pragma once
// ClassLibError: the input, output and conversion failures that the windows' code
// raises, with the class library's own message texts. A handler that raises one is
// ended; the application's default error box (ZelbarApplication) shows the message
// and the program goes on.
#include <QString>
#include <stdexcept>

namespace zelbar {

class ClassLibError : public std::runtime_error {
public:
    explicit ClassLibError(const QString &message);
    QString message() const { return m_message; }

    // "Unable to write to <path>"
    static ClassLibError writeFailed(const QString &path);
    // "Cannot open file \"<path>\". <reason>"
    static ClassLibError openFailed(const QString &path, const QString &reason);
    // "'<text>' is not a valid integer value"
    static ClassLibError invalidInteger(const QString &text);
    // "'<text>' is not a valid date and time" and the like for time values
    static ClassLibError invalidTime(const QString &text);
    // "Bitmap image is not valid"
    static ClassLibError invalidBitmap();
    // "Failed to set data for '<name>'": a registry value that could not be stored
    static ClassLibError registrySetFailed(const QString &valueName);

private:
    QString m_message;
};

} // namespace zelbar
