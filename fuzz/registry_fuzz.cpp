// Fuzz target of the registry store. An input is: one byte N, N bytes of operations,
// then the bytes of the store file (no bytes: no store file at all).
//
// First every value of every key that the store's sections name is read, as text and
// as integer. Then the operations run; each op is one byte whose low three bits say
// what it does, texts are one length byte and that many bytes of UTF-8:
//   0  OpenKey(text, bit 4 = create)
//   1  open the key of section number (next byte), as OpenKey(..., false)
//   2  WriteString(name, text)       name: with bit 4 the name of value number
//   3  WriteInteger(name, 4 bytes)         (next byte) of the open key, else a text
//   4  WriteBool(name, bit 5)
//   5  DeleteValue(name)
//   6  DeleteKey(text; with bit 4 the key of section number (next byte))
//   7  CloseKey, then Root = bits 6-7 (modulo 3)
// Every write must read back at once, exactly and with its type: a text reads as no
// integer and an integer as no text. A deleted value or key must be gone. At the end,
// from a new Registry object, every value written must still read as last written,
// every value deleted (or in a deleted key or below it) as missing, and every other
// value first read as it read then. Values and keys are the same when their names
// are the same without regard to letter case, as the store compares them.
#include "FuzzSupport.h"
#include "platform/ClassLibError.h"
#include "platform/IniText.h"
#include "platform/Registry.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace zelbar;

namespace {

// Ends the run with the rule that did not hold, and the key or value it was about.
void check(bool condition, const char *rule, const QString &about = QString())
{
    if (!condition) {
        std::fprintf(stderr, "%s: \"%s\"\n", rule, fuzz::shown(about).constData());
        std::abort();
    }
}

class Input {
public:
    Input(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_size == 0; }
    unsigned byte()
    {
        if (m_size == 0)
            return 0;
        --m_size;
        return *m_data++;
    }
    QString text()
    {
        std::size_t length = byte();
        if (length > m_size)
            length = m_size;
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(m_data),
                                               static_cast<qsizetype>(length));
        m_data += length;
        m_size -= length;
        return text;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
};

constexpr RootKey Roots[] = {RootKey::LocalMachine, RootKey::CurrentUser, RootKey::ClassesRoot};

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

bool sameName(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isUnder(QStringView section, QStringView parent)
{
    return section.size() > parent.size() && section[parent.size()] == u'\\' &&
           sameName(section.left(parent.size()), parent);
}

// A key as the registry names it: its root, and its path below the root's top (empty
// for the top itself).
struct Key {
    RootKey root = RootKey::LocalMachine;
    QString path;
};

// A part of a key path as its section holds it: "%", control characters and blanks
// at the part's ends are written as "%XX" (two upper-case hexadecimal digits).
QString escapedPart(const QString &part)
{
    QString out;
    for (qsizetype i = 0; i < part.size(); ++i) {
        const char16_t c = part[i].unicode();
        const bool atEdge = i == 0 || i == part.size() - 1;
        const bool blank = c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
        if (c == u'%' || c < 0x20 || c == 0x7F || (atEdge && blank))
            out += QStringLiteral("%%1").arg(unsigned(c), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += part[i];
    }
    return out;
}

std::optional<QString> unescapedPart(QStringView part)
{
    QString out;
    for (qsizetype i = 0; i < part.size(); ++i) {
        const auto digit = [&](qsizetype at) {
            const char16_t c = part[at].unicode();
            if (c >= u'0' && c <= u'9')
                return int(c - u'0');
            if (c >= u'a' && c <= u'f')
                return int(c - u'a' + 10);
            if (c >= u'A' && c <= u'F')
                return int(c - u'A' + 10);
            return -1;
        };
        if (part[i] == u'%' && i + 2 < part.size() && digit(i + 1) >= 0 && digit(i + 2) >= 0) {
            out += QChar(char16_t(digit(i + 1) * 16 + digit(i + 2)));
            i += 2;
            continue;
        }
        out += part[i];
    }
    // Only a section that a key path gives when it is escaped names a key.
    if (escapedPart(out) != part)
        return std::nullopt;
    return out;
}

// The key of a section, when a key path can name that section: a root's name, then
// "\" and parts none of which is empty, each as a key path's part is escaped.
std::optional<Key> keyOfSection(const QString &section)
{
    for (const RootKey root : Roots) {
        const QString name = rootName(root);
        if (sameName(section, name))
            return Key{root, QString()};
        if (isUnder(section, name)) {
            QStringList parts;
            for (const QStringView part : QStringView(section).mid(name.size() + 1).split(u'\\')) {
                const std::optional<QString> plain = part.isEmpty() ? std::nullopt : unescapedPart(part);
                if (!plain)
                    return std::nullopt;
                parts.append(*plain);
            }
            return Key{root, parts.join(u'\\')};
        }
    }
    return std::nullopt;
}

// Points the registry at the key; false when the key is not there.
bool openKey(Registry &registry, const Key &key)
{
    registry.CloseKey();
    registry.Root = key.root;
    return key.path.isEmpty() || registry.OpenKey(QLatin1Char('\\') + key.path, false);
}

QString valueSection(const Registry &registry)
{
    return registry.CurrentPath().isEmpty() ? rootName(registry.Root) : registry.CurrentPath();
}

// What a value reads as: whether it is there, its text and its integer (nothing when
// the default comes back, whichever default is asked).
struct Reading {
    bool exists = false;
    std::optional<QString> text;
    std::optional<int> number;
    bool operator==(const Reading &) const = default;
};

Reading readValue(const Registry &registry, const QString &name)
{
    Reading reading;
    reading.exists = registry.ValueExists(name);
    const QString first = QStringLiteral("\x01 first default");
    const QString second = QStringLiteral("\x01 second default");
    const QString text = registry.ReadString(name, first);
    if (text != first || registry.ReadString(name, second) != second)
        reading.text = text;
    // Defaults that a store seldom holds, so that the second read is seldom needed.
    const int number = registry.ReadInteger(name, -0x5A5A5A5B);
    if (number != -0x5A5A5A5B || registry.ReadInteger(name, 0x5A5A5A5A) != 0x5A5A5A5A)
        reading.number = number;
    // A value has one type, and a value that reads is there.
    check(!(reading.text && reading.number), "a value reads as text and as integer", name);
    check(reading.exists || (!reading.text && !reading.number), "a value reads but is not there",
          name);
    return reading;
}

void printReading(const char *label, const Reading &reading)
{
    std::fprintf(stderr, "  %s: exists %d", label, reading.exists);
    if (reading.text)
        std::fprintf(stderr, ", text \"%s\"", fuzz::shown(*reading.text).constData());
    if (reading.number)
        std::fprintf(stderr, ", integer %d", *reading.number);
    std::fprintf(stderr, "\n");
}

// One value the run knows: where it is, and what it must read as.
struct Entry {
    QString section;
    QString name;
    Reading expected;
};

[[noreturn]] void mismatch(const char *when, const Entry &entry, const Reading &read)
{
    std::fprintf(stderr, "%s: [%s] \"%s\"\n", when, fuzz::shown(entry.section).constData(),
                 fuzz::shown(entry.name).constData());
    printReading("expected", entry.expected);
    printReading("read", read);
    std::abort();
}

class Model {
public:
    void add(const QString &section, const QString &name, const Reading &reading)
    {
        m_entries.push_back({section, name, reading});
    }

    // The value now reads as `reading`, and so does every value of the same name.
    void set(const QString &section, const QString &name, const Reading &reading)
    {
        bool known = false;
        for (Entry &entry : m_entries)
            if (sameName(entry.section, section) && sameName(entry.name, name)) {
                entry.expected = reading;
                known = true;
            }
        if (!known)
            add(section, name, reading);
    }

    // The key and every key below it went, with all of their values.
    void removeKey(const QString &section)
    {
        for (Entry &entry : m_entries)
            if (sameName(entry.section, section) || isUnder(entry.section, section))
                entry.expected = Reading();
    }

    const std::vector<Entry> &entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

// The name an op acts on: one of the open key's values, or a text of the input.
QString valueName(const Registry &registry, unsigned op, Input &input)
{
    if (op & 0x10) {
        const QStringList names = registry.GetValueNames();
        const unsigned pick = input.byte();
        if (!names.isEmpty())
            return names[static_cast<qsizetype>(pick % names.size())];
    }
    return input.text();
}

void checkWritten(const Registry &registry, const QString &name, const Reading &expected)
{
    const Reading read = readValue(registry, name);
    if (read != expected)
        mismatch("a written value does not read back", {valueSection(registry), name, expected},
                 read);
}

void runOp(Registry &registry, Model &model, const std::vector<Key> &keys, Input &input)
{
    const unsigned op = input.byte();
    switch (op & 7) {
    case 0: {
        const QString path = input.text();
        const bool create = op & 0x10;
        const bool existed = registry.KeyExists(path);
        const bool opened = registry.OpenKey(path, create);
        check(opened == (create || existed), "OpenKey does not follow KeyExists", path);
        if (opened)
            check(registry.KeyExists(QString()), "the key just opened is not there", path);
        break;
    }
    case 1: {
        const unsigned pick = input.byte();
        if (keys.empty())
            break;
        const Key &key = keys[pick % keys.size()];
        if (key.path.isEmpty()) {
            openKey(registry, key); // a root's top is always there to read and write
            break;
        }
        Registry probe = registry;
        probe.Root = key.root;
        const bool existed = probe.KeyExists(QLatin1Char('\\') + key.path);
        Registry before = registry;
        const bool opened = openKey(registry, key);
        check(opened == existed, "OpenKey does not follow KeyExists", key.path);
        if (!opened)
            registry = before;
        break;
    }
    case 2: {
        const QString name = valueName(registry, op, input);
        const QString text = input.text();
        try {
            registry.WriteString(name, text);
        } catch (const ClassLibError &) {
            check(false, "WriteString failed");
        }
        const Reading expected{true, text, std::nullopt};
        checkWritten(registry, name, expected);
        model.set(valueSection(registry), name, expected);
        break;
    }
    case 3:
    case 4: {
        const QString name = valueName(registry, op, input);
        int value = (op & 0x20) ? 1 : 0;
        if ((op & 7) == 3) {
            std::uint32_t bits = 0;
            for (int i = 0; i < 4; ++i)
                bits = bits << 8 | input.byte();
            value = static_cast<int>(bits);
        }
        try {
            if ((op & 7) == 3)
                registry.WriteInteger(name, value);
            else
                registry.WriteBool(name, value != 0);
        } catch (const ClassLibError &) {
            check(false, "WriteInteger or WriteBool failed");
        }
        const Reading expected{true, std::nullopt, value};
        checkWritten(registry, name, expected);
        check(registry.ReadBool(name, value == 0) == (value != 0), "ReadBool differs", name);
        model.set(valueSection(registry), name, expected);
        break;
    }
    case 5: {
        const QString name = valueName(registry, op, input);
        const bool existed = registry.ValueExists(name);
        check(registry.DeleteValue(name) == existed, "DeleteValue does not follow ValueExists",
              name);
        checkWritten(registry, name, Reading());
        model.set(valueSection(registry), name, Reading());
        break;
    }
    case 6: {
        QString path;
        RootKey root = registry.Root;
        if (op & 0x10) {
            const unsigned pick = input.byte();
            if (!keys.empty()) {
                path = QLatin1Char('\\') + keys[pick % keys.size()].path;
                root = keys[pick % keys.size()].root;
            }
        } else {
            path = input.text();
        }
        Registry probe = registry;
        probe.Root = root;
        const bool existed = probe.KeyExists(path);
        QString section;
        if (existed) {
            check(probe.OpenKey(path, false), "a key that exists does not open", path);
            section = probe.CurrentPath();
        }
        const RootKey kept = registry.Root;
        registry.Root = root;
        check(registry.DeleteKey(path) == existed, "DeleteKey does not follow KeyExists", path);
        check(!registry.KeyExists(path), "a deleted key is still there", path);
        registry.Root = kept;
        if (existed)
            model.removeKey(section);
        break;
    }
    case 7:
        registry.CloseKey();
        registry.Root = Roots[(op >> 6) % 3];
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    std::size_t opsLength = data[0];
    if (opsLength > size - 1)
        opsLength = size - 1;
    Input ops(data + 1, opsLength);
    const std::uint8_t *storeBytes = data + 1 + opsLength;
    const std::size_t storeSize = size - 1 - opsLength;

    const std::string storeFile = fuzz::scratchFolder("registry_fuzz") + "/registry.ini";
    if (storeSize == 0)
        ::unlink(storeFile.c_str());
    else
        fuzz::writeNewFile(storeFile, storeBytes, storeSize);
    const QString store = QFile::decodeName(storeFile.c_str());

    // The keys the store names (each section name comes once), and every value of each
    // as it reads now.
    std::vector<Key> keys;
    const ini::Lines lines = ini::splitLines(
        QByteArray(reinterpret_cast<const char *>(storeBytes), static_cast<qsizetype>(storeSize)));
    for (const QString &section : ini::sectionNames(lines, ini::indexLines(lines)))
        if (const std::optional<Key> key = keyOfSection(section))
            keys.push_back(*key);
    Model model;
    for (const Key &key : keys) {
        Registry registry(store);
        check(openKey(registry, key), "a key of the store does not open", key.path);
        for (const QString &name : registry.GetValueNames())
            model.add(valueSection(registry), name, readValue(registry, name));
    }

    Registry registry(store);
    while (!ops.atEnd())
        runOp(registry, model, keys, ops);

    for (const Entry &entry : model.entries()) {
        const std::optional<Key> key = keyOfSection(entry.section);
        check(key.has_value(), "a section names no key", entry.section);
        Registry reader(store);
        if (!openKey(reader, *key)) {
            if (entry.expected.exists)
                mismatch("the key of a value is gone", entry, Reading());
            continue;
        }
        const Reading read = readValue(reader, entry.name);
        if (read != entry.expected)
            mismatch("a value reads otherwise at the end", entry, read);
    }
    return 0;
}
