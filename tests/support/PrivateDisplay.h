#pragma once
// An X server of a test program's own (Xvfb), for tests that move the pointer, read
// the screen back or click windows: other tests that run at the same time on the
// suite's display can neither cover its windows nor move its pointer. start() points
// DISPLAY at it for this process and the programs it starts. Without Xvfb it leaves
// DISPLAY as it is. The server also ends by itself once its last client has gone, so
// that a program that ends without destroying this object leaves none behind.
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

private:
    QProcess m_server;
};

} // namespace testsupport
