#pragma once
// A desktop entry read as a launcher reads it, for the tests of the file
// associations: the keys of its [Desktop Entry] group, and the program and arguments
// its Exec value starts for a file.
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace testsupport {

// The keys of the [Desktop Entry] group, values as they stand in the file.
inline QMap<QString, QString> desktopEntryKeys(const QString &path)
{
    QMap<QString, QString> keys;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return keys;
    bool inGroup = false;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (inGroup && eq > 0)
            keys.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return keys;
}

// The words an Exec value starts for the files, by the desktop entry rules: first the
// escapes of a string value (\s \n \t \r \\), then the words: blanks separate them,
// double quotes group, and inside quotes a backslash takes the next character (one
// of the double quote, the backquote, "$" and the backslash) literally. An unquoted
// word "%f" is the one file (a launcher starts the program once for each file), "%F"
// all the files, one word each, "%%" anywhere a "%". Nothing when the value breaks a
// rule: an open quote, another escape, a reserved character unquoted, a field code
// inside quotes, an unknown field code, "%f" for more than one file.
inline std::optional<QStringList> execArguments(const QString &value, const QStringList &files)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\')) {
            text += value[i];
            continue;
        }
        if (++i == value.size())
            return std::nullopt;
        const char c = value[i].toLatin1();
        text += c == 's' ? QStringLiteral(" ") : c == 'n' ? QStringLiteral("\n") : c == 't' ? QStringLiteral("\t")
              : c == 'r' ? QStringLiteral("\r") : c == '\\' ? QStringLiteral("\\") : QString();
        if (!QStringLiteral("sntr\\").contains(QLatin1Char(c)))
            return std::nullopt;
    }

    static const QString reserved = QStringLiteral("\t\n\"'\\><~|&;$*?#()`");
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ')) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else if (c == QLatin1Char('"')) {
            if (inWord)
                return std::nullopt; // quotes hold a whole word
            for (++i; i < text.size() && text[i] != QLatin1Char('"'); ++i) {
                if (text[i] == QLatin1Char('\\')) {
                    if (++i == text.size() || !QStringLiteral("\"`$\\").contains(text[i]))
                        return std::nullopt;
                    word += text[i];
                } else if (text[i] == QLatin1Char('%')) {
                    if (++i == text.size() || text[i] != QLatin1Char('%'))
                        return std::nullopt; // no field code inside quotes
                    word += QLatin1Char('%');
                } else {
                    word += text[i];
                }
            }
            if (i == text.size())
                return std::nullopt;
            words.append(word);
            word.clear();
            if (i + 1 < text.size() && text[i + 1] != QLatin1Char(' '))
                return std::nullopt;
        } else if (c == QLatin1Char('%')) {
            if (i + 1 == text.size())
                return std::nullopt;
            const QChar code = text[++i];
            if (code == QLatin1Char('%')) {
                word += code;
                inWord = true;
            } else if ((code == QLatin1Char('f') || code == QLatin1Char('F')) && !inWord &&
                       (i + 1 == text.size() || text[i + 1] == QLatin1Char(' '))) {
                if (code == QLatin1Char('f') && files.size() > 1)
                    return std::nullopt;
                words += files;
            } else {
                return std::nullopt;
            }
        } else if (reserved.contains(c)) {
            return std::nullopt;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

inline std::optional<QStringList> execArguments(const QString &value, const QString &file)
{
    return execArguments(value, QStringList{file});
}

} // namespace testsupport
