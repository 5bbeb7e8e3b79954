// Reading the programs' data files, with the reason when a read fails.
#include "DataFile.h"
#include "platform/text/LocalText.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelbar {

namespace {

constexpr qint64 BlockSize = 64 * 1024;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString notRegularReason()
{
    return QStringLiteral("not a regular file");
}

// The reason stat() gave leads nowhere: nothing there, or a dangling link.
bool nothingThere(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

} // namespace

bool dataFileMissing(const QString &path)
{
    const QByteArray name = toLocalBytes(path);
    struct stat st {};
    return name.isEmpty() || (::stat(name.constData(), &st) != 0 && nothingThere(errno));
}

QString tooLargeReason(qint64 limit)
{
    constexpr qint64 KB = 1024, MB = 1024 * 1024;
    if (limit > 0 && limit % MB == 0)
        return QStringLiteral("larger than %1 MB").arg(limit / MB);
    if (limit > 0 && limit % KB == 0)
        return QStringLiteral("larger than %1 KB").arg(limit / KB);
    return QStringLiteral("larger than %1 bytes").arg(limit);
}

DataFileReader::DataFileReader(const QString &path, qint64 limit) : m_limit(limit)
{
    const QByteArray name = toLocalBytes(path);
    struct stat st {};
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0) {
        // A path that leads nowhere, a dangling link among them, is a file not made yet.
        if (name.isEmpty() || nothingThere(errno))
            fail(DataFileStatus::Missing, QString());
        else
            fail(DataFileStatus::Unreadable, systemReason(errno));
        return;
    }
    // Only a regular file within the limit is read. Anything else is never opened: a
    // pipe would wait for a writer, a device may never end.
    const auto usable = [&] {
        if (!S_ISREG(st.st_mode))
            fail(DataFileStatus::NotRegular, notRegularReason());
        else if (st.st_size > limit)
            fail(DataFileStatus::TooLarge, tooLargeReason(limit));
        else
            return true;
        return false;
    };
    if (!usable())
        return;
    do {
        m_fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        fail(errno == ENOENT ? DataFileStatus::Missing : DataFileStatus::Unreadable,
             errno == ENOENT ? QString() : systemReason(errno));
        return;
    }
    // What was opened may not be what stat() saw a moment before.
    if (::fstat(m_fd, &st) != 0) {
        fail(DataFileStatus::Unreadable, systemReason(errno));
        return;
    }
    if (!usable())
        return;
    m_size = static_cast<qint64>(st.st_size);
    m_status = DataFileStatus::Read;
}

DataFileReader::~DataFileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void DataFileReader::fail(DataFileStatus status, const QString &error)
{
    m_status = status;
    m_error = error;
    m_size = 0;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

qint64 DataFileReader::read(char *data, qint64 maxSize)
{
    if (m_status != DataFileStatus::Read)
        return -1;
    if (maxSize <= 0)
        return 0;
    // One byte past the limit is asked for, so that a file that grew, or one whose
    // size the system does not tell (such as those under /proc), is still caught.
    const qint64 want = qMin(maxSize, m_limit - m_total + 1);
    ssize_t n;
    do {
        n = ::read(m_fd, data, static_cast<size_t>(want));
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        fail(DataFileStatus::Unreadable, systemReason(errno));
        return -1;
    }
    m_total += n;
    if (m_total > m_limit) {
        fail(DataFileStatus::TooLarge, tooLargeReason(m_limit));
        return -1;
    }
    return n;
}

DataFileContent readDataFile(const QString &path, qint64 limit)
{
    DataFileContent content;
    DataFileReader reader(path, limit);
    if (reader.status() == DataFileStatus::Read) {
        QByteArray bytes;
        // One more than the size, so that the read that finds the end needs no room.
        bytes.reserve(reader.size() + 1);
        for (;;) {
            qint64 room = bytes.capacity() - bytes.size();
            if (room == 0)
                room = qMax(BlockSize, bytes.size() / 2);
            const qsizetype at = bytes.size();
            bytes.resize(at + room);
            const qint64 n = reader.read(bytes.data() + at, room);
            if (n <= 0) {
                bytes.resize(at);
                break;
            }
            bytes.resize(at + n);
        }
        if (reader.status() == DataFileStatus::Read)
            content.bytes = std::move(bytes);
    }
    content.status = reader.status();
    content.error = reader.error();
    return content;
}

} // namespace zelbar
