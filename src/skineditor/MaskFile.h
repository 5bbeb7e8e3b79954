#pragma once
// MaskFile: the mask file (".msk") that dresses the player's skinned window, written
// by the skin editor and read by the player, the editor's layout window and its test
// window. It is a profile (INI) file with the one section "Zelbar Mask"; every key,
// its value form and its default stand once in the key table below, and every reader
// and the writer go through it.
//
// ReadMask reads every key through IniFile, so the profile rules hold: section and key
// names in any letter case, the first section and key of a name win, a value is the
// text after the first "=" with its blanks removed (at most 1023 characters), nothing
// outside the section is read. Integers and colours read in signed decimal or as "$",
// "0x" or "0X" and one to eight hexadecimal digits taken as a 32-bit pattern (no sign
// before those); any other text, an empty value or a missing key gives the key's
// default, as does a file that is missing or cannot be read. Texts, bitmap names and
// kind words are taken as they stand; a key that is there with an empty value reads
// as empty. The kind words keep their text: SliderKindOf and VuKindOf turn them into
// kinds by the format's exact comparison, letter case included.
//
// WriteMask writes every key but "TimeColor", in the table's order, through IniFile in
// one update: a key that stands in the file keeps its place (and its spelling), a
// missing key is appended at the end of the section, the section and the file are
// created when missing, and every other line (foreign keys, other sections, comments,
// "TimeColor") stays as it was. The file is replaced in one atomic step, so a failed
// save leaves the old file whole; it throws ClassLibError "Unable to write to <path>".
//
// Bitmaps are not part of the file: a bitmap name is a file name below the mask file's
// folder (MaskBitmapPath). None of this touches a window.
#include "platform/WinColor.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace zelbar {

// "Zelbar Mask", the one section of a mask file.
QString MaskSection();

enum class MaskForm {
    Text,       // the text as it stands
    Integer,    // signed decimal when written
    Colour,     // an integer holding a Windows colour value ($00BBGGRR)
    BitmapName, // the name of a bitmap file beside the mask file; empty for none
    KindWord,   // one of a fixed list of words, compared exactly
};

struct MaskKey {
    QString name;
    MaskForm form = MaskForm::Text;
    QString textDefault;   // the default of a text, bitmap name or kind word
    int numberDefault = 0; // the default of an integer or a colour
    bool written = true;   // false for "TimeColor", which is read but never written
};

// Every key of the section, in the order WriteMask writes them (a new file holds them
// in this order), followed by the keys that are only read.
const std::vector<MaskKey> &MaskKeys();

// The 20 layout objects of the skinned window, in their fixed order: their item texts
// ("Slider", "Song Title", ... "Rand Buttom"), which the windows list and from which
// each object's four keys are formed.
inline constexpr int MaskObjectCount = 20;
const QStringList &MaskObjectNames();

// The four keys of an object: its item text followed by "-W", "-H", "-T" or "-L".
enum class MaskBound { Width, Height, Top, Left };
QString MaskObjectKey(int object, MaskBound bound);

// Slider orientations, in the order of the editor's orientation list.
enum class MaskSliderKind { Vertical, Horizontal };
// "Vertical", "Horizontal".
const QStringList &SliderKindWords();
QString SliderKindWord(MaskSliderKind kind);
// Exactly "Horizontal" is horizontal; any other text, the same word in another letter
// case too, is vertical.
MaskSliderKind SliderKindOf(const QString &word);

// Level-meter kinds, in the order of the editor's kind list. GradVertical stands for
// the two block gauges shown in place of the level meters.
enum class MaskVuKind { Horizontal, Vertical, Pie, Needle, GradVertical };
// "Horizontal", "Vertical", "Pie", "Needle", "Grad Vertical".
const QStringList &VuKindWords();
QString VuKindWord(MaskVuKind kind);
// The kind whose word the text is exactly, letter case included; none for any other
// text, which leaves a reader's kind as it was.
std::optional<MaskVuKind> VuKindOf(const QString &word);

// Bounds of a layout object in the skinned window's client area (origin at the top
// left of the back bitmap). Kept as the four values of the file rather than a QRect,
// whose right edge could not hold every pair of 32-bit values the file may give.
struct MaskObjectBounds {
    int Width = 0;  // "-W"
    int Height = 0; // "-H"
    int Top = 0;    // "-T"
    int Left = 0;   // "-L"
    bool operator==(const MaskObjectBounds &) const = default;
};

// Every value of a mask, named by its key. A new record holds the defaults of the key
// table.
struct MaskRecord {
    MaskRecord();

    QString BackImage;  // back bitmap; the window's size and outline
    TColor BackColor;   // colour cut out of the back bitmap
    QString SliderThumb; // thumb bitmap of the seek slider, both orientations
    TColor SliderColor;
    QString SliderKind; // kind word, see SliderKindOf
    int TimeFont;       // font sizes in points
    int TitleFont;
    TColor TitleColor;
    QString VUKind;     // kind word, see VuKindOf
    TColor VUColor;
    // Glyph bitmaps (four images side by side) of the eight glyph buttons.
    QString PlayBtn, PauseBtn, StopBtn, OpenBtn, PrevBtn, NextBtn, LoopBtn, RandBtn;
    std::array<MaskObjectBounds, MaskObjectCount> Objects; // in MaskObjectNames order
    int VolumeL, VolumeT;   // "Volume-L", "Volume-T"
    int BalanceL, BalanceT; // "Balance-L", "Balance-T"
    TColor BestColor1, BestColor2; // the skin's two theme colours
    QString Author;
    TColor TimeColor; // background of the play time; read only, never written

    bool operator==(const MaskRecord &) const = default;
};

MaskRecord ReadMask(const QString &path);
void WriteMask(const QString &path, const MaskRecord &mask);

// True when a file (not a folder) is at the path: the readers do nothing otherwise.
bool MaskFileExists(const QString &path);

// The file a bitmap name of the mask at `maskPath` stands for: the mask's folder (its
// path up to and including the last "/") followed by the name, a "\" in the name read
// as "/", so that "Glyphs\Play.bmp" lies below that folder. Empty when the name is
// empty, when it leaves the folder (an absolute name, or a ".." part), or when no file
// is there: the picture that the key sets then stays as it was.
QString MaskBitmapPath(const QString &maskPath, const QString &name);

} // namespace zelbar
