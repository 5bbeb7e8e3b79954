#pragma once
// Registry: the stand-in for the Windows registry. One INI-form store per user holds
// every key: the section is the root and key path
// ("HKEY_LOCAL_MACHINE\SOFTWARE\Zelbar\Multi Instance"), the entries are the values
// with their type. The store is $ZELBAR_HOME/registry.ini when ZELBAR_HOME is set,
// else $XDG_CONFIG_HOME/Zelbar/registry.ini.
//
// Two processes may use it at once: every read takes a shared file lock, every write
// re-reads the store under an exclusive lock, changes the one value and replaces the
// file atomically (temporary file, rename). The store is read by the rules of
// readDataFile with RegistryStoreLimit: a missing store reads as empty; one that is
// there but cannot be used (not a regular file, no permission, larger than 1 MB, which
// would cost every read the parse of the whole file) reads as empty too, is never
// written (every write fails as below) and is left as it is; StoreError() says so in
// a sentence for the user. No write makes the store larger than that limit: such a
// write fails and leaves the store as it was. A write that fails throws ClassLibError. Lines of the
// store that are not valid UTF-8 are written back in their own bytes while they stay
// unchanged.
//
// The interface follows the class library's registry object: choose the root, open
// a key (creating it when asked), read and write values of the open key, close it.
// Key paths take "\" as the separator; a leading "\" is the root's top, and a path
// without one is taken below the open key (from the root's top when none is open).
// Values are kept typed: text ("sz") and 32-bit integer ("dword"); a boolean is a
// dword 0 or 1. A write that fails throws ClassLibError "Failed to set data for
// '<name>'"; OpenKey, DeleteKey and DeleteValue return false instead.
//
// ChangeString reads a text value and writes what the caller makes of it in one step
// under the exclusive lock: a value that several processes add to at once (a queue)
// keeps every addition, and a reader that takes the value and empties it in that
// step never loses one that came in between.
#include <QString>
#include <QStringList>

#include <functional>

namespace zelbar {

enum class RootKey { LocalMachine, CurrentUser, ClassesRoot };

class Registry {
public:
    // How long a read or a write waits for another process's lock on the store.
    static constexpr int DefaultLockWaitMs = 5000;

    Registry();                                 // the default store
    explicit Registry(const QString &storePath);

    static QString defaultStorePath();

    // Empty when the store can be used or is missing; else a sentence for an error
    // box: "The registry store <path> cannot be used (<reason>); it is left as it is."
    QString StoreError() const;

    RootKey Root = RootKey::LocalMachine;

    // Opens the key; a missing key is created when canCreate, else false is returned.
    bool OpenKey(const QString &key, bool canCreate);
    void CloseKey();
    bool KeyExists(const QString &key) const;
    bool DeleteKey(const QString &key);
    QString CurrentPath() const { return m_current; }

    bool ValueExists(const QString &name) const;
    // Values of another type than asked, or missing ones, read as the default here;
    // the class library raised an error in that case, which the callers only swallow.
    QString ReadString(const QString &name, const QString &def = QString()) const;
    int ReadInteger(const QString &name, int def = 0) const;
    bool ReadBool(const QString &name, bool def = false) const;
    void WriteString(const QString &name, const QString &value);
    void WriteInteger(const QString &name, int value);
    void WriteBool(const QString &name, bool value);
    // The text value as it was (missing or of another type: empty), replaced by what
    // `change` returns for it, in one step under the store's exclusive lock. Nothing is
    // written when the result equals what was read. Throws ClassLibError as a write
    // does, when the lock is not had within `lockWaitMs` or the store cannot be
    // written; the value is then unchanged.
    QString ChangeString(const QString &name, const std::function<QString(const QString &)> &change,
                         int lockWaitMs = DefaultLockWaitMs);
    // ChangeString whose `change` is also told the room: the largest StoredTextSize
    // the new text may have for the store to stay within RegistryStoreLimit. A larger
    // one is refused as every write is that would leave the store larger than that.
    QString ChangeStringWithin(const QString &name,
                               const std::function<QString(const QString &before, qint64 room)> &change,
                               int lockWaitMs = DefaultLockWaitMs);
    // The bytes a text value takes in the store.
    static qint64 StoredTextSize(const QString &text);
    bool DeleteValue(const QString &name);
    QStringList GetValueNames() const;

private:
    QString sectionFor(const QString &key) const;
    // The section whose values are read and written: the open key, else the root.
    QString valueSection() const;
    // Stores one value line; throws ClassLibError when the store cannot be written.
    void writeValue(const QString &name, const QString &data);
    // The text of a value line as ReadString gives it.
    static QString textOf(const QString &raw);

    QString m_store;
    QString m_current; // section of the open key, empty when none is open
};

} // namespace zelbar
