#pragma once
// TMPEGAudio: the facts about one MPEG audio file that the player shows and sorts by.
//
// SetFileName points the object at a file and reads it: the file is scanned one byte
// at a time for the first valid MPEG audio frame header that is confirmed by a valid
// header where the next frame starts (a header without that confirmation is passed
// over, and the scan goes on); then the ID3v1 tag in the last 128 bytes is read, and
// the file's size, last-write time and volume label are taken. The scan starts behind
// the ID3v2 tags that the file begins with, one after another: a tag is "ID3", a major
// version of 2, 3 or 4, a revision below 0xFF, a flags byte and a syncsafe size (four
// bytes below 0x80), and it ends 10 + size bytes on (10 more with the footer flag 0x10
// of version 4). A tag whose size is damaged (a byte with its top bit set) or that
// would end past the end of the file is scanned through like any other bytes, so a
// file with such a tag first is scanned from its start. HeaderOffset is the offset of
// the header found, counted from the start of the file. The next frame starts
// after the real length of the frame for its version and layer; the record's
// FrameLength is bit rate * 144000 / sampling rate + padding for every version and
// layer, which is that length for Layers II and III at MPEG 1 only (a Layer I frame
// is a third of it, a Layer III frame at MPEG 2 and 2.5 half of it).
// All results land in one TMPEGFileInfo record that callers read field by field
// through the accessors below; after a confirmed header the stream fields are those
// of the confirming one. The object only reads; it never writes to the file. The tag
// fields mean something only when TagMarker() is "TAG". FormattedText always matches
// the record as the read leaves it.
//
// Texts: every text of the record is UTF-8. The ID3v1 fields are Latin-1 bytes in the
// file; they are decoded from Latin-1 when read, so a caller that writes a tag back
// encodes them to Latin-1 again (lossless for every text read here). Capacities
// (Title at most 30 and so on) count characters, not bytes.
//
// Messages during a read: while scanning, the object calls ProcessPendingMessages
// once for every 300 bytes read, so the program's timers and input go on during a
// long scan. The bytes of the ID3v2 tags that the scan starts behind count as read:
// the calls that reading them would have made are made, one after another, when the
// scan starts. The player installs the GUI's event processing there; the call should
// be cheap when nothing is waiting, because a file behind a large ID3v2 picture makes
// it a thousand times: throttledDispatch (ThrottledDispatch.h) wraps the event
// processing so that it runs at most every few milliseconds. An unset callback is skipped; a
// dispatch must not replace the callback itself.
//
// Nested reads: a handler run from ProcessPendingMessages may call SetFileName on the
// same object. Every read works on a private copy of the record and publishes it only
// when it ends, so the nested read runs to its end as if on a second object and its
// caller sees its file; the unfinished outer read is not disturbed, and when it ends
// the object shows the outer file, which is what its own caller expects.
//
// Errors: a missing file, one that cannot be opened or holds 5 bytes or fewer, and a
// file without a valid, confirmed frame header are no errors: the record shows reset
// values (see ClearInfo). A read failure of the device while the file is open throws
// StreamReadError; the file is closed first.
//
// Only one thread uses an object at a time (the player's GUI thread).
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "mpeginfo/FormatText.h"

namespace zelbar {

// A local date and time of day, as the file's last-write time is shown. The default
// is the zero of the class library's date-time scale, 30.12.1899 00:00:00.
struct FileDateTime {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    friend bool operator==(const FileDateTime &, const FileDateTime &) = default;
};

// One file's facts. A new record is all zero; ClearInfo sets the reset values noted.
struct TMPEGFileInfo {
    std::string TagMarker;   // at most 3: "TAG" after a tag was read; reset "BAD"
    std::string Title;       // at most 30: tag title, else the file name; reset "[notag]"
    std::string Artist;      // at most 30; reset "[notag]"
    std::string Album;       // at most 30; reset "[notag]"
    std::string Year;        // at most 4; reset four blanks
    std::string Comment;     // at most 30; reset "[notag]"
    std::uint8_t Genre = 0;  // genre number of the tag; reset 255
    std::uint8_t Track = 0;  // track number of the tag (the comment's last byte)
    std::uint16_t Duration = 0;   // seconds from FileLength and BitRate, at most 65535
    std::int32_t FileLength = 0;  // bytes in the whole file
    std::uint8_t Version = 0;     // 1 = MPEG 1, 2 = MPEG 2, 3 = MPEG 2.5, 0 = unknown
    std::uint8_t Layer = 0;       // 1, 2 or 3; 0 = unknown
    std::int32_t SampleRate = 0;  // Hz
    std::int32_t BitRate = 0;     // kbit/s
    std::uint8_t Mode = 0;        // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
    bool Copyright = false;       // the header's copyright bit
    bool Original = false;        // the header's original bit
    bool ErrorProt = false;       // the header's protection bit as it stands: true = no CRC
    bool Padding = false;         // the header's padding bit
    std::uint16_t FrameLength = 0;  // bytes, CalcFrameLength
    std::string FileName;         // full path of the file last read (not cut)
    std::int32_t FileAge = 0;     // DOS-packed local last-write time (date in the upper
                                  // 16 bits), -1 when it cannot be read
    std::string VolumeLabel;      // at most 20: label of the file system holding the file
    std::uint16_t Selected = 0;   // free for the owner; only the formatter reads it
};

// A read failure of the device while a file is being read ("Stream read error").
class StreamReadError : public std::runtime_error {
public:
    StreamReadError();
};

inline constexpr int GenreCount = 126;
// The ID3v1 genre names, by genre number 0 to 125.
extern const std::array<std::string_view, GenreCount> GenreNames;

class TMPEGAudio {
public:
    // A new object: all-zero record, empty template and formatted text, HeaderOffset 0,
    // FormatSettings taken from the program's current locale.
    TMPEGAudio();

    // Stores the path and reads the file (ReadFileInfo).
    void SetFileName(const std::string &path);
    const std::string &GetFileName() const { return m_info.FileName; }

    // Fills the record for the file that FileName names.
    void ReadFileInfo();
    // Sets every field of the record to its reset value, then formats the stored
    // template again.
    void ClearInfo();
    bool IsValid() const;
    // The name of Genre(): an entry of GenreNames, or "Unknown" above 125.
    std::string GenreName() const;

    // The template formatter: items %NAME[,ALIGN[,WIDTH[,FILL]]]% in plain text.
    // FormatText stores the template, builds the text from the current record, stores
    // it as FormattedText and returns it; FormatItem expands one item given with its
    // enclosing percent signs. See FormatText.h for the number and time separators.
    std::string FormatText(const std::string &formatTemplate);
    std::string FormatItem(const std::string &item) const;
    const std::string &FormatTemplate() const { return m_formatTemplate; }
    const std::string &FormattedText() const { return m_formattedText; }

    // Called once for every 300 bytes read while scanning (see above).
    std::function<void()> ProcessPendingMessages;
    // Separators of the formatter's numbers and times.
    TFormatSettings FormatSettings;

    // The record, whole and field by field.
    const TMPEGFileInfo &FileInfo() const { return m_info; }
    const std::string &TagMarker() const { return m_info.TagMarker; }
    const std::string &Title() const { return m_info.Title; }
    const std::string &Artist() const { return m_info.Artist; }
    const std::string &Album() const { return m_info.Album; }
    const std::string &Year() const { return m_info.Year; }
    const std::string &Comment() const { return m_info.Comment; }
    std::uint8_t Genre() const { return m_info.Genre; }
    std::uint8_t Track() const { return m_info.Track; }
    std::uint16_t Duration() const { return m_info.Duration; }
    std::int32_t FileLength() const { return m_info.FileLength; }
    std::uint8_t Version() const { return m_info.Version; }
    std::uint8_t Layer() const { return m_info.Layer; }
    std::int32_t SampleRate() const { return m_info.SampleRate; }
    std::int32_t BitRate() const { return m_info.BitRate; }
    std::uint8_t Mode() const { return m_info.Mode; }
    bool Copyright() const { return m_info.Copyright; }
    bool Original() const { return m_info.Original; }
    bool ErrorProt() const { return m_info.ErrorProt; }
    bool Padding() const { return m_info.Padding; }
    std::uint16_t FrameLength() const { return m_info.FrameLength; }
    const std::string &FileName() const { return m_info.FileName; }
    std::int32_t FileAge() const { return m_info.FileAge; }
    const std::string &VolumeLabel() const { return m_info.VolumeLabel; }
    std::uint16_t Selected() const { return m_info.Selected; }
    void SetSelected(std::uint16_t value) { m_info.Selected = value; }

    // The last-write time converted from FileAge; kept by ClearInfo.
    const FileDateTime &FileDate() const { return m_fileDate; }
    // Offset of the first valid frame header that the last scan found (of the file's
    // last four bytes when it found none).
    std::int32_t HeaderOffset() const { return m_headerOffset; }

private:
    struct ReadResult;
    void readInto(ReadResult &result, const std::string &path);

    TMPEGFileInfo m_info;
    FileDateTime m_fileDate;
    std::int32_t m_headerOffset = 0;
    std::string m_formatTemplate;
    std::string m_formattedText;
};

// Decodes a frame header (its four bytes read big-endian) into the record's stream
// fields and Duration; returns whether the record is now valid.
bool DecodeFrameHeader(std::uint32_t header, TMPEGFileInfo &info);
// Frame length in bytes: bitRate * 144000 / sampleRate + padding, truncated; 0 when the
// sampling rate is 0 or less.
std::uint16_t CalcFrameLength(std::int32_t sampleRate, std::int32_t bitRate, int padding);
// FileLength > 5, Version, Layer, BitRate and SampleRate above 0, FileAge not 0.
bool IsValidInfo(const TMPEGFileInfo &info);
// The label of the file system that holds the path; empty when it has none or the
// path cannot be examined.
std::string DriveVolumeLabel(const std::string &path);

} // namespace zelbar
