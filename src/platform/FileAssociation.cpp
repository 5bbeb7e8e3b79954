// RegisterFileType: the registry entries, desktop entry and MIME defaults that make a
// program the opener of a file type.
#include "FileAssociation.h"

#include "AtomicFile.h"
#include "ClassLibError.h"
#include "DataFile.h"
#include "ProgramIcons.h"
#include "Registry.h"
#include "text/LocalText.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace zelbar {

namespace association {

namespace {

struct KnownType {
    const char *ext;
    const char *mime;
    bool declareGlob; // the desktop's database has no glob for the extension
};

// The player's types, as the desktop's shared MIME database names them.
const KnownType knownTypes[] = {
    {"mp3", "audio/mpeg", false},
    {"mp2", "audio/mp2", false},
    {"mp1", "audio/mpeg", true},
    {"m3u", "audio/x-mpegurl", false},
    {"pls", "audio/x-scpls", false},
};

const KnownType *knownType(const QString &ext)
{
    for (const KnownType &t : knownTypes)
        if (ext.compare(QLatin1String(t.ext), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QString slug(const QString &text)
{
    QString out;
    for (const QChar c : text.toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            out += c;
        else if (!out.endsWith(QLatin1Char('-')))
            out += QLatin1Char('-');
    }
    while (out.startsWith(QLatin1Char('-')))
        out.remove(0, 1);
    while (out.endsWith(QLatin1Char('-')))
        out.chop(1);
    return out;
}

// A path that an Exec line can hold: UTF-8 (the desktop entry is UTF-8 text),
// without "%" (launchers built on GLib look the program up under its path as the
// Exec line spells it, the "%" still doubled, find nothing and refuse the entry) and
// without control characters.
bool execSafe(const QString &path)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(toLocalBytes(path));
    if (utf8.hasError() || decoded != path)
        return false;
    for (const QChar c : path)
        if (c == QLatin1Char('%') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

// A path that the desktop entry rules let stand in an Exec line as it is, without
// quotes: none of the characters they reserve. The tools that read only the first
// word of the line (xdg-mime takes it up to the first blank, quote marks and all, and
// passes over an entry whose program it cannot find) name such a program rightly.
bool plainWord(const QString &path)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    for (const QChar c : path)
        if (reserved.contains(c))
            return false;
    return !path.isEmpty();
}

// The program's path as the first word of an Exec line: as it is when it is a plain
// word, else quoted, the four characters that stay special inside quotes escaped
// with a backslash, and "%" doubled, since it starts a field code.
QString execProgram(const QString &program)
{
    if (plainWord(program) && !program.contains(QLatin1Char('%')))
        return program;
    QString out;
    for (const QChar c : program) {
        if (c == QLatin1Char('%'))
            out += QStringLiteral("%%");
        else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + QString(c);
        else
            out += c;
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// A value of a desktop entry key: backslashes and line breaks escaped.
QString desktopValue(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QStringList lines(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.remove(QLatin1Char('\r'));
    QStringList result = text.split(QLatin1Char('\n'));
    while (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

QByteArray joined(const QStringList &lines)
{
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

// The file as it stands; a file that is there but cannot be read is refused, since
// writing it anew would lose what it holds.
QByteArray currentContent(const QString &path)
{
    const DataFileContent content = readDataFile(path, ProfileFileLimit);
    if (content.status == DataFileStatus::Missing)
        return QByteArray();
    if (content.status != DataFileStatus::Read)
        throw ClassLibError::writeFailed(path);
    return content.bytes;
}

// Writes the file when its content differs; true when it was written.
bool writeIfChanged(const QString &path, const QByteArray &bytes)
{
    if (currentContent(path) == bytes && QFileInfo::exists(path))
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !replaceFileContent(path, bytes, nullptr, 0644))
        throw ClassLibError::writeFailed(path);
    return true;
}

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString configHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// The pictures of a built-in icon in the user's icon theme, one file per size. The
// theme's folder is touched when a picture is new, so that an icon cache made of the
// folder before is known to be stale.
void installIcon(const QString &name)
{
    const QString theme = dataHome() + QStringLiteral("/icons/hicolor");
    bool changed = false;
    for (int size : programIconSizes(name)) {
        QFile picture(programIconFile(name, size));
        if (!picture.open(QIODevice::ReadOnly))
            continue;
        changed |= writeIfChanged(theme + QStringLiteral("/%1x%1/apps/").arg(size) + name + QStringLiteral(".png"),
                                  picture.readAll());
    }
    if (changed)
        ::utime(QFile::encodeName(theme).constData(), nullptr);
}

// The launcher that stands for a program whose path cannot stand in an Exec line:
// one per program name, in a folder of our own under the user's data folder.
QString launcherPath(const QString &program)
{
    return dataHome() + QStringLiteral("/Zelbar/launchers/") + DesktopFileName(program).chopped(8);
}

// A shell script that starts the program, its path's own bytes in single quotes
// (inside which the shell takes every byte literally; a quote of the path is closed,
// given escaped and opened again), with the arguments it was given.
QByteArray launcherScript(const QString &program)
{
    QByteArray quoted = toLocalBytes(program);
    quoted.replace('\'', "'\\''");
    return "#!/bin/sh\n"
           "# Starts the program that this file type opens with, from its own folder,\n"
           "# whose name cannot stand in the desktop entry as it is.\n"
           "exec '" + quoted + "' \"$@\"\n";
}

// The program that the desktop entry starts: the program itself when its path can
// stand in an Exec line as a plain word, else its launcher, written (or kept) now. A
// launcher that is no longer needed is removed.
QString execTarget(const QString &program)
{
    const QString launcher = launcherPath(program);
    if (execSafe(program) && plainWord(program)) {
        if (QFileInfo::exists(launcher) && !QFile::remove(launcher))
            throw ClassLibError::writeFailed(launcher);
        return program;
    }
    if (!execSafe(launcher))
        throw ClassLibError(QStringLiteral("Cannot make the file types open with %1: neither its folder nor "
                                           "the folder %2 can be named in a desktop entry (a name with a \"%\", "
                                           "a control character or bytes that are not UTF-8)")
                                .arg(QFileInfo(program).fileName(), QFileInfo(launcher).absolutePath()));
    writeIfChanged(launcher, launcherScript(program));
    if (::chmod(toLocalBytes(launcher).constData(), 0755) != 0)
        throw ClassLibError::writeFailed(launcher);
    return launcher;
}

void mirrorDesktopEntry(const OpenCommand &command, const QString &mime)
{
    const QString &program = command.program;
    const QString path = dataHome() + QStringLiteral("/applications/") + DesktopFileName(program);
    QStringList types;
    for (const QString &line : lines(currentContent(path)))
        if (line.startsWith(QLatin1String("MimeType=")))
            types = line.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!types.contains(mime))
        types.append(mime);
    QStringList entry = {
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=") + desktopValue(QFileInfo(program).fileName()),
        QStringLiteral("Exec=") + desktopValue(DesktopExec(execTarget(program), command.severalFiles)),
    };
    const QString icon = IconName(program);
    if (!icon.isEmpty()) {
        installIcon(icon);
        entry.append(QStringLiteral("Icon=") + icon);
    }
    entry += {
        QStringLiteral("MimeType=") + types.join(QLatin1Char(';')) + QLatin1Char(';'),
        QStringLiteral("NoDisplay=true"),
        QStringLiteral("Terminal=false"),
    };
    writeIfChanged(path, joined(entry));
}

// Sets key=value in a section of mimeapps.list, keeping every other line.
void setListKey(QStringList &lines, const QString &section, const QString &key,
                const std::function<QString(const QString &)> &value)
{
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    qsizetype start = lines.indexOf(header);
    if (start < 0) {
        lines.append(header);
        lines.append(key + QLatin1Char('=') + value(QString()));
        return;
    }
    qsizetype end = start + 1;
    while (end < lines.size() && !lines[end].startsWith(QLatin1Char('[')))
        ++end;
    for (qsizetype i = start + 1; i < end; ++i) {
        const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
        if (eq > 0 && lines[i].left(eq).trimmed() == key) {
            lines[i] = key + QLatin1Char('=') + value(lines[i].mid(eq + 1).trimmed());
            return;
        }
    }
    qsizetype at = end;
    while (at > start + 1 && lines[at - 1].trimmed().isEmpty())
        --at;
    lines.insert(at, key + QLatin1Char('=') + value(QString()));
}

void mirrorDefaultApplication(const QString &program, const QString &mime)
{
    const QString path = configHome() + QStringLiteral("/mimeapps.list");
    const QString desktop = DesktopFileName(program);
    QStringList list = lines(currentContent(path));
    setListKey(list, QStringLiteral("Default Applications"), mime,
               [&](const QString &) { return desktop + QLatin1Char(';'); });
    setListKey(list, QStringLiteral("Added Associations"), mime, [&](const QString &old) {
        QStringList apps = old.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        apps.removeAll(desktop);
        apps.prepend(desktop);
        return apps.join(QLatin1Char(';')) + QLatin1Char(';');
    });
    writeIfChanged(path, joined(list));
}

// The extension's MIME type: its glob, for a type of our own its comment, and the
// icon its files show (when none is given, the one named before).
void mirrorMimeType(const QString &ext, const QString &mime, const QString &description, bool own,
                    const QString &icon)
{
    const QString packages = dataHome() + QStringLiteral("/mime/packages/");
    const QString path = packages + QStringLiteral("zelbar-") + slug(ext) + QStringLiteral(".xml");
    QStringList xml = {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"),
        QStringLiteral("  <mime-type type=\"%1\">").arg(xmlEscaped(mime)),
    };
    if (own)
        xml.append(QStringLiteral("    <comment>%1</comment>").arg(xmlEscaped(description)));
    xml.append(QStringLiteral("    <glob pattern=\"*.%1\"/>").arg(xmlEscaped(ext.toLower())));
    if (!icon.isEmpty()) {
        xml.append(QStringLiteral("    <icon name=\"%1\"/>").arg(xmlEscaped(icon)));
    } else {
        // No icon given: the one named before stays, as the registry's does.
        for (const QString &line : lines(currentContent(path)))
            if (line.trimmed().startsWith(QLatin1String("<icon ")))
                xml.append(line);
    }
    xml.append(QStringLiteral("  </mime-type>"));
    xml.append(QStringLiteral("</mime-info>"));
    if (!writeIfChanged(path, joined(xml)))
        return;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (tool.isEmpty())
        return;
    QProcess update;
    update.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    update.setStandardOutputFile(QProcess::nullDevice());
    update.start(tool, {dataHome() + QStringLiteral("/mime")});
    if (!update.waitForFinished(30000))
        update.kill();
}

} // namespace

QString MimeTypeFor(const QString &ext, const QString &typeName)
{
    if (const KnownType *known = knownType(ext))
        return QString::fromLatin1(known->mime);
    const QString name = slug(typeName);
    return QStringLiteral("application/x-") + (name.isEmpty() ? slug(ext) : name);
}

QString DesktopExec(const QString &program, bool severalFiles)
{
    return execProgram(program) + (severalFiles ? QStringLiteral(" %F") : QStringLiteral(" %f"));
}

QString DesktopFileName(const QString &program)
{
    const QString name = slug(QFileInfo(program).fileName());
    return (name.isEmpty() ? QStringLiteral("zelbar") : name) + QStringLiteral(".desktop");
}

QString IconName(const QString &icon)
{
    // Only a trailing ",<digits>" is an index: a comma may stand in the path itself.
    QString program = icon;
    int index = 0;
    const qsizetype comma = icon.lastIndexOf(QLatin1Char(','));
    if (comma > 0) {
        bool number = false;
        const int n = icon.mid(comma + 1).toInt(&number);
        if (number && n >= 0 && !icon.mid(comma + 1).startsWith(QLatin1Char('+'))) {
            program = icon.left(comma);
            index = n;
        }
    }
    QString name = slug(QFileInfo(program).fileName());
    if (index > 0)
        name += QLatin1Char('-') + QString::number(index);
    return programIconSizes(name).isEmpty() ? QString() : name;
}

} // namespace association

QString OpenCommand::registryValue() const
{
    return QLatin1Char('"') + program + QStringLiteral("\" \"%1\"");
}

void RegisterFileType(QString ext, QString typeName, const QString &description,
                      const QString &icon, const OpenCommand &command)
{
    ext.remove(QLatin1Char('.'));
    if (ext.isEmpty() || command.program.isEmpty())
        return;
    const QString bare = ext;
    ext.prepend(QLatin1Char('.'));
    Registry registry;
    registry.Root = RootKey::ClassesRoot;
    if (typeName.isEmpty())
        typeName = bare + QStringLiteral("_auto_file");
    const auto setDefault = [&registry](const QString &key, const QString &value) {
        if (!registry.OpenKey(QLatin1Char('\\') + key, true)) {
            registry.CloseKey();
            throw ClassLibError(QStringLiteral("Failed to create key %1").arg(key));
        }
        try {
            registry.WriteString(QString(), value);
        } catch (...) {
            registry.CloseKey();
            throw;
        }
        registry.CloseKey();
    };
    setDefault(ext, typeName);
    setDefault(typeName, description);
    if (!icon.isEmpty())
        setDefault(typeName + QStringLiteral("\\DefaultIcon"), icon);
    setDefault(typeName + QStringLiteral("\\shell\\open\\command"), command.registryValue());

    const QString mime = association::MimeTypeFor(bare, typeName);
    const association::KnownType *known = association::knownType(bare);
    const QString iconName = icon.isEmpty() ? QString() : association::IconName(icon);
    if (!iconName.isEmpty())
        association::installIcon(iconName);
    if (!known || known->declareGlob || !iconName.isEmpty())
        association::mirrorMimeType(bare, mime, description, !known, iconName);
    association::mirrorDesktopEntry(command, mime);
    association::mirrorDefaultApplication(command.program, mime);
}

} // namespace zelbar
