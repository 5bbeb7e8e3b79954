// Counts the gaps in a recording of a steady tone: runs of at least half a millisecond
// of near silence between the first and the last sound. A player that keeps the sound
// device fed leaves none (each one is an underrun).
//
// usage: engine_gaps RAW_FILE   (signed 16-bit little-endian stereo at 44100 Hz)
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: engine_gaps RAW_FILE\n");
        return 2;
    }
    FILE *f = std::fopen(argv[1], "rb");
    if (!f) {
        std::perror(argv[1]);
        return 2;
    }
    std::vector<short> s;
    short buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, sizeof(short), 8192, f)) > 0)
        s.insert(s.end(), buffer, buffer + n);
    std::fclose(f);
    const size_t frames = s.size() / 2;
    auto loud = [&](size_t i) { return std::abs(s[2 * i]) > 64 || std::abs(s[2 * i + 1]) > 64; };
    size_t first = 0, last = frames;
    while (first < frames && !loud(first))
        ++first;
    while (last > first && !loud(last - 1))
        --last;
    int gaps = 0;
    size_t run = 0;
    for (size_t i = first; i < last; ++i) {
        run = loud(i) ? 0 : run + 1;
        if (run == 22) { // 0.5 ms
            ++gaps;
            if (gaps <= 5)
                std::printf("gap at %.3f s\n", double(i - first) / 44100.0);
        }
    }
    std::printf("sound %.2f s, gaps %d\n", double(last - first) / 44100.0, gaps);
    return 0;
}
