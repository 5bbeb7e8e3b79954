#pragma once
// An X server of a test program's own (Xvfb), for tests that move the pointer, read
// the screen back or click windows: other tests that run at the same time on the
// suite's display can neither cover its windows nor move its pointer. start() points
// DISPLAY at it for this process and the programs it starts. Without Xvfb it leaves
// DISPLAY as it is. The server ends with the test program, also when the program is
// killed or ends without destroying this object, and by itself once its last client
// has gone; its end closes the X clients still on it.
#include "support/EndWithTest.h"

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace testsupport {

class PrivateDisplay {
public:
    ~PrivateDisplay()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
        }
    }

    // True when DISPLAY names a server of this program's own.
    bool start(const QString &screen = QStringLiteral("1280x1024x24"))
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return false;
        endWithTest(m_server);
        // Xvfb picks a free display number and writes it to the descriptor given.
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                QStringLiteral("-screen"), QStringLiteral("0"), screen,
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                QStringLiteral("-terminate")});
        if (!m_server.waitForStarted(5000))
            return false;
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        number = number.trimmed();
        if (number.isEmpty())
            return false;
        qputenv("DISPLAY", ":" + number);
        return true;
    }

    // The server's process, 0 when none runs.
    qint64 processId() const { return m_server.processId(); }

private:
    QProcess m_server;
};

} // namespace testsupport
