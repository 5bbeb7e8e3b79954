// RegisterFileType: the registry entries, desktop entry and MIME defaults that make a
// program the opener of a file type.
#include "FileAssociation.h"

#include "AtomicFile.h"
#include "ClassLibError.h"
#include "DataFile.h"
#include "Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <functional>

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

// One argument of an Exec line: quoted when it holds anything but plain characters,
// the four characters that stay special inside quotes escaped with a backslash, and
// "%" doubled, since it starts a field code.
QString execArgument(const QString &arg)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = arg.isEmpty();
    for (const QChar c : arg)
        quote = quote || reserved.contains(c);
    QString out;
    for (const QChar c : arg) {
        if (c == QLatin1Char('%'))
            out += QStringLiteral("%%");
        else if (quote && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                           c == QLatin1Char('\\')))
            out += QLatin1Char('\\') + QString(c);
        else
            out += c;
    }
    return quote ? QLatin1Char('"') + out + QLatin1Char('"') : out;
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

QString programOf(const QString &command)
{
    const QStringList words = SplitCommand(command);
    return words.isEmpty() ? QString() : words.first();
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

void mirrorDesktopEntry(const QString &command, const QString &mime)
{
    const QString path = dataHome() + QStringLiteral("/applications/") + DesktopFileName(command);
    QStringList types;
    for (const QString &line : lines(currentContent(path)))
        if (line.startsWith(QLatin1String("MimeType=")))
            types = line.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!types.contains(mime))
        types.append(mime);
    const QString program = QFileInfo(programOf(command)).fileName();
    const QStringList entry = {
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=") + desktopValue(program),
        QStringLiteral("Exec=") + desktopValue(DesktopExec(command)),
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

void mirrorDefaultApplication(const QString &command, const QString &mime)
{
    const QString path = configHome() + QStringLiteral("/mimeapps.list");
    const QString desktop = DesktopFileName(command);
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

void mirrorMimeType(const QString &ext, const QString &mime, const QString &description, bool own)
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

QStringList SplitCommand(const QString &command)
{
    QStringList words;
    QString word;
    bool inQuotes = false, inWord = false;
    for (const QChar c : command) {
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            inWord = true;
        } else if ((c == QLatin1Char(' ') || c == QLatin1Char('\t')) && !inQuotes) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

QString DesktopExec(const QString &command)
{
    QStringList args;
    for (const QString &word : SplitCommand(command))
        args.append(word == QLatin1String("%1") ? QStringLiteral("%f") : execArgument(word));
    return args.join(QLatin1Char(' '));
}

QString DesktopFileName(const QString &command)
{
    const QString name = slug(QFileInfo(programOf(command)).fileName());
    return (name.isEmpty() ? QStringLiteral("zelbar") : name) + QStringLiteral(".desktop");
}

} // namespace association

void RegisterFileType(QString ext, QString typeName, const QString &description,
                      const QString &icon, const QString &command)
{
    ext.remove(QLatin1Char('.'));
    if (ext.isEmpty() || command.isEmpty())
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
    setDefault(typeName + QStringLiteral("\\shell\\open\\command"), command);

    const QString mime = association::MimeTypeFor(bare, typeName);
    const association::KnownType *known = association::knownType(bare);
    if (!known || known->declareGlob)
        association::mirrorMimeType(bare, mime, description, !known);
    association::mirrorDesktopEntry(command, mime);
    association::mirrorDefaultApplication(command, mime);
}

} // namespace zelbar
