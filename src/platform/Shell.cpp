// Shell: opening documents and links and starting programs.
#include "Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace zelbar::shell {

namespace {

QUrl urlFor(const QString &target)
{
    if (target.startsWith(QLatin1Char('/')) || QFileInfo::exists(target))
        return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    const QUrl url(target, QUrl::StrictMode);
    // A scheme of one letter is a drive letter in a Windows path, never a scheme.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

} // namespace

bool openDocument(const QString &target)
{
    if (target.isEmpty())
        return false;
    return QDesktopServices::openUrl(urlFor(target));
}

bool startProgram(const QString &program, const QStringList &arguments,
                  const QString &workingFolder)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, workingFolder);
}

} // namespace zelbar::shell
