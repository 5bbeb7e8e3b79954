// Decoding of single frame headers, the frame length and the validity rule.
#include "mpeginfo/MPEGAudio.h"

#include <gtest/gtest.h>

using namespace zelbar;

namespace {

// A record as the scan has it when it decodes: length and age of a real file.
TMPEGFileInfo fileRecord(std::int32_t length = 100000)
{
    // IsValidInfo refuses a zero age and a length below 6, so every record starts with both set.
    TMPEGFileInfo info;
    info.FileLength = length;
    info.FileAge = 0x52345678;
    return info;
}

} // namespace

// 144 × 128,000 / 44,100 = 417.96, which is truncated to a frame length of 417.
TEST(FrameHeader, DecodesEveryFieldOfAnMpeg1LayerIIIHeader)
{
    TMPEGFileInfo info = fileRecord();
    EXPECT_TRUE(DecodeFrameHeader(0xFFFB9064, info));
    EXPECT_EQ(info.Version, 1);
    EXPECT_EQ(info.Layer, 3);
    EXPECT_EQ(info.BitRate, 128);
    EXPECT_EQ(info.SampleRate, 44100);
    EXPECT_EQ(info.Mode, 1);
    EXPECT_TRUE(info.ErrorProt);
    EXPECT_TRUE(info.Original);
    EXPECT_FALSE(info.Copyright);
    EXPECT_FALSE(info.Padding);
    EXPECT_EQ(info.FrameLength, 417);
}

TEST(FrameHeader, FlagBitsAndModeComeFromTheirOwnBits)
{
    // Protection bit 0, padding 1, mode 3, copyright 1, original 0.
    TMPEGFileInfo info = fileRecord();
    EXPECT_TRUE(DecodeFrameHeader(0xFFFA92C8, info));
    EXPECT_FALSE(info.ErrorProt);
    EXPECT_TRUE(info.Padding);
    EXPECT_EQ(info.Mode, 3);
    EXPECT_TRUE(info.Copyright);
    EXPECT_FALSE(info.Original);
    // 417 plus the one padding byte gives 418.
    EXPECT_EQ(info.FrameLength, 418);
}

struct HeaderCase {
    const char *what;
    std::uint32_t header;
    int version, layer, sampleRate, bitRate;
};

class HeaderTable : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTable, VersionLayerRateAndBitRate)
{
    const HeaderCase &c = GetParam();
    TMPEGFileInfo info = fileRecord();
    EXPECT_TRUE(DecodeFrameHeader(c.header, info));
    EXPECT_EQ(info.Version, c.version);
    EXPECT_EQ(info.Layer, c.layer);
    EXPECT_EQ(info.SampleRate, c.sampleRate);
    EXPECT_EQ(info.BitRate, c.bitRate);
}

// Bit-rate indexes at both ends and in the middle of every table row, every sampling
// rate of every version.
INSTANTIATE_TEST_SUITE_P(
    Standards, HeaderTable,
    testing::Values(HeaderCase{"mpeg1 layer1 idx14 48k", 0xFFFFE400, 1, 1, 48000, 448},
                    HeaderCase{"mpeg1 layer1 idx1 32k", 0xFFFF1800, 1, 1, 32000, 32},
                    HeaderCase{"mpeg1 layer2 idx14", 0xFFFDE000, 1, 2, 44100, 384},
                    HeaderCase{"mpeg1 layer2 idx3", 0xFFFD3000, 1, 2, 44100, 56},
                    HeaderCase{"mpeg1 layer3 idx14", 0xFFFBE000, 1, 3, 44100, 320},
                    HeaderCase{"mpeg1 layer3 idx2", 0xFFFB2000, 1, 3, 44100, 40},
                    HeaderCase{"mpeg2 layer1 idx9 24k", 0xFFF79400, 2, 1, 24000, 144},
                    HeaderCase{"mpeg2 layer1 idx14", 0xFFF7E000, 2, 1, 22050, 256},
                    HeaderCase{"mpeg2 layer2 idx1 16k", 0xFFF51800, 2, 2, 16000, 8},
                    HeaderCase{"mpeg2 layer3 idx14", 0xFFF3E000, 2, 3, 22050, 160},
                    HeaderCase{"mpeg2 layer3 idx8", 0xFFF38000, 2, 3, 22050, 64},
                    HeaderCase{"mpeg2.5 layer3 idx5 11025", 0xFFE35000, 3, 3, 11025, 40},
                    HeaderCase{"mpeg2.5 layer3 12000", 0xFFE35400, 3, 3, 12000, 40},
                    HeaderCase{"mpeg2.5 layer3 8000", 0xFFE31800, 3, 3, 8000, 8},
                    HeaderCase{"mpeg2.5 layer1 idx13", 0xFFE7D000, 3, 1, 11025, 224}),
    [](const auto &p) {
        // Test parameter names may hold only letters, digits and underscores, so every other
        // character becomes '_'.
        std::string name = p.param.what;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

struct InvalidCase {
    const char *what;
    std::uint32_t header;
};

class InvalidHeader : public testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidHeader, IsRefused)
{
    // A valid header is decoded first, so the refused one must clear fields that were really set
    // before IsValidInfo can fail.
    TMPEGFileInfo info = fileRecord();
    ASSERT_TRUE(DecodeFrameHeader(0xFFFB9064, info));
    EXPECT_FALSE(DecodeFrameHeader(GetParam().header, info));
    EXPECT_FALSE(IsValidInfo(info));
}

// Each case spoils exactly one field of the valid header above.
INSTANTIATE_TEST_SUITE_P(Fields, InvalidHeader,
                         testing::Values(InvalidCase{"sync", 0xFFDB9064},
                                         InvalidCase{"version01", 0xFFEB9064},
                                         InvalidCase{"layer00", 0xFFF99064},
                                         InvalidCase{"bitrate0", 0xFFFB0064},
                                         InvalidCase{"bitrate15", 0xFFFBF064},
                                         InvalidCase{"samplerate3", 0xFFFB9C64}),
                         [](const auto &p) { return std::string(p.param.what); });

// The layer and rates are not read from the tables when the version is reserved, so nothing stale
// is left behind.
TEST(FrameHeader, ReservedVersionLeavesLayerAndRatesUnknown)
{
    TMPEGFileInfo info = fileRecord();
    EXPECT_FALSE(DecodeFrameHeader(0xFFEB9064, info));
    EXPECT_EQ(info.Version, 0);
    EXPECT_EQ(info.Layer, 0);
    EXPECT_EQ(info.SampleRate, 0);
    EXPECT_EQ(info.BitRate, 0);
    EXPECT_EQ(info.FrameLength, 0);
}

// Duration is length × 8 / (bit rate × 1000), truncated and held at 65535. At 8 kbit/s,
// 2,147,483,647 × 8 exceeds 32 bits, so the product must be computed wider before the division.
// 15,999 × 8 / 128,000 is just under 1, so it gives 0.
TEST(FrameHeader, DurationFromFileLengthAndBitRate)
{
    struct Case {
        std::int32_t length;
        std::uint32_t header;
        int duration;
    };
    const Case cases[] = {
        {4000000, 0xFFFB9064, 250},        // 128 kbit/s
        {4000015, 0xFFFB9064, 250},        // the remainder is dropped
        {15999, 0xFFFB9064, 0},            // just under one second
        {2147483647, 0xFFFB9064, 65535},   // 37 hours: saturates
        {2147483647, 0xFFE31800, 65535},   // 8 kbit/s: saturates, no overflow
        {1000000000, 0xFFFBE000, 25000},   // 320 kbit/s
    };
    for (const Case &c : cases) {
        TMPEGFileInfo info = fileRecord(c.length);
        // The return value is ignored; only the duration is checked here.
        DecodeFrameHeader(c.header, info);
        EXPECT_EQ(info.Duration, c.duration) << c.length;
    }
}

TEST(FrameHeader, AHeaderWithoutSyncLeavesDurationAndLength)
{
    // A header without sync leaves the earlier duration and length alone. A header with sync but
    // bit-rate index 0 resets the duration to 0.
    TMPEGFileInfo info = fileRecord(4000000);
    DecodeFrameHeader(0xFFFB9064, info);
    ASSERT_EQ(info.Duration, 250);
    DecodeFrameHeader(0x12345678, info);
    EXPECT_EQ(info.Duration, 250);
    EXPECT_EQ(info.FileLength, 4000000);
    // A header with sync whose bit rate is free sets the duration to 0.
    DecodeFrameHeader(0xFFFB0064, info);
    EXPECT_EQ(info.Duration, 0);
}

TEST(FrameHeader, ValidityNeedsLengthAgeAndEveryStreamFact)
{
    // Length 6 is the smallest accepted; the 5-byte copy below is refused.
    TMPEGFileInfo good = fileRecord(6);
    ASSERT_TRUE(DecodeFrameHeader(0xFFFB9064, good));
    EXPECT_TRUE(IsValidInfo(good));

    TMPEGFileInfo shortFile = good;
    shortFile.FileLength = 5;
    TMPEGFileInfo noAge = good;
    noAge.FileAge = 0;
    TMPEGFileInfo badAge = good;
    badAge.FileAge = -1;  // an unreadable age is no zero
    TMPEGFileInfo noBitRate = good;
    noBitRate.BitRate = 0;
    TMPEGFileInfo noRate = good;
    noRate.SampleRate = 0;
    TMPEGFileInfo noLayer = good;
    noLayer.Layer = 0;
    TMPEGFileInfo noVersion = good;
    noVersion.Version = 0;
    EXPECT_FALSE(IsValidInfo(shortFile));
    EXPECT_FALSE(IsValidInfo(noAge));
    EXPECT_TRUE(IsValidInfo(badAge));
    EXPECT_FALSE(IsValidInfo(noBitRate));
    EXPECT_FALSE(IsValidInfo(noRate));
    EXPECT_FALSE(IsValidInfo(noLayer));
    EXPECT_FALSE(IsValidInfo(noVersion));
}

// The frame length is 144 × bit rate × 1000 / rate + padding, truncated. For example, 144 × 64,000
// / 22,050 = 417.96, giving 417, plus 1 for padding makes 418. A zero or negative rate gives 0.
TEST(FrameHeader, FrameLengthIsOneFormulaForEveryLayer)
{
    EXPECT_EQ(CalcFrameLength(44100, 128, 0), 417);
    EXPECT_EQ(CalcFrameLength(44100, 128, 1), 418);
    EXPECT_EQ(CalcFrameLength(22050, 64, 1), 418);
    EXPECT_EQ(CalcFrameLength(48000, 32, 0), 96);
    EXPECT_EQ(CalcFrameLength(8000, 160, 0), 2880);
    EXPECT_EQ(CalcFrameLength(0, 128, 1), 0);
    EXPECT_EQ(CalcFrameLength(-44100, 128, 0), 0);
    // Layer I at MPEG 1 uses the same formula, not its own frame size.
    TMPEGFileInfo info = fileRecord();
    ASSERT_TRUE(DecodeFrameHeader(0xFFFFE400, info));
    // 144 × 448,000 / 48,000 = 1344.
    EXPECT_EQ(info.FrameLength, 1344);
}
