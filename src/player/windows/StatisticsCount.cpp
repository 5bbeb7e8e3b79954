// Counting a song that played to its end in the statistics list: one row per song
// name ("name TAB count TAB path"), the count of the first row of that name raised,
// or a new row with the count 1.
#include "player/bar/MainBar.h"
#include "player/windows/Statistics.h"

#include "widgets/FnpListBox.h"

#include <QLabel>

namespace zelbar {

void CountPlayedSong()
{
    if (!Form9 || !Form1)
        return;
    CountSongIn(Form9->StatListBox, Form1->LFileName->text());
}

void CountSongIn(TFnpListBox *list, const QString &path)
{
    if (path.isEmpty())
        return; // no song: nothing was played
    // A TAB in a file name would split the name column; it is stored as a blank.
    const QString name = StatSongName(path).replace(QLatin1Char('\t'), QLatin1Char(' '));
    // The name column is compared in place: the rows are many, and a copy of each
    // name would cost more than the comparison.
    const auto named = [&name](const QString &row) {
        return row.startsWith(name) && (row.size() == name.size() || row.at(name.size()) == QLatin1Char('\t'));
    };
    for (int i = 0; i < list->Count(); ++i) {
        const QString row = list->Item(i);
        if (named(row)) {
            list->setItem(i, CountedStatRow(row, path));
            return;
        }
    }
    // In a sorted list the new row lands at its place by name.
    list->Add(StatRow(name, 1, path));
}

} // namespace zelbar
