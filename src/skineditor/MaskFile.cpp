// MaskFile: reading and writing mask files (".msk") through the one key table.
#include "MaskFile.h"

#include "platform/IniFile.h"
#include "platform/LocalFiles.h"

#include <QFileInfo>

#include <type_traits>
#include <variant>

namespace zelbar {

namespace {

// Colour keys are bound through `int MaskRecord::*` pointers to TColor members. That works only
// while TColor is int, and this assert stops the build if it ever is not.
static_assert(std::is_same_v<TColor, int>, "colours and integers share one field kind");

// Where a key's value lives in the record: a text field, an integer field, or one of
// the four bounds of a layout object.
struct ObjectField {
    // Index into MaskRecord::Objects, from 0 to MaskObjectCount - 1, in MaskObjectNames order.
    int object;
    // Which of the four bounds of that object the key reads and writes.
    int MaskObjectBounds::*bound;
};
using Field = std::variant<QString MaskRecord::*, int MaskRecord::*, ObjectField>;

// Pairs a key's public description with the place its value is stored. The table's order is the
// order in which keys are written.
struct Binding {
    MaskKey key;
    Field field;
};

// Integer and colour keys go through ReadInteger/WriteInteger and numberDefault. Every other form
// goes through the text calls and textDefault.
bool isNumber(MaskForm form)
{
    return form == MaskForm::Integer || form == MaskForm::Colour;
}

// Templated on the record so that a const MaskRecord gives a const reference for writing and a
// mutable one gives an assignable reference for reading. std::get throws on a binding that holds
// no text pointer, so callers choose with isNumber first.
template <typename Record> auto &textIn(Record &mask, const Binding &b)
{
    return mask.*std::get<QString MaskRecord::*>(b.field);
}

// An object binding first picks the array element and then the bound. For example, {object 3,
// &MaskObjectBounds::Top} reaches mask.Objects[3].Top, the key "Play List-T".
template <typename Record> auto &numberIn(Record &mask, const Binding &b)
{
    if (const auto *object = std::get_if<ObjectField>(&b.field))
        return mask.Objects[static_cast<std::size_t>(object->object)].*(object->bound);
    return mask.*std::get<int MaskRecord::*>(b.field);
}

// The order must match the MaskBound enumerators (Width, Height, Top, Left), because the table
// pairs MaskBound(b) with boundFields()[b].
const std::array<int MaskObjectBounds::*, 4> &boundFields()
{
    static const std::array<int MaskObjectBounds::*, 4> fields = {
        &MaskObjectBounds::Width, &MaskObjectBounds::Height, &MaskObjectBounds::Top,
        &MaskObjectBounds::Left};
    return fields;
}

// Built once, on first use. The text and number helpers append in call order, and that order fixes
// both the write order and the order MaskKeys reports.
const std::vector<Binding> &bindings()
{
    static const std::vector<Binding> table = [] {
        std::vector<Binding> t;
        // Text keys carry their textDefault, a numberDefault of 0, and are always written.
        const auto text = [&t](const char *name, MaskForm form, const QString &def,
                               QString MaskRecord::*field) {
            t.push_back({MaskKey{QString::fromLatin1(name), form, def, 0, true}, field});
        };
        // `written` stays true for every call but TimeColor's.
        const auto number = [&t](const char *name, MaskForm form, int def, int MaskRecord::*field,
                                 bool written = true) {
            t.push_back({MaskKey{QString::fromLatin1(name), form, QString(), def, written}, field});
        };
        using F = MaskForm;
        // The default slider word is taken from the word list itself, so it is exactly the word
        // SliderKindOf reads as horizontal.
        const QString horizontal = SliderKindWord(MaskSliderKind::Horizontal);

        text("BackImage", F::BitmapName, QString(), &MaskRecord::BackImage);
        number("BackColor", F::Colour, cl::Olive, &MaskRecord::BackColor);
        text("SliderThumb", F::BitmapName, QString(), &MaskRecord::SliderThumb);
        number("SliderColor", F::Colour, cl::White, &MaskRecord::SliderColor);
        text("SliderKind", F::KindWord, horizontal, &MaskRecord::SliderKind);
        number("TimeFont", F::Integer, 12, &MaskRecord::TimeFont);
        number("TitleFont", F::Integer, 12, &MaskRecord::TitleFont);
        number("TitleColor", F::Colour, cl::White, &MaskRecord::TitleColor);
        text("VUKind", F::KindWord, VuKindWord(MaskVuKind::Horizontal), &MaskRecord::VUKind);
        number("VUColor", F::Colour, cl::White, &MaskRecord::VUColor);
        text("PlayBtn", F::BitmapName, QString(), &MaskRecord::PlayBtn);
        text("PauseBtn", F::BitmapName, QString(), &MaskRecord::PauseBtn);
        text("StopBtn", F::BitmapName, QString(), &MaskRecord::StopBtn);
        text("OpenBtn", F::BitmapName, QString(), &MaskRecord::OpenBtn);
        text("PrevBtn", F::BitmapName, QString(), &MaskRecord::PrevBtn);
        text("NextBtn", F::BitmapName, QString(), &MaskRecord::NextBtn);
        text("LoopBtn", F::BitmapName, QString(), &MaskRecord::LoopBtn);
        text("RandBtn", F::BitmapName, QString(), &MaskRecord::RandBtn);
        // 20 objects times 4 bounds gives 80 keys, object by object: "Slider-W", "Slider-H",
        // "Slider-T", "Slider-L", then "Song Title-W" and so on, each defaulting to 0.
        for (int object = 0; object < MaskObjectCount; ++object) {
            for (int b = 0; b < 4; ++b) {
                const auto bound = static_cast<MaskBound>(b);
                t.push_back({MaskKey{MaskObjectKey(object, bound), F::Integer, QString(), 0, true},
                             ObjectField{object, boundFields()[static_cast<std::size_t>(b)]}});
            }
        }
        number("Volume-L", F::Integer, 0, &MaskRecord::VolumeL);
        number("Volume-T", F::Integer, 0, &MaskRecord::VolumeT);
        number("Balance-L", F::Integer, 0, &MaskRecord::BalanceL);
        number("Balance-T", F::Integer, 0, &MaskRecord::BalanceT);
        number("BestColor1", F::Colour, cl::Blue, &MaskRecord::BestColor1);
        number("BestColor2", F::Colour, cl::White, &MaskRecord::BestColor2);
        text("Author", F::Text, QStringLiteral("Dorin Kasvel"), &MaskRecord::Author);
        // Only the editor's test window reads it; a save keeps the line a file has.
        number("TimeColor", F::Colour, cl::White, &MaskRecord::TimeColor, false);
        return t;
    }();
    return table;
}

} // namespace

QString MaskSection()
{
    return QStringLiteral("Zelbar Mask");
}

// Copies the keys out of the binding table once, so it lists the same keys in the same order, with
// TimeColor last.
const std::vector<MaskKey> &MaskKeys()
{
    static const std::vector<MaskKey> keys = [] {
        std::vector<MaskKey> k;
        for (const Binding &b : bindings())
            k.push_back(b.key);
        return k;
    }();
    return keys;
}

const QStringList &MaskObjectNames()
{
    // "Configration" and "Buttom" are the names every mask file carries.
    static const QStringList names = {
        QStringLiteral("Slider"), QStringLiteral("Song Title"), QStringLiteral("About"),
        QStringLiteral("Play List"), QStringLiteral("Information"), QStringLiteral("Configration"),
        QStringLiteral("On Top"), QStringLiteral("Minimize"), QStringLiteral("Close"),
        QStringLiteral("Play Time"), QStringLiteral("VU-Meter R"), QStringLiteral("VU-Meter L"),
        QStringLiteral("Play Buttom"), QStringLiteral("Pause Buttom"), QStringLiteral("Stop Buttom"),
        QStringLiteral("Open Buttom"), QStringLiteral("Prev Buttom"), QStringLiteral("Next Buttom"),
        QStringLiteral("Loop Buttom"), QStringLiteral("Rand Buttom")};
    return names;
}

// `object` must be 0 to 19. The bound indexes the suffixes in MaskBound order, so (9,
// MaskBound::Top) gives "Play Time-T".
QString MaskObjectKey(int object, MaskBound bound)
{
    static const char *const suffixes[4] = {"-W", "-H", "-T", "-L"};
    return MaskObjectNames().at(object) + QLatin1String(suffixes[static_cast<int>(bound)]);
}

const QStringList &SliderKindWords()
{
    static const QStringList words = {QStringLiteral("Vertical"), QStringLiteral("Horizontal")};
    return words;
}

QString SliderKindWord(MaskSliderKind kind)
{
    // The enumerator's value indexes the word list: Vertical is 0, Horizontal is 1.
    return SliderKindWords().at(static_cast<int>(kind));
}

MaskSliderKind SliderKindOf(const QString &word)
{
    return word == SliderKindWord(MaskSliderKind::Horizontal) ? MaskSliderKind::Horizontal
                                                              : MaskSliderKind::Vertical;
}

const QStringList &VuKindWords()
{
    static const QStringList words = {QStringLiteral("Horizontal"), QStringLiteral("Vertical"),
                                      QStringLiteral("Pie"), QStringLiteral("Needle"),
                                      QStringLiteral("Grad Vertical")};
    return words;
}

QString VuKindWord(MaskVuKind kind)
{
    return VuKindWords().at(static_cast<int>(kind));
}

std::optional<MaskVuKind> VuKindOf(const QString &word)
{
    // The word's position equals the enumerator, so "Pie" gives 2, which is Pie. "pie" or an empty
    // text gives -1, which is none.
    const qsizetype at = VuKindWords().indexOf(word); // case-sensitive
    if (at < 0)
        return std::nullopt;
    return static_cast<MaskVuKind>(at);
}

// Defaults come from the same table that ReadMask falls back on, so a new record and a read of an
// empty file agree.
MaskRecord::MaskRecord()
{
    for (const Binding &b : bindings()) {
        if (isNumber(b.key.form))
            numberIn(*this, b) = b.key.numberDefault;
        else
            textIn(*this, b) = b.key.textDefault;
    }
}

MaskRecord ReadMask(const QString &path)
{
    const IniFile ini(path);
    const QString section = MaskSection();
    MaskRecord mask;
    // Every key, including TimeColor, is read with its own default, so a key that is missing or
    // unreadable never leaves a field unset.
    for (const Binding &b : bindings()) {
        if (isNumber(b.key.form))
            numberIn(mask, b) = ini.ReadInteger(section, b.key.name, b.key.numberDefault);
        else
            textIn(mask, b) = ini.ReadString(section, b.key.name, b.key.textDefault);
    }
    return mask;
}

void WriteMask(const QString &path, const MaskRecord &mask)
{
    IniFile ini(path);
    const QString section = MaskSection();
    // One update: the file is replaced once, whole, or not at all.
    ini.BeginUpdate();
    for (const Binding &b : bindings()) {
        // Skipping TimeColor leaves its line in the file untouched.
        if (!b.key.written)
            continue;
        if (isNumber(b.key.form))
            ini.WriteInteger(section, b.key.name, numberIn(mask, b));
        else
            ini.WriteString(section, b.key.name, textIn(mask, b));
    }
    // Closes the one update opened above. All the writes between the two calls form a single
    // replacement of the file.
    ini.EndUpdate();
}

bool MaskFileExists(const QString &path)
{
    // An empty path is refused before the file system is asked.
    return !path.isEmpty() && isFile(path);
}

QString MaskBitmapPath(const QString &maskPath, const QString &name)
{
    if (name.isEmpty())
        return QString();
    // Keeps the path up to and including the last "/": "C:/Skins/a.msk" gives "C:/Skins/". A path
    // with no "/" gives an empty folder, so the name stands alone.
    const QString folder = maskPath.left(maskPath.lastIndexOf(QLatin1Char('/')) + 1);
    QString relative = name;
    // Backslashes are turned into "/" before the checks, so "..\x.bmp" is caught like "../x.bmp".
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A mask names pictures beside it: a name that climbs out of its folder ("..") or
    // starts at the root would let a downloaded mask read any picture on the disk.
    if (relative.startsWith(QLatin1Char('/')) ||
        relative.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QString();
    const QString path = folder + relative;
    // A name that passes the checks still gives empty when no file is there.
    return isFile(path) ? path : QString();
}

} // namespace zelbar
