// Fuzz target of "Statistics.INF". An input is the bytes of a statistics file. Every
// line is a row; the rows' columns and counts are taken (a count is a number or a
// conversion error, never a crash), a sort by name keeps every row and a sort by number
// orders the counts from the highest down; the rows written and read again are the
// rows, and a second write changes no byte. Writing the rows back over the file they
// came from leaves its bytes, line ends included, as they were.
#include "FuzzSupport.h"
#include "platform/ClassLibError.h"
#include "player/formats/StatisticsFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>

using namespace zelbar;

namespace {

using fuzz::check;

QByteArray readBack(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string &dir = fuzz::scratchFolder("statistics_fuzz");
    const std::string input = dir + "/Statistics.INF";
    const QString copy = QFile::decodeName((dir + "/copy.INF").c_str());
    fuzz::writeNewFile(input, data, size);

    const StatisticsRead read = ReadStatistics(QFile::decodeName(input.c_str()));
    check(read.error.isEmpty(), "a regular file does not read");
    const QStringList &rows = read.rows;
    const auto breaks = std::count_if(data, data + size, [](std::uint8_t b) { return b == '\n' || b == '\r'; });
    check(rows.size() <= breaks + 1, "more rows than lines");

    for (const QString &row : rows) {
        check(!row.contains(QLatin1Char('\n')) && !row.contains(QLatin1Char('\r')), "a row holds a line break");
        const QString name = StatRowName(row);
        check(row.startsWith(name), "the name is not the start of its row");
        check(!name.contains(QLatin1Char('\t')), "the name holds a TAB");
        check(StatRowPath(row).size() <= row.size(), "the path is longer than its row");
        try {
            const int count = StatRowCount(row);
            const QString counted = CountedStatRow(row, QStringLiteral("/p"));
            check(StatRowName(counted) == name, "counting changes the name");
            check(StatRowCount(counted) == (count == 2147483647 ? count : count + 1), "counting does not add one");
            check(StatRowPath(counted) == QStringLiteral("/p"), "counting does not take the path");
        } catch (const ClassLibError &) {
        }
    }

    QStringList byName = rows;
    SortStatRowsByName(byName);
    QStringList a = rows, b = byName;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    check(a == b, "sorting by name loses or makes rows");
    QStringList byNumber = rows;
    try {
        SortStatRowsByNumber(byNumber);
        for (qsizetype i = 1; i < byNumber.size(); ++i)
            check(StatRowCount(byNumber[i - 1]) >= StatRowCount(byNumber[i]), "counts rise after a sort by number");
    } catch (const ClassLibError &) {
    }

    try {
        WriteStatistics(copy, rows);
        const QByteArray first = readBack(copy);
        const StatisticsRead again = ReadStatistics(copy);
        check(again.error.isEmpty() && again.rows == rows, "written rows read back otherwise");
        WriteStatistics(copy, again.rows);
        check(readBack(copy) == first, "a second write changes the file");
        if (!rows.isEmpty()) {
            const QString inputPath = QFile::decodeName(input.c_str());
            WriteStatistics(inputPath, rows);
            check(readBack(inputPath) ==
                      QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)),
                  "writing back the rows that were read changes the file");
        }
    } catch (const ClassLibError &) {
        check(false, "rows cannot be written to the private folder");
    }
    return 0;
}
