// DialogHook: the one road of every modal dialog, which tests answer.
#include "DialogHook.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QTextStream>

namespace zelbar::dialogs {

namespace {

struct State {
    QMutex mutex;
    Answerer answerer;
    bool fileRead = false;
    QHash<QString, QStringList> fileAnswers; // kind -> answers still to give, in order
};

// A function-local static: built on the first call, and shared by every later call and every
// thread.
State &state()
{
    static State s;
    return s;
}

// fileRead is set before any check, so an unset variable or a file that cannot be opened is never
// tried again. Each line "kind=answer" queues the answer under the trimmed kind; the answer is
// everything after the first '=', kept untrimmed. Two lines "ErrorBox=1" and "ErrorBox=2" are
// given out as "1", then "2". A line with no '=', or with '=' first, is skipped.
void readAnswerFile(State &s)
{
    s.fileRead = true;
    const QString path = qEnvironmentVariable("ZELBAR_DIALOG_ANSWERS");
    if (path.isEmpty())
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            s.fileAnswers[line.left(eq).trimmed()].append(line.mid(eq + 1));
    }
}

QString escaped(QString text)
{
    // Backslashes are doubled first, so the backslashes that the next two replacements add are not
    // doubled again. Each request then stays on one tab-separated line.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return text;
}

void logRequest(const Request &request)
{
    const QString path = qEnvironmentVariable("ZELBAR_DIALOG_LOG");
    if (path.isEmpty())
        return;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    const QString line = request.kind + QLatin1Char('\t') + escaped(request.title) +
                         QLatin1Char('\t') + escaped(request.text) + QLatin1Char('\n');
    f.write(line.toUtf8());
}

} // namespace

void setAnswerer(Answerer answerer)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.answerer = std::move(answerer);
}

std::optional<QVariant> ask(const Request &request)
{
    State &s = state();
    Answerer answerer;
    {
        QMutexLocker lock(&s.mutex);
        // Only a copy is taken under the lock.
        answerer = s.answerer;
    }
    // The answerer runs outside the lock: it may itself open a dialog or install
    // another answerer.
    if (answerer)
        return answerer(request);

    // With neither variable set, the caller gets no answer and shows the real dialog.
    if (qEnvironmentVariableIsEmpty("ZELBAR_DIALOG_ANSWERS") &&
        qEnvironmentVariableIsEmpty("ZELBAR_DIALOG_LOG"))
        return std::nullopt;

    logRequest(request);
    QMutexLocker lock(&s.mutex);
    if (!s.fileRead)
        readAnswerFile(s);
    // An unseen kind gets an empty list here; that kind, or one whose answers are used up, gets
    // request.cancel.
    QStringList &answers = s.fileAnswers[request.kind];
    if (answers.isEmpty())
        return request.cancel;
    return QVariant(answers.takeFirst());
}

} // namespace zelbar::dialogs
