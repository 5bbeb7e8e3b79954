#pragma once
// Shell: the system's "open this" and "start that program". A document or link opens
// in the desktop's application for it; a program starts detached, with its
// arguments handed over one by one and never read by a shell, so no name or
// argument can turn into another command.
#include <QString>
#include <QStringList>

namespace zelbar::shell {

// Opens a URL with a scheme ("http://...", "mailto:...") or a local file or folder
// (absolute, or relative to the current folder). False when nothing could open it.
bool openDocument(const QString &target);

// Starts the program file with these arguments and does not wait for it. An empty
// working folder keeps the current one. False when it could not be started.
bool startProgram(const QString &program, const QStringList &arguments = {},
                  const QString &workingFolder = {});

} // namespace zelbar::shell
