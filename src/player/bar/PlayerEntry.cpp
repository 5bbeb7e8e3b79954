// runPlayer: the single-instance decision, the eleven windows in their order, the
// settings and the message loop.
#include "player/bar/PlayerEntry.h"

#include "engine/XaudioPlayer.h"
#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/ClassLibError.h"
#include "platform/ProgramFolder.h"
#include "platform/text/LocalText.h"
#include "platform/ProgramIcons.h"
#include "platform/Registry.h"
#include "platform/StartWarmUp.h"
#include "player/bar/InstanceGuard.h"
#include "player/bar/MainBar.h"
#include "player/bar/PlayerState.h"
#include "player/formats/PlaylistFiles.h"
#include "player/windows/About.h"
#include "player/windows/AddFiles.h"
#include "player/windows/Equalizer.h"
#include "player/windows/FileInfo.h"
#include "player/windows/MaskSplash.h"
#include "player/windows/Playlist.h"
#include "player/windows/Preferences.h"
#include "player/windows/Skinned.h"
#include "player/windows/Statistics.h"
#include "player/windows/TagEditor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace zelbar {

namespace {

// The write end is used from the signal handler, which may do nothing but write().
int SignalPipe[2] = {-1, -1};
bool PlayerReady = false;

extern "C" void onCloseSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(SignalPipe[1], &byte, 1);
}

void installCloseSignals()
{
    if (::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = onCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
}

// A close signal. A box that asks is closed first, so that neither logout nor
// Ctrl+C waits for an answer; during start-up the close waits for its end, which
// then comes at once (see CloseRequested).
void closePlayer()
{
    CloseRequested = true;
    closeModalBoxes();
    if (PlayerReady && Form1)
        Form1->close();
}

// Entry steps 1 and 2: the registry's permission for several players; the key is
// made with "Allow" false when it is missing. A store that cannot be written leaves
// the permission at false.
bool multipleInstancesAllowed()
{
    Registry reg;
    reg.Root = RootKey::LocalMachine;
    const QString key = QStringLiteral("\\SOFTWARE\\Zelbar\\Multi Instance");
    try {
        if (!reg.OpenKey(key, false)) {
            if (reg.OpenKey(key, true))
                reg.WriteBool(QStringLiteral("Allow"), false);
        }
    } catch (const ClassLibError &) {
        // The player runs on as if "Allow" were false.
    }
    const bool allow = reg.ReadBool(QStringLiteral("Allow"), false);
    reg.CloseKey();
    return allow;
}

// The names of `names` from the first on that fit in `room` stored bytes after the
// queue `queued`: the queue with them added, and how many they are.
std::pair<QString, qsizetype> queueWithin(const QStringList &queued, const QStringList &names, qint64 room)
{
    const auto text = [&](qsizetype count) { return TForm1::HandOverText(queued + names.mid(0, count)); };
    // The stored size grows with every name added: the most that fit are found by halving.
    qsizetype fit = 0;
    qsizetype tooMany = names.size() + 1;
    while (tooMany - fit > 1) {
        const qsizetype middle = fit + (tooMany - fit) / 2;
        if (Registry::StoredTextSize(text(middle)) <= room)
            fit = middle;
        else
            tooMany = middle;
    }
    return {fit > 0 ? text(fit) : TForm1::HandOverText(queued), fit};
}

// Says which names did not reach the running player, and why, in a box and on the
// error output. A long list is named by its first names and its count.
void sayNotHandedOver(const QStringList &names, const QString &reason)
{
    constexpr qsizetype NamesShown = 5;
    QStringList lines{names.size() == 1
                          ? QStringLiteral("This name could not be handed to the running Zelbar:")
                          : QStringLiteral("These %1 names could not be handed to the running Zelbar:").arg(names.size())};
    for (qsizetype i = 0; i < qMin(names.size(), NamesShown); ++i)
        lines << names[i];
    if (names.size() > NamesShown)
        lines << QStringLiteral("and %1 more.").arg(names.size() - NamesShown);
    lines << QString() << reason;
    const QString text = lines.join(QLatin1Char('\n'));
    std::fprintf(stderr, "Zelbar: %s\n", qPrintable(text));
    ZelbarApplication::showError(text);
}

// A second player: queue its names for the running one and signal it. Other second
// players may queue theirs at the same moment: each adds to the value under the
// store's lock and none overwrites another. The value may not grow past what the
// store takes: names beyond that go over in turns, each added once the running
// player has taken the ones before. False, said in a box, when names could not be
// left; those are named.
bool handOver(const QStringList &params)
{
    // The running player was started in another folder: a relative name means this
    // player's folder, so it goes over made absolute.
    QStringList left = TForm1::CommandLineNames(params, StartFolder);
    // Many players started at once take the lock in turn; each has nothing else to do
    // meanwhile.
    constexpr int LockWaitMs = 60000;
    // A running player that takes nothing for this long (it is stopped, or busy with
    // a question nobody answers) is not waited for any longer.
    constexpr int TakeWaitMs = 60000;
    constexpr int TakePollMs = 50;
    // Kept free in the store for the values that other writers store meanwhile.
    constexpr qint64 Headroom = 64 * 1024;
    const bool onlyEmpty = left.size() == 1 && left.first().isEmpty();
    QString failure;
    QElapsedTimer sinceTaken;
    sinceTaken.start();
    bool first = true;
    while (failure.isEmpty() && (first || !left.isEmpty())) {
        Registry reg;
        reg.Root = RootKey::LocalMachine;
        qsizetype added = 0;
        try {
            if (reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\"), true)) {
                bool queueEmpty = false;
                reg.ChangeStringWithin(
                    QStringLiteral("Zelbar Param"),
                    [&](const QString &value, qint64 room) {
                        // An empty command line leaves the value as it is (and signals).
                        if (onlyEmpty)
                            return value;
                        queueEmpty = value.isEmpty();
                        auto [queue, count] = queueWithin(TForm1::HandOverNames(value), left, room - Headroom);
                        added = count;
                        return count > 0 ? queue : value;
                    },
                    LockWaitMs);
                if (onlyEmpty)
                    left.clear();
                else if (added == 0 && queueEmpty)
                    failure = QStringLiteral("The registry store has no room for the name \"%1\".").arg(left.first());
                if (added > 0) {
                    left.remove(0, added);
                    sinceTaken.restart();
                }
            } else {
                failure = reg.StoreError();
                if (failure.isEmpty())
                    failure = ClassLibError::registrySetFailed(QStringLiteral("Zelbar Param")).message();
            }
        } catch (const ClassLibError &error) {
            failure = error.message();
        }
        reg.CloseKey();
        first = false;
        if (!failure.isEmpty() || left.isEmpty())
            break;
        // The running player takes what is queued and so makes room for the rest; it
        // is told once for each turn of names (a message that comes while it takes
        // names has it take again after them).
        if (added > 0)
            SignalFirstInstance();
        if (sinceTaken.elapsed() > TakeWaitMs) {
            failure = QStringLiteral("The running player took no names for a minute.");
            break;
        }
        QThread::msleep(TakePollMs);
    }
    // The running player comes to the front either way.
    SignalFirstInstance();
    if (left.isEmpty())
        return true;
    sayNotHandedOver(left, failure);
    return false;
}

template <typename Form> Form *create(Form *&global)
{
    global = new Form;
    return global;
}

template <typename Form> void destroy(Form *&global)
{
    delete global;
    global = nullptr;
}

} // namespace

int runPlayer(int argc, char **argv)
{
    ignoreFileSizeLimitSignal();
    // Every later use of the program folder means the folder named at start, even
    // after the current folder changed (the add-files folder becomes it).
    resolveProgramHome();
    StartFolder = QDir::currentPath();
    installCloseSignals();

    preferX11Platform();
    // Through shared memory, every paint of a window first waits for the X server to
    // finish the copy of the one before. The player's windows are small and painted
    // often (the meters ten times a second), and plain image transfers cost them
    // less. A value the user set wins.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // The toolkit's own event loop wakes for the meters, timers and engine events
    // with less work than GLib's, which the player has no other use for.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    engine::initGlobal();
    // Every word after the program's name is a name for the player, whatever it looks
    // like ("-style=x.mp3", "-reverse.mp3"): the toolkit is given none of them, and
    // takes its settings from its environment alone. A leading "--" only ends the
    // program's own arguments, as with other programs, and names nothing.
    QStringList params = fromLocalArguments(argc, argv);
    if (!params.isEmpty() && params.first() == QLatin1String("--"))
        params.removeFirst();
    static char programName[] = "Zelbar";
    int toolkitArgc = 1;
    char *toolkitArgv[] = {argc > 0 && argv[0] ? argv[0] : programName, nullptr};
    ZelbarApplication app(toolkitArgc, toolkitArgv);
    QCoreApplication::setApplicationName(QStringLiteral("Zelbar"));
    // Closing the main window ends the program; closing any other window hides it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The toolkit fills large areas from a pool of threads. The player's pictures are
    // small: one thread paints them sooner than several that must be started, woken
    // and joined, and each pool thread would cost memory for as long as the player runs.
    QThreadPool::globalInstance()->setMaxThreadCount(1);

    QSocketNotifier *signalNotifier = nullptr;
    if (SignalPipe[0] >= 0) {
        signalNotifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(signalNotifier, &QSocketNotifier::activated, &app, [] {
            char buffer[64];
            while (::read(SignalPipe[0], buffer, sizeof buffer) > 0) {
            }
            closePlayer();
        });
    }

    InitInstanceGuard();

    if (!multipleInstancesAllowed() && !IsFirstInstance())
        return handOver(params) ? 0 : 1;

    // Temporary files that saves of an earlier run left when they were cut short.
    removeStaleTempFiles(ProgramFolder());
    removeStaleTempFiles(QFileInfo(Registry::defaultStorePath()).absolutePath());

    // The font configuration is read and the skinned window's built-in picture drawn
    // while the windows are built: the first text measured finds the fonts listed.
    // The warm-up ends before the application, whose font database it fills. The
    // environment is complete by now: the font thread reads it, and a variable set
    // meanwhile from this thread could move it under that read.
    StartWarmUp warmUp({QFont(QStringLiteral("Arial")), QFont(QStringLiteral("MS Sans Serif")), QApplication::font()},
                       DefaultBackPicture);

    // The face (the bar and the skinned window) comes first and shows as soon as it
    // is made; the other windows are made while it is on the screen. Of those, the
    // ones that measure no text when made come first, while the font database is
    // still being filled; those with edit fields, whose first layout needs a font,
    // come last.
    create(Form1)->FormCreate();
    DefaultBackPictureSource = [&warmUp] { return warmUp.picture(); };
    create(Form8);
    DefaultBackPictureSource = nullptr;
    Form1->ShowFace();
    // The face takes the program's icon once it is on the screen: decoded and sent
    // with each window as it is made, the icon would hold the face back.
    QApplication::setWindowIcon(programWindowIcon(QStringLiteral("zelbar")));
    create(Form3);
    create(Form7);
    create(Form9);
    create(Form11);
    create(Form2);
    create(Form5);
    create(Form6);

    Form1->Params = params;
    Form1->LoadSettings();

    auto activate = [] {
        if (Form1)
            Form1->AppEvents1Activate();
    };
    setInstanceActivation(activate);
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &app,
                     [activate](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             activate();
                     });

    PlayerReady = true;
    if (CloseRequested)
        QTimer::singleShot(0, Form1, [] { Form1->close(); });
    else
        // The start's own activation, which the window system may never report, or
        // may have reported while the windows were still being made or the first-run
        // question was open: names handed over until now are taken here, after the
        // command line. Every later instance message and activation takes the rest.
        activate();
    const int result = app.exec();

    setInstanceActivation({});
    UnhookApplicationWindow();
    delete signalNotifier;
    destroy(Form11);
    destroy(Form10);
    destroy(Form9);
    destroy(Form8);
    destroy(Form7);
    destroy(Form6);
    destroy(Form5);
    destroy(Form4);
    destroy(Form3);
    destroy(Form2);
    destroy(Form1);
    PlayerReady = false;
    CloseRequested = false;
    PlayerClosing = false;
    return result;
}

} // namespace zelbar
