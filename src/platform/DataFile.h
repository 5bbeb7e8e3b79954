#pragma once
// Reading the programs' data files (settings, equalizer, registry store, playlists)
// without ever hanging on, or being flooded by, something that is not a file.
//
// The path is first looked at with stat(), following links: nothing there (a
// dangling link included) is Missing; anything but a regular file (a folder, a named
// pipe, a device, a socket) is NotRegular and is never opened, since opening a pipe
// waits for a writer and a device such as /dev/zero never ends. A regular file is
// opened non-blocking, checked again on the open descriptor (it must still be a
// regular file, and no larger than the limit), and read to its end: more than `limit`
// bytes is TooLarge and gives no bytes, so a huge file costs no time and no memory;
// a failed open or read is Unreadable. `error` is empty for Missing and Read, else a
// short reason: the system's text ("Permission denied"), "not a regular file" or
// "larger than 16 MB".
#include <QByteArray>
#include <QString>

namespace zelbar {

enum class DataFileStatus { Missing, Read, NotRegular, Unreadable, TooLarge };

struct DataFileContent {
    DataFileStatus status = DataFileStatus::Missing;
    QByteArray bytes;
    QString error;
};

// The most bytes read from the settings, the equalizer files and every other file in
// the profile (INI) form.
inline constexpr qint64 ProfileFileLimit = 16 * 1024 * 1024;
// The most bytes read from the registry store, which holds a few dozen values and is
// read whole at every look-up.
inline constexpr qint64 RegistryStoreLimit = 1024 * 1024;
// The most bytes read from a playlist file.
inline constexpr qint64 PlaylistFileLimit = 128 * 1024 * 1024;

DataFileContent readDataFile(const QString &path, qint64 limit);

// Whether nothing stands at the path, a dangling link included: a file not made yet,
// which its writer makes. A name that is there but leads to nothing readable (a loop
// of links, a folder on the way that cannot be searched) is not missing.
bool dataFileMissing(const QString &path);

// The reason given for a file over the limit: "larger than 16 MB".
QString tooLargeReason(qint64 limit);

// The same rules for a file read block by block (a playlist, which need not be held
// whole). The file is opened when the object is made; status() is Read while it is
// open and every read went well. read() gives the next bytes, 0 at the end of the
// file, or -1 when the read failed or went past the limit, status() and error() then
// saying which.
class DataFileReader {
public:
    DataFileReader(const QString &path, qint64 limit);
    ~DataFileReader();
    DataFileReader(const DataFileReader &) = delete;
    DataFileReader &operator=(const DataFileReader &) = delete;

    DataFileStatus status() const { return m_status; }
    const QString &error() const { return m_error; }
    // The size the file had when it was opened (0 when it is not open).
    qint64 size() const { return m_size; }

    qint64 read(char *data, qint64 maxSize);

private:
    void fail(DataFileStatus status, const QString &error);

    int m_fd = -1;
    qint64 m_limit = 0;
    qint64 m_size = 0;
    qint64 m_total = 0; // bytes read so far
    DataFileStatus m_status = DataFileStatus::Missing;
    QString m_error;
};

} // namespace zelbar
