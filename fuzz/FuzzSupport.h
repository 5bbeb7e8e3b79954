#pragma once
// Helpers of the fuzz targets whose readers take a path.
//
// The private folder of one fuzz process: made once with mkdtemp and removed with
// everything in it when the process exits normally (a run that ends in a crash leaves
// it, with the input that did it). It lies under $TMPDIR when that is set, else under
// /dev/shm when that is a folder, else under /tmp. The stores, presets and playlists
// are written through atomic replacement, which flushes every file to the disk; on a
// memory file system that costs nothing, on a disk it costs more than the rest of a
// run.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zelbar::fuzz {

namespace detail {

inline std::string &folderPath()
{
    static std::string path;
    return path;
}

inline int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return std::remove(path);
}

inline void removeFolder()
{
    // Depth first and without following links: a link is removed, never what it names.
    nftw(folderPath().c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

} // namespace detail

// The folder, without a trailing "/"; the first call makes it, with `prefix` as the
// start of its name.
inline const std::string &scratchFolder(const char *prefix)
{
    static const bool made = [prefix] {
        std::string base = "/tmp";
        struct stat shm {};
        if (const char *tmp = std::getenv("TMPDIR"); tmp && *tmp)
            base = tmp;
        else if (::stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) &&
                 ::access("/dev/shm", W_OK | X_OK) == 0)
            base = "/dev/shm";
        std::string path = base + "/" + prefix + ".XXXXXX";
        if (!mkdtemp(path.data()))
            std::abort();
        detail::folderPath() = path;
        std::atexit(detail::removeFolder);
        return true;
    }();
    (void)made;
    return detail::folderPath();
}

// Ends the run with the rule that did not hold.
inline void check(bool condition, const char *rule)
{
    if (!condition) {
        std::fprintf(stderr, "%s\n", rule);
        std::abort();
    }
}

// Writes the bytes as a new file: replacing the old one instead of truncating it keeps
// file systems that flush truncated files (ext4) from making every run wait.
inline void writeNewFile(const std::string &path, const void *data, std::size_t size)
{
    ::unlink(path.c_str());
    std::FILE *out = std::fopen(path.c_str(), "wb");
    if (!out)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size)
        std::abort();
    if (std::fclose(out) != 0)
        std::abort();
}

// The text as UTF-8 for a report, with control characters as \xNN, the invisible
// U+FEFF as \uFEFF and "\" doubled, so that a line break, a NUL or a byte-order mark
// inside a name shows.
inline QByteArray shown(const QString &text)
{
    QByteArray out;
    qsizetype plainFrom = 0; // the characters since the last one shown otherwise
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x20 && u != 0x7F && u != 0xFEFF && u != u'\\')
            continue;
        out += QStringView(text).mid(plainFrom, i - plainFrom).toUtf8();
        plainFrom = i + 1;
        if (u == 0xFEFF)
            out += "\\uFEFF";
        else if (u == u'\\')
            out += "\\\\";
        else
            out += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
    }
    out += QStringView(text).mid(plainFrom).toUtf8();
    return out;
}

} // namespace zelbar::fuzz
