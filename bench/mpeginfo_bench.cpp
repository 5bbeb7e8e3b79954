// SetFileName over 10,000 files made when the benchmark starts: 5,000 copies of a short
// tagged MP3 and 5,000 copies of it behind a 200 KB ID3v2 tag with picture-like data.
// All files are read once before timing, so the cache is warm. Each iteration reads
// the next file of its kind. The floor is what any reader of these facts pays: open
// the file, learn its size, read its first 4 KB and its last 128 bytes, close it.
// mediainfo and ffprobe, when installed, read samples of the same files (mediainfo
// many files per run, ffprobe one run per file, as each is used). The summary at the
// end prints the ratios against the goals: within 3 times the floor for plain files,
// 10 times faster than each peer.
#include "mpeginfo/MPEGAudio.h"
#include "support/BenchFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int FilesPerKind = 5000;
constexpr int Id3v2Size = 200 * 1024;

// An ID3v2.3 tag of the given size holding one picture frame of pseudo-random bytes.
QByteArray id3v2Tag(int total)
{
    QByteArray bytes(total, '\0');
    const int body = total - 10;
    bytes.replace(0, 4, QByteArray("ID3\x03", 4));
    for (int i = 0; i < 4; ++i)
        bytes[6 + i] = char((body >> (7 * (3 - i))) & 0x7F);
    bytes.replace(10, 4, "APIC");
    for (int i = 0; i < 4; ++i)
        bytes[14 + i] = char((body - 10) >> (8 * (3 - i)));
    std::uint32_t x = 2024;
    for (int i = 20; i < total; ++i) {
        x = x * 1664525u + 1013904223u;
        bytes[i] = char(x >> 24);
    }
    return bytes;
}

struct Library {
    QTemporaryDir dir;
    std::vector<std::string> plain, tagged;

    Library()
    {
        const QByteArray mp3 = benchfixtures::taggedMp3(dir.path());
        const QByteArray withPicture = id3v2Tag(Id3v2Size) + mp3;
        QDir().mkpath(dir.filePath(QStringLiteral("plain")));
        QDir().mkpath(dir.filePath(QStringLiteral("tagged")));
        for (int i = 0; i < FilesPerKind; ++i) {
            plain.push_back(write(QStringLiteral("plain/song%1.mp3").arg(i, 5, 10, QLatin1Char('0')), mp3));
            tagged.push_back(
                write(QStringLiteral("tagged/song%1.mp3").arg(i, 5, 10, QLatin1Char('0')), withPicture));
        }
        // Warm the cache and check that every file reads as it should.
        zelbar::TMPEGAudio mpeg;
        for (const auto *kind : {&plain, &tagged})
            for (const std::string &file : *kind) {
                mpeg.SetFileName(file);
                if (!mpeg.IsValid() || mpeg.Title() != "Song") {
                    std::fprintf(stderr, "%s does not read as a tagged song\n", file.c_str());
                    std::exit(1);
                }
            }
    }
    std::string write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        benchfixtures::writeOrExit(path, bytes);
        return path.toStdString();
    }
    const std::vector<std::string> &files(int kind) const { return kind == 0 ? plain : tagged; }
};

Library &library()
{
    static Library lib;
    return lib;
}

const char *kindName(int kind) { return kind == 0 ? "plain" : "tagged"; }

void BM_SetFileName(benchmark::State &state)
{
    const auto &files = library().files(int(state.range(0)));
    zelbar::TMPEGAudio mpeg;
    long dispatches = 0;
    mpeg.ProcessPendingMessages = [&dispatches] { ++dispatches; };
    std::size_t next = 0;
    for (auto _ : state) {
        mpeg.SetFileName(files[next]);
        benchmark::DoNotOptimize(mpeg.Duration());
        next = (next + 1) % files.size();
    }
    state.SetLabel(kindName(int(state.range(0))));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetFileName)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_Floor(benchmark::State &state)
{
    const auto &files = library().files(int(state.range(0)));
    unsigned char head[4096], tail[128];
    std::size_t next = 0;
    for (auto _ : state) {
        const int fd = ::open(files[next].c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0 || ::read(fd, head, sizeof head) <= 0 ||
            ::pread(fd, tail, sizeof tail, st.st_size - 128) != 128) {
            state.SkipWithError("read failed");
            break;
        }
        ::close(fd);
        benchmark::DoNotOptimize(tail[0]);
        next = (next + 1) % files.size();
    }
    state.SetLabel(kindName(int(state.range(0))));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Floor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

std::string findProgram(const std::string &name)
{
    const char *path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = folders.find(':', start);
        const std::string candidate =
            folders.substr(start, end == std::string::npos ? std::string::npos : end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

// Runs a program with its output thrown away; true when it exits with 0.
bool runQuietly(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Per-file time of a peer over a sample of files, in microseconds; negative when it
// is not installed or fails.
double peerMicroseconds(const std::string &peer, int kind)
{
    const std::string program = findProgram(peer);
    if (program.empty())
        return -1;
    const auto &files = library().files(kind);
    constexpr int Sample = 200;
    const auto start = std::chrono::steady_clock::now();
    if (peer == "mediainfo") {
        // Many files per run, 50 at a time.
        for (int from = 0; from < Sample; from += 50) {
            std::vector<std::string> args{program, "--Output=JSON"};
            for (int i = from; i < from + 50; ++i)
                args.push_back(files[std::size_t(i)]);
            if (!runQuietly(args))
                return -1;
        }
    } else {
        for (int i = 0; i < Sample; ++i)
            if (!runQuietly({program, "-v", "quiet", "-show_format", "-show_streams", files[std::size_t(i)]}))
                return -1;
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / Sample;
}

// Keeps the per-file times of the runs for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_None) {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (!run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    // The time of the run whose name starts with the given one ("BM_Floor/0" names
    // "BM_Floor/0/min_time:2.000").
    double timeOf(const std::string &name) const
    {
        for (const auto &[runName, time] : times)
            if (runName.rfind(name, 0) == 0)
                return time;
        return 0;
    }
    std::map<std::string, double> times;  // microseconds per file
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    std::fprintf(stderr, "making %d files...\n", 2 * FilesPerKind);
    library();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nSummary (microseconds per file, warm cache)\n");
    for (int kind = 0; kind < 2; ++kind) {
        const double ours = reporter.timeOf("BM_SetFileName/" + std::to_string(kind));
        const double floor = reporter.timeOf("BM_Floor/" + std::to_string(kind));
        std::printf("  %-6s SetFileName %8.2f  floor %8.2f  ratio %5.2f%s\n", kindName(kind), ours,
                    floor, floor > 0 ? ours / floor : 0.0,
                    kind == 0 ? (ours <= 3 * floor ? "  (goal <= 3: met)" : "  (goal <= 3: MISSED)") : "");
        for (const char *peer : {"mediainfo", "ffprobe"}) {
            const double theirs = peerMicroseconds(peer, kind);
            if (theirs < 0)
                std::printf("         %-9s not installed (or failed)\n", peer);
            else
                std::printf("         %-9s %8.2f  %6.1f times slower than SetFileName%s\n", peer, theirs,
                            theirs / ours, theirs >= 10 * ours ? "  (goal >= 10: met)" : "  (goal >= 10: MISSED)");
        }
    }
    benchmark::Shutdown();
    return 0;
}
