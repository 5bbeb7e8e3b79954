// Plays one file through the engine component to its end and exits: the process the
// engine benchmark times against mpg123 doing the same work. The output comes from
// ZELBAR_OUTPUT (for example "wav:FILE" or "pulse").
//
// usage: engine_play FILE
#include "engine/XaudioPlayer.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    zelbar::engine::initGlobal();
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: engine_play FILE\n");
        return 2;
    }
    int result = 0;
    {
        TXaudioPlayer player;
        player.OnNotifyPlayerState = [](TXaudioPlayer *, int state) {
            if (state == TXaudioPlayer::StateEndOfStream)
                QCoreApplication::quit();
        };
        player.OnNotifyNack = [&result](TXaudioPlayer *sender, std::uint8_t command, std::int16_t code) {
            std::fprintf(stderr, "command %d refused: %s\n", command,
                         qPrintable(sender->ErrorString(code)));
            result = 1;
            QCoreApplication::quit();
        };
        player.SetOutputName(QStringLiteral("/dev/dsound/0"));
        player.InputOpen(QString::fromLocal8Bit(argv[1]));
        player.Play();
        app.exec();
        player.Exit();
    }
    return result;
}
