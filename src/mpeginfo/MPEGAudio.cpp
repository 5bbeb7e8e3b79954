#include "mpeginfo/MPEGAudio.h"

namespace zelbar {

StreamReadError::StreamReadError() : std::runtime_error("Stream read error") {}

struct TMPEGAudio::ReadResult {
    TMPEGFileInfo info;
    FileDateTime fileDate;
    std::int32_t headerOffset = 0;
};

TMPEGAudio::TMPEGAudio() : FormatSettings(localeFormatSettings()) {}

void TMPEGAudio::SetFileName(const std::string &path)
{
    m_info.FileName = path;
    ReadFileInfo();
}

void TMPEGAudio::ReadFileInfo()
{
    ReadResult result;
    result.fileDate = m_fileDate;
    result.headerOffset = m_headerOffset;
    readInto(result, m_info.FileName);
    m_info = result.info;
    m_fileDate = result.fileDate;
    m_headerOffset = result.headerOffset;
    FormatText(m_formatTemplate);
}

void TMPEGAudio::readInto(ReadResult &, const std::string &) {}

void TMPEGAudio::ClearInfo() { FormatText(m_formatTemplate); }
bool TMPEGAudio::IsValid() const { return IsValidInfo(m_info); }
std::string TMPEGAudio::GenreName() const
{
    return m_info.Genre < GenreCount ? std::string(GenreNames[m_info.Genre]) : "Unknown";
}
std::string TMPEGAudio::FormatText(const std::string &t)
{
    m_formatTemplate = t;
    m_formattedText = t;
    return m_formattedText;
}
std::string TMPEGAudio::FormatItem(const std::string &item) const { return item; }

bool DecodeFrameHeader(std::uint32_t, TMPEGFileInfo &info) { return IsValidInfo(info); }
std::uint16_t CalcFrameLength(std::int32_t, std::int32_t, int) { return 0; }
bool IsValidInfo(const TMPEGFileInfo &) { return false; }
std::string DriveVolumeLabel(const std::string &) { return {}; }
TFormatSettings localeFormatSettings() { return {}; }
constinit const std::array<std::string_view, GenreCount> GenreNames{};

} // namespace zelbar
