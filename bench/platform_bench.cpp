// Profile files: the settings file of a player as its exit writes it, and two damaged
// files of 10 MB (one line of junk, and 800,000 short lines), read and looked up by
// IniFile and, for comparison, by QSettings in its INI form. The save writes the 30
// keys of a settings save one at a time, each replacing the file.
#include "platform/IniFile.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The 30 keys of the [Setting] section. The settings file gives each one the value 12345, so a
// read pass where every lookup finds its key sums to 30 x 12345 = 370,350.
const char *const Keys[] = {"BackMask", "MaskUsed", "MaskLeft", "MaskTop", "Color1", "Color2",
                            "Alignment", "ListWidth", "ListHeight", "ListFontName",
                            "ListFontSize", "Nail1", "Nail2", "Nail3", "ShutTime",
                            "ShutNumSong", "Loop", "Random", "TimeElapsed", "AnimatedTray",
                            "RandomColors", "DockSide", "AutoPlay", "PlayListDock", "Equalizer",
                            "OutputControl", "OutputModule", "PlayListLeft", "PlayListTop",
                            "Path1"};

// The temporary directory owns all the files and removes them when the struct is destroyed.
struct Files {
    QTemporaryDir dir;
    QString settings, oneLine, manyLines;

    // Exits with status 1 if the file cannot be opened or is written short, so no benchmark runs
    // on a partial file.
    QString make(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        return path;
    }

    // Both damaged files end with the complete settings text, so the [Setting] keys can still be
    // found behind the junk.
    Files()
    {
        QByteArray cfg = "[Setting]\r\n";
        for (const char *key : Keys)
            cfg += QByteArray(key) + "=12345\r\n";
        cfg += "\r\n[This Program]\r\nBy=Dorin Kasvel\r\nVersion=1.4\r\n";
        settings = make("Zelbar.cfg", cfg);
        oneLine = make("oneline.cfg", QByteArray(10 * 1024 * 1024, 'j') + "\r\n" + cfg);
        QByteArray many;
        // Each pass adds a short section and a unique key, such as "[S0]\r\nKey0=v\r\n" for i = 0.
        // Because i % 50 repeats, the names S0 to S49 recur until the file reaches 10 MiB.
        for (int i = 0; many.size() < 10 * 1024 * 1024; ++i)
            many += "[S" + QByteArray::number(i % 50) + "]\r\nKey" + QByteArray::number(i) + "=v\r\n";
        manyLines = make("manylines.cfg", many + cfg);
    }
};

// The files are built on the first call. Each benchmark calls this before its timed loop, so the
// file writing is never timed.
Files &files()
{
    static Files f;
    return f;
}

// 0 selects the settings file, 1 the one-line file and any other value the many-line file,
// matching the Arg(0), Arg(1) and Arg(2) registrations.
const QString &pathFor(int which)
{
    Files &f = files();
    return which == 0 ? f.settings : which == 1 ? f.oneLine : f.manyLines;
}

void BM_IniFileRead(benchmark::State &state)
{
    const QString &path = pathFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new object is made in each iteration, so every timed pass includes reading the file.
        zelbar::IniFile ini(path);
        int sum = 0;
        for (const char *key : Keys)
            sum += ini.ReadInteger(QStringLiteral("Setting"), QString::fromLatin1(key), 0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_IniFileRead)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_QSettingsRead(benchmark::State &state)
{
    const QString &path = pathFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The key "Setting/Name" names the same section and key that the IniFile lookup uses.
        QSettings ini(path, QSettings::IniFormat);
        int sum = 0;
        for (const char *key : Keys)
            sum += ini.value(QStringLiteral("Setting/") + QString::fromLatin1(key), 0).toInt();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_QSettingsRead)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_IniFileSaveSettings(benchmark::State &state)
{
    // The save file starts as a fresh copy of the settings file. Later iterations rewrite values
    // that are already 360.
    const QString path = files().dir.filePath(QStringLiteral("save.cfg"));
    QFile::remove(path);
    QFile::copy(files().settings, path);
    for (auto _ : state) {
        zelbar::IniFile ini(path);
        for (const char *key : Keys)
            ini.WriteInteger(QStringLiteral("Setting"), QString::fromLatin1(key), 360);
        ini.WriteString(QStringLiteral("This Program"), QStringLiteral("By"), QStringLiteral("Dorin Kasvel"));
        ini.WriteString(QStringLiteral("This Program"), QStringLiteral("Version"), QStringLiteral("1.4"));
    }
}
BENCHMARK(BM_IniFileSaveSettings)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
