// The scan against a plain byte-by-byte model of it, over files whose headers and
// 0xFF bytes sit at random places around the reader's block boundaries (the scan
// reads 4 KB first, then 64 KB at a time, and skips runs without 0xFF at once).
#include "MpegBytes.h"
#include "mpeginfo/MPEGAudio.h"
#include "support/Fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

using namespace zelbar;
using namespace mpegbytes;

namespace {

struct ScanResult {
    bool valid = false;
    std::int64_t headerOffset = 0;
    int dispatches = 0;
    int bitRate = 0;
};

std::uint32_t wordAt(const QByteArray &b, qsizetype at)
{
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3]));
}

// Bytes from one frame's header to the next one's, by the layer's slot size and the
// samples per frame: 384 for Layer I, 1152 for Layer II and MPEG 1 Layer III, 576 for
// Layer III at MPEG 2 and 2.5.
qsizetype realFrameLength(const TMPEGFileInfo &info)
{
    const qsizetype padding = info.Padding ? 1 : 0;
    const qsizetype bitsPerSecond = qsizetype(info.BitRate) * 1000;
    if (info.Layer == 1)
        return (384 / 32 * bitsPerSecond / info.SampleRate + padding) * 4;
    const int samples = info.Layer == 3 && info.Version != 1 ? 576 : 1152;
    return samples / 8 * bitsPerSecond / info.SampleRate + padding;
}

// Every offset decoded in turn, one byte read per pass, a dispatch on every 300th byte.
ScanResult model(const QByteArray &b)
{
    ScanResult r;
    const qsizetype size = b.size();
    TMPEGFileInfo info;
    info.FileLength = std::int32_t(size);
    info.FileAge = 1;
    std::uint32_t h = wordAt(b, 0);
    qsizetype read = 4;
    for (;;) {
        bool confirmed = false;
        if (DecodeFrameHeader(h, info)) {
            const qsizetype offset = read - 4;
            const qsizetype next = offset + realFrameLength(info);
            if (next + 4 <= size)
                confirmed = DecodeFrameHeader(wordAt(b, next), info);
        }
        if (!confirmed) {
            h = h << 8 | std::uint8_t(b[read]);
            ++read;
        }
        if (read % 300 == 0)
            ++r.dispatches;
        if (confirmed || read >= size) {
            r.valid = confirmed;
            break;
        }
    }
    r.headerOffset = read - 4;
    r.bitRate = r.valid ? info.BitRate : 0;
    return r;
}

} // namespace

TEST(ScanModel, AgreesWithTheByteByByteScan)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::mt19937 random(20240601);
    const int sizes[] = {4090, 4096, 4100, 4500, 69620, 69632, 69640, 70500, 135168, 140000};
    const std::uint32_t headers[] = {Mpeg1L3_128, Mpeg1L3_192, Mpeg1L3_32_48k, 0xFFF38000,
                                     0xFFFFE400, 0xFFE31800};
    int files = 0, valid = 0;
    for (int size : sizes) {
        for (int round = 0; round < 30; ++round) {
            // Bytes without 0xFF, then a few 0xFF and header-like words here and there.
            QByteArray bytes(size, '\0');
            for (char &c : bytes)
                c = char(random() % 255);
            const int ffCount = int(random() % 40);
            for (int i = 0; i < ffCount; ++i)
                bytes[random() % size] = '\xFF';
            const int placements = int(random() % 4);
            for (int i = 0; i < placements; ++i) {
                const std::uint32_t header = headers[random() % 6];
                // Near a block boundary, near the start, anywhere, or a few bytes after
                // a lone 0xFF (where a skip starts).
                const int lone = int(random() % (size - 20));
                const int anchors[] = {4096, 69632, 135168, 8, int(random() % size), lone + 8};
                const int anchor = int(random() % 6);
                const int at = anchors[anchor] + int(random() % 16) - 8;
                if (anchor == 5)
                    bytes[lone] = '\xFF';
                if (at < 0 || at + 4 > size)
                    continue;
                putHeader(bytes, at, header);
                TMPEGFileInfo info;
                info.FileLength = size;
                info.FileAge = 1;
                DecodeFrameHeader(header, info);
                const qsizetype next = at + realFrameLength(info);
                if (random() % 2 && next + 4 <= size)
                    putHeader(bytes, next, header);
            }
            const QString file = fixtures::writeFile(dir.path(), "scan.mp3", bytes);
            const ScanResult expected = model(bytes);
            TMPEGAudio mpeg;
            int dispatches = 0;
            mpeg.ProcessPendingMessages = [&dispatches] { ++dispatches; };
            mpeg.SetFileName(path(file));
            SCOPED_TRACE(testing::Message() << "size " << size << " round " << round);
            ASSERT_EQ(mpeg.IsValid(), expected.valid);
            ASSERT_EQ(mpeg.HeaderOffset(), expected.headerOffset);
            ASSERT_EQ(dispatches, expected.dispatches);
            ASSERT_EQ(mpeg.BitRate(), expected.bitRate);
            ++files;
            valid += expected.valid;
        }
    }
    // The cases must hold both kinds of file to mean anything.
    EXPECT_GT(valid, files / 5);
    EXPECT_LT(valid, files);
}
