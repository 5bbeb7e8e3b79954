#pragma once
// IniFile: a profile (INI) text file read and written by the rules of the Windows
// profile-string calls, which every settings, equalizer, statistics and mask file of
// both programs follows.
//
// Section and key names match without regard to letter case; a value is the text
// after the first "=" with the blanks around it removed, at most 1023 characters of
// it; the first matching section and key win. Integers read in signed decimal, or as
// "$" (or "0x") and one to eight hexadecimal digits taken as a 32-bit pattern; any
// other text gives the default. Booleans are integers, anything but 0 being true,
// and are written "1" or "0".
//
// The file is read once when the object is made, by the rules of readDataFile with
// ProfileFileLimit. A missing file reads as empty. A file that is there but cannot be
// read (no permission, not a regular file, larger than 16 MB) reads as empty too, and
// ReadError() says why: while it does, every write (the Write and Delete calls,
// EraseSection, the end of an update) throws ClassLibError "Unable to write to
// <path>" and leaves the file alone, so the settings and foreign sections in it are
// never replaced by defaults. Every write goes to the file at once: a key is
// replaced where it stands or appended at the end of its section, the section is
// appended when missing, and every other line stays as it was. When the file
// changed on the disk since this object last read or wrote it, a write reads it
// again first (and follows the rule above for what it finds), so the keys that
// another writer put there are kept too. A write replaces the file atomically (a
// temporary file, then a rename), so a crash or a full disk never leaves it half
// written; a write that fails throws ClassLibError "Unable to write to <path>" and
// leaves the file as it was. A write that would leave every byte as it is does not
// touch the file at all. Lines are read with CR LF, LF or a lone CR and each keeps
// its own end, a changed line too; a line a write adds ends in CR LF. Text is UTF-8. Bytes that are not UTF-8 (a file written in a Windows code
// page, a path naming a file whose name is no UTF-8) are kept as they were read
// (platform/text/LocalText.h): they go back to the file byte for byte, in a changed line too, and a
// path so read names its file.
// A line break in a written key or value becomes a blank, since it would start a
// line of its own.
#include "IniText.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace zelbar {

class IniFile {
public:
    explicit IniFile(const QString &path);

    const QString &FileName() const { return m_path; }
    // Why the file could not be read when it was last read: empty when it was read or
    // is missing, else a short reason such as "Permission denied".
    QString ReadError() const { return m_readError; }

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    // The key names of a section in file order (first spelling of each).
    QStringList ReadSection(const QString &section) const;
    // The section names in file order.
    QStringList ReadSections() const;
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);

    // The integer rule on its own, shared with every other reader of profile values.
    static int parseInteger(const QString &text, int def);

    // The most characters of a value that a read gives.
    static constexpr qsizetype MaxValueLength = 1023;

    // Between BeginUpdate and EndUpdate the writes change the lines in memory only;
    // EndUpdate writes the file once (atomically, as every write). When that write
    // fails it throws "Unable to write to <path>", the file stays as it was and the
    // object goes back to the lines it had before BeginUpdate. Calls nest; a save of
    // many keys thus costs one replacement of the file instead of one per key.
    void BeginUpdate();
    void EndUpdate();

private:
    struct FileStamp {
        bool exists = false;
        qint64 device = 0, inode = 0, size = 0, modifiedNs = 0;
        bool operator==(const FileStamp &) const = default;
    };
    static FileStamp stampOf(const QString &path);
    void load();
    // True when the file changed on the disk since it was last read or written, or
    // could not be read then.
    bool mustReload() const;
    // Throws "Unable to write to <path>" while the file could not be read.
    void refuseUnreadFile() const;
    // Writes the lines, unless they are the bytes the file holds.
    void save();
    // Applies an edit and writes the file; when the write fails the object goes back
    // to the lines it had, matching the file that was left as it was.
    template <typename Edit> void change(Edit edit);

    QString m_path;
    ini::Lines m_lines;           // the file's lines as they stand, each with its end
    QByteArray m_bytes;           // the file's bytes as last read or written
    bool m_byteOrderMark = false; // the file began with a UTF-8 byte order mark
    ini::Index m_index;           // what each of those lines is
    FileStamp m_stamp;            // the file as last read or written
    QString m_readError;          // why the file could not be read, empty when it was
    int m_updates = 0;            // nesting depth of BeginUpdate
    bool m_dirty = false;         // a write is waiting for EndUpdate
    ini::Lines m_linesBeforeUpdate;
    ini::Index m_indexBeforeUpdate;
};

} // namespace zelbar
