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
// The file is read once when the object is made (a missing or unreadable file reads
// as empty). Every write goes to the file at once: a key is replaced where it
// stands or appended at the end of its section, the section is appended when
// missing, and every other line stays as it was. When the file changed on the disk
// since this object last read or wrote it, a write reads it again first, so the
// keys that another writer put there are kept too. A write replaces the file
// atomically (a temporary file, then a rename), so a crash or a full disk never
// leaves it half written; a write that fails throws ClassLibError "Unable to write
// to <path>" and leaves the file as it was. Lines are written with CR LF and read
// with CR LF, LF or a lone CR; text is UTF-8 (a line that is not valid UTF-8, as
// from a file written in a Windows code page, reads as Latin-1). A line break in a
// written key or value becomes a blank, since it would start a line of its own.
#include "IniText.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace zelbar {

class IniFile {
public:
    explicit IniFile(const QString &path);

    const QString &FileName() const { return m_path; }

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
    void save() const;
    // Applies an edit and writes the file; when the write fails the object goes back
    // to the lines it had, matching the file that was left as it was.
    template <typename Edit> void change(Edit edit);

    QString m_path;
    std::vector<QString> m_lines; // the file's lines as they stand, without line ends
    ini::Index m_index;           // what each of those lines is
    FileStamp m_stamp;            // the file as last read or written
    int m_updates = 0;            // nesting depth of BeginUpdate
    bool m_dirty = false;         // a write is waiting for EndUpdate
    std::vector<QString> m_linesBeforeUpdate;
    ini::Index m_indexBeforeUpdate;
};

} // namespace zelbar
