#pragma once
// Runs of the real Zelbar program for the end-to-end tests: a fresh program folder
// (ZELBAR_HOME), dialogs answered through ZELBAR_DIALOG_ANSWERS and logged through
// ZELBAR_DIALOG_LOG, sound written to a WAV file, and SIGTERM to close it.
#include "support/Fixtures.h"
#include "support/EndWithTest.h"

#include "platform/Registry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <functional>

namespace playertest {

inline const QString ZelbarProgram = QStringLiteral(ZELBAR_BIN_DIR "/Zelbar");

inline bool waitFor(const std::function<bool()> &done, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

inline QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

inline void writeText(const QString &path, const QString &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(text.toUtf8());
}

// The lines of a section of an INI file as "key=value", in file order.
inline QStringList sectionLines(const QString &text, const QString &section)
{
    QStringList result;
    bool inside = false;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        if (line.startsWith(QLatin1Char('['))) {
            inside = line == QLatin1Char('[') + section + QLatin1Char(']');
            continue;
        }
        if (inside && !line.isEmpty())
            result.append(line);
    }
    return result;
}

inline QStringList keysOf(const QStringList &lines)
{
    QStringList keys;
    for (const QString &line : lines)
        keys.append(line.section(QLatin1Char('='), 0, 0));
    return keys;
}

inline QString valueOf(const QStringList &lines, const QString &key)
{
    for (const QString &line : lines)
        if (line.section(QLatin1Char('='), 0, 0) == key)
            return line.section(QLatin1Char('='), 1);
    return QStringLiteral("<missing>");
}

// The bytes of the samples mpg123 decodes from the song (its reference WAV goes to
// `folder`): what the player's WAV output holds once the song has played to its end.
inline qint64 decodedBytes(const QString &mp3, const QString &folder)
{
    const QString out = folder + QStringLiteral("/reference.wav");
    EXPECT_EQ(fixtures::run(QStringLiteral("mpg123"), {QStringLiteral("-q"), QStringLiteral("-w"), out, mp3}), 0);
    return qint64(fixtures::readWav(out).samples.size()) * 2;
}

// The name a second start handed over that the running player has not taken yet (the
// registry of the program folder that ZELBAR_HOME names keeps it); empty when none waits.
inline QString handOverValue()
{
    zelbar::Registry reg;
    if (!reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\"), false))
        return QString();
    return reg.ReadString(QStringLiteral("Zelbar Param"), QString());
}

// The locations of the playlist that the player saved at its exit in the program folder.
inline QStringList savedPlaylist(const QString &home)
{
    QStringList lines = readText(home + QStringLiteral("/Zelbar.M3U")).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

// One run of the player in a program folder.
class Player {
public:
    // The dialog log, the answers and the WAV output lie in `ownFiles`, the program
    // folder unless given.
    explicit Player(const QString &home, const QString &name = QStringLiteral("player"),
                    const QString &ownFiles = QString())
        : m_home(home),
          m_log((ownFiles.isEmpty() ? home : ownFiles) + QLatin1Char('/') + name + QStringLiteral(".dialogs")),
          m_answers((ownFiles.isEmpty() ? home : ownFiles) + QLatin1Char('/') + name + QStringLiteral(".answers")),
          m_wav((ownFiles.isEmpty() ? home : ownFiles) + QLatin1Char('/') + name + QStringLiteral(".wav"))
    {
    }
    ~Player()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    void answer(const QString &lines) { writeText(m_answers, lines); }
    // The text given as ZELBAR_HOME (the program folder itself unless set).
    void setHomeValue(const QString &value) { m_homeValue = value; }
    // Real windows and dialogs on the suite's X server (DISPLAY) instead of the
    // offscreen platform and answers from a file.
    void useRealWindows() { m_realWindows = true; }
    // Runs the player as another user (through setpriv; the test runs as root).
    void runAs(int uid) { m_uid = uid; }
    // Runs the player under a file size limit (ulimit -f) of that many bytes.
    void limitFileSize(qint64 bytes) { m_fileSizeLimit = bytes; }

    void start(const QStringList &args = {}, const QString &workingFolder = QString())
    {
        launch(ZelbarProgram, args, workingFolder);
    }

    // start() with the arguments as bytes, for names that are no UTF-8 (the process
    // class would send a replacement mark in their place): a shell execs the player
    // with each argument made by printf from its bytes.
    void startBytes(const QList<QByteArray> &args, const QString &workingFolder = QString())
    {
        QString script = QStringLiteral("exec \"$0\"");
        for (const QByteArray &arg : args) {
            QString octal;
            for (const char c : arg)
                octal += QStringLiteral("\\%1").arg(uint(static_cast<unsigned char>(c)), 3, 8, QLatin1Char('0'));
            script += QStringLiteral(" \"$(printf '%1')\"").arg(octal);
        }
        launch(QStringLiteral("sh"), {QStringLiteral("-c"), script, ZelbarProgram}, workingFolder);
    }

private:
    void launch(const QString &program, const QStringList &args, const QString &workingFolder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZELBAR_HOME"), m_homeValue.isEmpty() ? m_home : m_homeValue);
        env.insert(QStringLiteral("ZELBAR_OUTPUT"), QStringLiteral("wav:") + m_wav);
        if (m_realWindows) {
            env.remove(QStringLiteral("ZELBAR_DIALOG_LOG"));
            env.remove(QStringLiteral("ZELBAR_DIALOG_ANSWERS"));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        } else {
            env.insert(QStringLiteral("ZELBAR_DIALOG_LOG"), m_log);
            env.insert(QStringLiteral("ZELBAR_DIALOG_ANSWERS"), m_answers);
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setWorkingDirectory(workingFolder.isEmpty() ? m_home : workingFolder);
        const pid_t test = ::getpid();
        const qint64 limit = m_fileSizeLimit;
        m_process.setChildProcessModifier([test, limit] {
            testsupport::endInChildWithTest(test, SIGTERM);
            if (limit >= 0) {
                struct rlimit bounds {};
                ::getrlimit(RLIMIT_FSIZE, &bounds);
                bounds.rlim_cur = rlim_t(limit);
                ::setrlimit(RLIMIT_FSIZE, &bounds);
            }
        });
        if (m_uid >= 0) {
            const QString id = QString::number(m_uid);
            m_process.start(QStringLiteral("setpriv"),
                            QStringList{QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                                        QStringLiteral("--clear-groups"), QStringLiteral("--pdeathsig=keep"),
                                        program} +
                                args);
        } else {
            m_process.start(program, args);
        }
        ASSERT_TRUE(m_process.waitForStarted(10000));
    }

public:

    // The running player listens for the instance message (it then holds the lock
    // and has its close signals in place).
    bool waitListening() const
    {
        return waitFor([this] {
            return QFileInfo::exists(m_home + QStringLiteral("/Zelbar.socket"));
        });
    }
    bool waitDialog(const QString &kind) const
    {
        return waitFor([&] { return dialogs().contains(kind + QLatin1Char('\t')); });
    }
    // Some sound has reached the WAV output.
    bool waitSound() const
    {
        return waitFor([this] { return QFileInfo(m_wav).size() > 20000; });
    }

    bool running() const { return m_process.state() == QProcess::Running; }
    qint64 pid() const { return m_process.processId(); }

    // Sends SIGTERM and returns the exit code (-1 for a crash or a hang).
    int terminate() { return signal(SIGTERM); }
    int signal(int sig)
    {
        ::kill(static_cast<pid_t>(m_process.processId()), sig);
        return finish();
    }
    // A player that is not gone after a minute hangs: an exit that saves a list of
    // hundreds of thousands of rows takes several seconds, and many times that under
    // the sanitizers on a busy machine.
    int finish()
    {
        if (!m_process.waitForFinished(60000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
            return -1;
        }
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    QString dialogs() const { return readText(m_log); }
    QString wavPath() const { return m_wav; }

private:
    QString m_home;
    QString m_homeValue;
    bool m_realWindows = false;
    int m_uid = -1;
    qint64 m_fileSizeLimit = -1;
    QString m_log;
    QString m_answers;
    QString m_wav;
    QProcess m_process;
};

} // namespace playertest
