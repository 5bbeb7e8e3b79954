// Fuzz target of the MPEG information module. An input is: one byte of options, two
// bytes (big-endian) of template length, the template, then the bytes of the file.
// The file is written to a private folder and read with SetFileName; the template is
// then expanded over what was read, and once more over the reset record. With option
// bit 0 a dispatch during the scan reads the same file again into the same object,
// the nested read that a handler may start.
#include "mpeginfo/MPEGAudio.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string scratchFolder;

void removeScratch()
{
    unlink((scratchFolder + "/input.mp3").c_str());
    rmdir(scratchFolder.c_str());
}

std::string scratchFile()
{
    static const std::string path = [] {
        const char *tmp = std::getenv("TMPDIR");
        scratchFolder = std::string(tmp && *tmp ? tmp : "/tmp") + "/mpeginfo_fuzz.XXXXXX";
        if (!mkdtemp(scratchFolder.data()))
            std::abort();
        std::atexit(removeScratch);
        return scratchFolder + "/input.mp3";
    }();
    return path;
}

// Writes the bytes as a new file: replacing the old one instead of truncating it keeps
// file systems that flush truncated files (ext4) from making every run wait.
void writeScratch(const std::string &file, const std::uint8_t *data, std::size_t size)
{
    unlink(file.c_str());
    std::FILE *out = std::fopen(file.c_str(), "wb");
    if (!out)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, out);
    std::fclose(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const unsigned options = data[0];
    std::size_t templateLength = std::size_t(data[1]) << 8 | data[2];
    data += 3;
    size -= 3;
    if (templateLength > size)
        templateLength = size;
    const std::string formatTemplate(reinterpret_cast<const char *>(data), templateLength);
    data += templateLength;
    size -= templateLength;

    const std::string file = scratchFile();
    writeScratch(file, data, size);

    zelbar::TMPEGAudio mpeg;
    mpeg.FormatText(formatTemplate);
    bool nested = false;
    if (options & 1)
        mpeg.ProcessPendingMessages = [&] {
            if (!nested) {
                nested = true;
                mpeg.SetFileName(file);
            }
        };
    mpeg.SetSelected(static_cast<std::uint16_t>(options));
    try {
        mpeg.SetFileName(file);
    } catch (const zelbar::StreamReadError &) {
    }
    // The record must hold what a read can give.
    if (mpeg.IsValid() && (mpeg.Version() > 3 || mpeg.Layer() > 3 || mpeg.Mode() > 3 ||
                           mpeg.HeaderOffset() < 0 || mpeg.HeaderOffset() > mpeg.FileLength() - 4))
        std::abort();
    (void)mpeg.FormatText(formatTemplate);
    (void)mpeg.GenreName();
    mpeg.ClearInfo();
    return 0;
}
