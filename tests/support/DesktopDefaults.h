#pragma once
// The desktop's choice of the application for a MIME type, for the tests of the file
// associations: another player installed beside ours as a distribution installs one,
// and the answers of the desktop's own tools (xdg-mime, which the shell scripts and
// xdg-open ask, and gio, which the file managers built on GLib ask).
#include "support/EndWithTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>

namespace testsupport {

// Installs another player in FOLDER as a system folder: its desktop entry
// (otherplayer.desktop, a program that exists everywhere) claims the MIME types, the
// desktop database's cache lists it for them, and the system's defaults list names
// it. Returns false when a file cannot be written.
inline bool installOtherPlayer(const QString &folder, const QStringList &mimes)
{
    const QString applications = folder + QStringLiteral("/share/applications");
    if (!QDir().mkpath(applications) || !QDir().mkpath(folder + QStringLiteral("/xdg")))
        return false;
    const QString types = mimes.join(QLatin1Char(';')) + QLatin1Char(';');
    QByteArray cache = "[MIME Cache]\n";
    QByteArray defaults = "[Default Applications]\n";
    for (const QString &mime : mimes) {
        cache += mime.toUtf8() + "=otherplayer.desktop;\n";
        defaults += mime.toUtf8() + "=otherplayer.desktop;\n";
    }
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    return write(applications + QStringLiteral("/otherplayer.desktop"),
                 "[Desktop Entry]\nType=Application\nName=Other Player\nExec=true %U\nMimeType=" + types.toUtf8() +
                     "\n") &&
           write(applications + QStringLiteral("/mimeinfo.cache"), cache) &&
           write(folder + QStringLiteral("/xdg/mimeapps.list"), defaults);
}

// The environment with the other player's folder of installOtherPlayer first among
// the system folders, before the machine's own, whose players stand beside it too.
inline QProcessEnvironment besideOtherPlayer(QProcessEnvironment env, const QString &folder)
{
    const QString data = env.value(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/local/share:/usr/share"));
    const QString config = env.value(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral("/etc/xdg"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), folder + QStringLiteral("/share:") + data);
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), folder + QStringLiteral("/xdg:") + config);
    // No desktop of its own: the lists every desktop reads decide.
    env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    env.remove(QStringLiteral("DESKTOP_SESSION"));
    return env;
}

// The desktop entry that a tool names as the default for the MIME type ("" for none);
// nothing when the tool is not installed. The tools are "xdg-mime" and "gio".
inline std::optional<QString> desktopDefault(const QString &tool, const QString &mime,
                                             const QProcessEnvironment &env)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return std::nullopt;
    QProcess p;
    p.setProcessEnvironment(env);
    endWithTest(p);
    if (tool == QLatin1String("gio"))
        p.start(program, {QStringLiteral("mime"), mime});
    else
        p.start(program, {QStringLiteral("query"), QStringLiteral("default"), mime});
    if (!p.waitForFinished(30000))
        return QStringLiteral("<no answer>");
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (tool != QLatin1String("gio"))
        return out.trimmed();
    // "Default application for “audio/mpeg”: zelbar.desktop", or "No default ...".
    for (const QString &line : out.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Default application for ")))
            return line.section(QStringLiteral(": "), -1).trimmed();
    return QString();
}

} // namespace testsupport
