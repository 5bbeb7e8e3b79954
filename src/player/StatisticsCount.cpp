// Counting a song that played to its end in the statistics list: one row per song
// name ("name TAB count TAB path"), the count of the first row of that name raised,
// or a new row with the count 1.
#include "MainBar.h"
#include "Statistics.h"

#include "platform/ClassLibError.h"
#include "widgets/FnpListBox.h"

#include <QLabel>

namespace zelbar {

QString StatSongName(const QString &path)
{
    const QString cut = path.left(qMax(0, path.size() - 4));
    return cut.mid(cut.lastIndexOf(QLatin1Char('/')) + 1);
}

void CountPlayedSong()
{
    if (!Form9 || !Form1)
        return;
    const QString path = Form1->LFileName->text();
    const QString name = StatSongName(path);
    TFnpListBox *list = Form9->StatListBox;
    const QChar tab = QLatin1Char('\t');
    for (int i = 0; i < list->Count(); ++i) {
        const QString row = list->Item(i);
        if (row.section(tab, 0, 0) != name)
            continue;
        const QString countText = row.section(tab, 1, 1);
        bool ok = false;
        const int count = countText.trimmed().toInt(&ok);
        if (!ok)
            throw ClassLibError::invalidInteger(countText);
        list->setItem(i, name + tab + QString::number(count + 1) + tab + path);
        return;
    }
    list->Add(name + tab + QStringLiteral("1") + tab + path);
}

} // namespace zelbar
