// Registry: the per-user store of keys and values that stands in for the Windows
// registry.
#include "Registry.h"

#include "AtomicFile.h"
#include "ClassLibError.h"
#include "DataFile.h"
#include "IniText.h"
#include "ProgramFolder.h"
#include "platform/text/LocalText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Store format. Each key is a section named by its root and path
// ("HKEY_LOCAL_MACHINE\SOFTWARE\Zelbar"); each value is a line
//     <name>=dword:<eight hexadecimal digits>   (32-bit value, as the registry's DWORD)
//     <name>=sz:<text>                           (text)
// The default value of a key has the name "@". In names and texts "%" and control
// characters are written as "%XX" (two hexadecimal digits), and so are blanks at
// either end, which the profile rules would otherwise trim; in names also "=", and a
// leading "[", ";" or "@". A missing parent key exists as soon as a key below it does.
//
// Concurrency: a lock file beside the store ("<store>.lock", never replaced) is
// flock()ed shared for every read and exclusive for every write. A write re-reads
// the store under its lock, changes it and replaces the file by a rename, so two
// processes writing at once each keep their value and a reader never sees half a
// file.

namespace zelbar {

namespace {

QString rootName(RootKey root)
{
    switch (root) {
    case RootKey::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RootKey::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case RootKey::LocalMachine:
        break;
    }
    return QStringLiteral("HKEY_LOCAL_MACHINE");
}


bool isUnder(const QString &section, const QString &parent)
{
    return section.size() > parent.size() && section[parent.size()] == QLatin1Char('\\') &&
           QStringView(section).left(parent.size()).compare(parent, Qt::CaseInsensitive) == 0;
}

QString percent(QChar c)
{
    return QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
}

QString escaped(const QString &text, bool isName)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool atEdge = i == 0 || i == text.size() - 1;
        bool escape = c == QLatin1Char('%') || c.unicode() < 0x20 || c.unicode() == 0x7F ||
                      (atEdge && ini::isBlank(c));
        if (isName)
            escape = escape || c == QLatin1Char('=') ||
                     (i == 0 && (c == QLatin1Char('[') || c == QLatin1Char(';') ||
                                 c == QLatin1Char('@')));
        if (escape)
            out += percent(c);
        else
            out += c;
    }
    return out;
}

// The key path as its section names it: empty parts dropped, and each part escaped
// as a value text is, so that blanks at its ends and line breaks, which a section
// line cannot hold, survive.
QString normalizedPath(const QString &key)
{
    QStringList parts = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (QString &part : parts)
        part = escaped(part, false);
    return parts.join(QLatin1Char('\\'));
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

QString unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%') && i + 2 < text.size()) {
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += QChar(char16_t(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

QString encodedName(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("@") : escaped(name, true);
}

QString decodedName(QStringView name)
{
    return name == QLatin1String("@") ? QString() : unescaped(name);
}

const QLatin1String StringPrefix("sz:");
const QLatin1String DwordPrefix("dword:");

std::optional<int> dwordOf(QStringView value)
{
    if (!value.startsWith(DwordPrefix))
        return std::nullopt;
    const QStringView digits = value.mid(DwordPrefix.size());
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t pattern = 0;
    for (QChar c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        pattern = (pattern << 4) | static_cast<std::uint32_t>(d);
    }
    return static_cast<int>(pattern);
}

// Holds an flock() on the store's lock file for its life.
class StoreLock {
public:
    StoreLock(const QString &store, bool exclusive, int waitMs = Registry::DefaultLockWaitMs)
    {
        const QByteArray path = toLocalBytes(store + QStringLiteral(".lock"));
        // Never waits in the open: a named pipe put where the lock file belongs would
        // block a plain open for reading until a writer came.
        m_fd = exclusive ? ::open(path.constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600)
                         : ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0)
            return;
        QElapsedTimer waited;
        waited.start();
        const int operation = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
        while (::flock(m_fd, operation) != 0) {
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK || waited.elapsed() > waitMs) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
            ::usleep(2000);
        }
        m_locked = true;
    }
    ~StoreLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing the only descriptor releases the lock
    }
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;

    bool locked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

struct Store {
    ini::Lines lines;
    ini::Index index;
    QByteArray bytes; // the store's file as it was read
    bool byteOrderMark = false;
    bool exists = false;
    // Why a store that is there could not be read (not a regular file, no permission,
    // larger than RegistryStoreLimit); empty when it was read or is missing.
    QString error;
    bool readable() const { return error.isEmpty(); }
};

Store load(const QString &path)
{
    Store store;
    const DataFileContent content = readDataFile(path, RegistryStoreLimit);
    if (content.status == DataFileStatus::Read) {
        ini::readLines(content.bytes, store.lines, store.index, &store.byteOrderMark);
        store.bytes = content.bytes;
        store.exists = true;
    } else {
        store.error = content.error;
    }
    return store;
}

// Reads the store under a shared lock; an unreadable store reads as empty.
Store readStore(const QString &path)
{
    StoreLock lock(path, false);
    return load(path);
}

// Changes the store under the exclusive lock. `edit` returns whether it changed
// anything (it may also take whether the store begins with a byte order mark); false
// is returned when the change could not be stored.
template <typename Edit>
bool changeStore(const QString &path, Edit edit, int lockWaitMs = Registry::DefaultLockWaitMs)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    StoreLock lock(path, true, lockWaitMs);
    if (!lock.locked())
        return false;
    Store store = load(path);
    if (!store.readable())
        return false; // never replace a store that is there but cannot be read
    bool changed = false;
    if constexpr (std::is_invocable_v<Edit, ini::Lines &, ini::Index &, bool>)
        changed = edit(store.lines, store.index, store.byteOrderMark);
    else
        changed = edit(store.lines, store.index);
    if (!changed)
        return true;
    const QByteArray bytes = ini::joinLines(store.lines, store.byteOrderMark);
    // A change to what the store already holds (the hand-over value emptied again)
    // leaves the file alone.
    if (store.exists && bytes == store.bytes)
        return true;
    // A store larger than its readers take would read as empty from then on: the
    // change is refused instead.
    if (bytes.size() > RegistryStoreLimit)
        return false;
    // The store holds what the user handed over between players: the user's alone.
    return replaceFileContent(path, bytes, nullptr, 0600);
}

bool keyExistsIn(const ini::Lines &lines, const ini::Index &index, const QString &section)
{
    if (ini::findSection(lines, index, section) >= 0)
        return true;
    for (const QString &name : ini::sectionNames(lines, index))
        if (isUnder(name, section))
            return true;
    return false;
}

} // namespace

Registry::Registry() : m_store(defaultStorePath()) {}

Registry::Registry(const QString &storePath) : m_store(storePath) {}

QString Registry::defaultStorePath()
{
    const QString home = zelbarHome();
    if (!home.isEmpty())
        return QDir(home).filePath(QStringLiteral("registry.ini"));
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Zelbar/registry.ini");
}

QString Registry::StoreError() const
{
    const Store store = readStore(m_store);
    if (store.readable())
        return QString();
    return QStringLiteral("The registry store %1 cannot be used (%2); it is left as it is.")
        .arg(m_store, store.error);
}

QString Registry::sectionFor(const QString &key) const
{
    const bool absolute = key.startsWith(QLatin1Char('\\')) || m_current.isEmpty();
    const QString base = absolute ? rootName(Root) : m_current;
    const QString path = normalizedPath(key);
    return path.isEmpty() ? base : base + QLatin1Char('\\') + path;
}

QString Registry::valueSection() const
{
    return m_current.isEmpty() ? rootName(Root) : m_current;
}

bool Registry::OpenKey(const QString &key, bool canCreate)
{
    const QString section = sectionFor(key);
    const Store store = readStore(m_store);
    if (!keyExistsIn(store.lines, store.index, section)) {
        if (!canCreate)
            return false;
        const bool stored = changeStore(m_store, [&](ini::Lines &lines, ini::Index &index) {
            if (keyExistsIn(lines, index, section))
                return false;
            return ini::addSection(lines, index, section);
        });
        if (!stored)
            return false;
    }
    m_current = section;
    return true;
}

void Registry::CloseKey()
{
    m_current.clear();
}

bool Registry::KeyExists(const QString &key) const
{
    const Store store = readStore(m_store);
    return keyExistsIn(store.lines, store.index, sectionFor(key));
}

bool Registry::DeleteKey(const QString &key)
{
    const QString section = sectionFor(key);
    bool removed = false;
    const bool stored = changeStore(m_store, [&](ini::Lines &lines, ini::Index &index) {
        for (const QString &name : ini::sectionNames(lines, index))
            if (isUnder(name, section))
                removed = ini::removeSection(lines, index, name) || removed;
        removed = ini::removeSection(lines, index, section) || removed;
        return removed;
    });
    return stored && removed;
}

namespace {
std::optional<QString> rawValue(const QString &store, const QString &section, const QString &name)
{
    const Store s = readStore(store);
    const qsizetype line = ini::findKey(s.lines, s.index, section, encodedName(name));
    if (line < 0)
        return std::nullopt;
    return ini::valueOf(s.lines, s.index, line).toString();
}
} // namespace

bool Registry::ValueExists(const QString &name) const
{
    return rawValue(m_store, valueSection(), name).has_value();
}

QString Registry::ReadString(const QString &name, const QString &def) const
{
    const std::optional<QString> raw = rawValue(m_store, valueSection(), name);
    if (!raw || !raw->startsWith(StringPrefix))
        return def;
    return textOf(*raw);
}

QString Registry::textOf(const QString &raw)
{
    if (!raw.startsWith(StringPrefix))
        return QString();
    return unescaped(QStringView(raw).mid(StringPrefix.size()));
}

int Registry::ReadInteger(const QString &name, int def) const
{
    const std::optional<QString> raw = rawValue(m_store, valueSection(), name);
    if (!raw)
        return def;
    return dwordOf(*raw).value_or(def);
}

bool Registry::ReadBool(const QString &name, bool def) const
{
    return ReadInteger(name, def ? 1 : 0) != 0;
}

void Registry::writeValue(const QString &name, const QString &data)
{
    const QString section = valueSection();
    const bool stored = changeStore(m_store, [&](ini::Lines &lines, ini::Index &index) {
        ini::setValue(lines, index, section, encodedName(name), data);
        return true;
    });
    if (!stored)
        throw ClassLibError::registrySetFailed(name);
}

void Registry::WriteString(const QString &name, const QString &value)
{
    writeValue(name, StringPrefix + escaped(value, false));
}

QString Registry::ChangeString(const QString &name,
                               const std::function<QString(const QString &)> &change, int lockWaitMs)
{
    return ChangeStringWithin(
        name, [&change](const QString &before, qint64) { return change(before); }, lockWaitMs);
}

QString Registry::ChangeStringWithin(const QString &name,
                                     const std::function<QString(const QString &, qint64)> &change,
                                     int lockWaitMs)
{
    const QString section = valueSection();
    QString before;
    const bool stored = changeStore(
        m_store,
        [&](ini::Lines &lines, ini::Index &index, bool byteOrderMark) {
            const QString key = encodedName(name);
            const qsizetype line = ini::findKey(lines, index, section, key);
            if (line >= 0)
                before = textOf(ini::valueOf(lines, index, line).toString());
            // The room is what the store takes beside everything else it holds.
            ini::Lines emptied = lines;
            ini::Index emptiedIndex = index;
            ini::setValue(emptied, emptiedIndex, section, key, StringPrefix);
            const qint64 room = RegistryStoreLimit - ini::joinLines(emptied, byteOrderMark).size();
            const QString after = change(before, qMax<qint64>(room, 0));
            if (after == before)
                return false;
            ini::setValue(lines, index, section, key, StringPrefix + escaped(after, false));
            return true;
        },
        lockWaitMs);
    if (!stored)
        throw ClassLibError::registrySetFailed(name);
    return before;
}

qint64 Registry::StoredTextSize(const QString &text)
{
    return escaped(text, false).toUtf8().size();
}

void Registry::WriteInteger(const QString &name, int value)
{
    writeValue(name, DwordPrefix + QStringLiteral("%1").arg(static_cast<std::uint32_t>(value), 8,
                                                             16, QLatin1Char('0')));
}

void Registry::WriteBool(const QString &name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

bool Registry::DeleteValue(const QString &name)
{
    const QString section = valueSection();
    bool removed = false;
    const bool stored = changeStore(m_store, [&](ini::Lines &lines, ini::Index &index) {
        removed = ini::removeKey(lines, index, section, encodedName(name));
        return removed;
    });
    return stored && removed;
}

QStringList Registry::GetValueNames() const
{
    const Store s = readStore(m_store);
    QStringList names;
    for (const QString &name : ini::keyNames(s.lines, s.index, valueSection()))
        names.append(decodedName(name));
    return names;
}

} // namespace zelbar
