#pragma once
// The timed and counted shutdown on the real windows. The system's shutdown is
// replaced (ZELBAR_SHUTDOWN_COMMAND) by a script that logs each call and answers
// with the exit code the test chose; ShutTimer's ticks are driven by the test, one
// call of its handler per minute, so no test waits for a real minute.
#include "PlaylistWindowFixture.h"

#include "engine/XaudioPlayer.h"
#include "player/windows/RadioGroup.h"
#include "widgets/SpinEdit.h"

#include <QFile>
#include <QTemporaryDir>

namespace shutdowntest {

class Shutdown : public plwintest::PlaylistWindow {
protected:
    QTemporaryDir scripts;

    void SetUp() override
    {
        PlaylistWindow::SetUp();
        replaceShutdown(1);
        zelbar::Form1->ShutTimer->stop();
        zelbar::Form2->ShutDownGroup->setItemIndex(3);
        zelbar::Form2->OkBtnClick();
    }
    void TearDown() override
    {
        zelbar::Form1->ShutTimer->stop();
        qunsetenv("ZELBAR_SHUTDOWN_COMMAND");
        PlaylistWindow::TearDown();
    }

    // The replacement of the system's shutdown: it logs its argument and exits with
    // the given code (0 accepts the request).
    void replaceShutdown(int exitCode)
    {
        const QString script = scripts.filePath(QStringLiteral("shutdown.sh"));
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\nexit %2\n")
                    .arg(logPath())
                    .arg(exitCode)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("ZELBAR_SHUTDOWN_COMMAND", script.toLocal8Bit());
    }
    QString logPath() const { return scripts.filePath(QStringLiteral("calls.log")); }
    // The requests the system got so far.
    int requests() const
    {
        QFile f(logPath());
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return f.readAll().count('\n');
    }

    // The Preferences' Ok with a mode and the two numbers.
    void arm(int mode, int minutes = 5, int songs = 5)
    {
        zelbar::Form2->ShutDownGroup->setItemIndex(mode);
        zelbar::Form2->STime->setValue(minutes);
        zelbar::Form2->NSongs->setValue(songs);
        zelbar::Form2->OkBtnClick();
    }
    static QString readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static void songEnds()
    {
        zelbar::Form1->XaudioPlayerNotifyPlayerState(TXaudioPlayer::StateEndOfStream);
    }
};

} // namespace shutdowntest
