// Balloon hints: the time from the hint request to a shown and painted balloon (the
// goal is under 30 ms). The about box: the share of one core that its credits
// scroller and animated picture take while it is open (goal under 2 %) and while it
// is closed (goal: none). Runs on the X server of DISPLAY when there is one (xvfb-run
// bench/hints_about_bench), else offscreen.
#include "components/BalloonHint.h"
#include "player/windows/About.h"
#include "widgets/GIFAnimator.h"
#include "widgets/HintWindow.h"
#include "widgets/SecretPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QPushButton>
#include <QTest>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace zelbar;

namespace {

QApplication &app()
{
    static QApplication *instance = [] {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "hints_about_bench";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *instance;
}

double processSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_BalloonFromRequestToPainted(benchmark::State &state)
{
    app();
    TBalloonHint hint;
    hint.SetShadowDepth(static_cast<int>(state.range(0)));
    hint.SetShadowStyle(ssShaded);
    QWidget window;
    auto *control = new QPushButton(QStringLiteral("x"), &window);
    window.show();
    const QString text = QStringLiteral("Artist - A song with a title long enough to wrap once or twice");
    for (auto _ : state) {
        apphint::ShowControlHint(control, QPoint(600, 500), text, 5000);
        // The balloon is shown and painted once the pending paint has run.
        QWidget *balloon = apphint::HintWindow();
        balloon->repaint();
        QCoreApplication::processEvents();
        apphint::CancelHint();
    }
}
BENCHMARK(BM_BalloonFromRequestToPainted)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

// The core share over two seconds of the event loop with the box open or closed.
void BM_AboutBoxCoreShare(benchmark::State &state)
{
    app();
    const bool open = state.range(0) != 0;
    TForm4 about;
    if (open) {
        about.Credits->setActive(true);
        about.Halvane->setAnimate(true);
        about.show();
        if (!QTest::qWaitForWindowExposed(&about))
            state.SkipWithError("the about box did not show");
    }
    // The first turns of the event loop lay out and polish the window; they are not
    // what the open box costs.
    QTest::qWait(1000);
    double share = 0;
    for (auto _ : state) {
        const double cpu = processSeconds();
        QElapsedTimer wall;
        wall.start();
        // The event loop itself, which sleeps while nothing is due (QTest::qWait would
        // poll and count its own polling).
        QEventLoop loop;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        share = (processSeconds() - cpu) / (wall.elapsed() / 1000.0);
    }
    state.counters["core_percent"] = share * 100;
}
BENCHMARK(BM_AboutBoxCoreShare)->ArgName("open")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
