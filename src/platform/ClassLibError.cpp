// ClassLibError: the texts and kinds of input, output and conversion failures.
#include "ClassLibError.h"

namespace zelbar {

// The text is kept twice: as the std::runtime_error text, converted with toStdString, which what()
// returns, and as the QString that message() returns. A handler catching a ClassLibError, as
// ZelbarApplication::notify does first, shows the QString rather than a byte conversion.
ClassLibError::ClassLibError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

ClassLibError ClassLibError::writeFailed(const QString &path)
{
    return ClassLibError(QStringLiteral("Unable to write to %1").arg(path));
}

ClassLibError ClassLibError::openFailed(const QString &path, const QString &reason)
{
    // The reason follows the quoted path after a full stop and a space, so an empty reason leaves
    // the text ending in that space.
    return ClassLibError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
}

ClassLibError ClassLibError::invalidInteger(const QString &text)
{
    return ClassLibError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

ClassLibError ClassLibError::invalidTime(const QString &text)
{
    return ClassLibError(QStringLiteral("'%1' is not a valid date and time").arg(text));
}

ClassLibError ClassLibError::invalidBitmap()
{
    return ClassLibError(QStringLiteral("Bitmap image is not valid"));
}

ClassLibError ClassLibError::registrySetFailed(const QString &valueName)
{
    return ClassLibError(QStringLiteral("Failed to set data for '%1'").arg(valueName));
}

} // namespace zelbar
