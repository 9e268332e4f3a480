// Interpreter throughput: three generated streams fed to TScreen and to libvterm (with its
// screen layer) in 4 KiB blocks, as they arrive from a socket. Prints MB/s (per second of
// processor time) and the ratio.
// Then scrolling with a short and a long history: short lines, each scrolling the screen, fed
// to screens keeping 20 and 99,999 history lines (the most); the throughput should not depend
// on the history's length.
//
// bench_terminal_screen [MEGABYTES]   (default 32 per stream; the scroll stream is a quarter)

#include "StreamGenerator.h"
#include "terminal/screen/TerminalScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vterm.h>

namespace {

constexpr size_t kBlock = 4096;
constexpr int kRounds = 3;

// The process's processor time in seconds: steadier than wall time on a busy machine.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Best of kRounds, in MB of stream per second of processor time.
double Measure(const std::string& stream, const std::function<void(const char*, size_t)>& feed,
               const std::function<void()>& reset) {
    double best = 0;
    for (int round = 0; round < kRounds; ++round) {
        reset();
        const double start = CpuSeconds();
        for (size_t at = 0; at < stream.size(); at += kBlock)
            feed(stream.data() + at, std::min(kBlock, stream.size() - at));
        const double took = CpuSeconds() - start;
        best = std::max(best, double(stream.size()) / 1e6 / took);
    }
    return best;
}

// backRows 21 keeps 20 history lines, as the telnet console has.
double MeasureScreen(const std::string& stream, int backRows = 21) {
    std::unique_ptr<TScreen> screen;
    return Measure(
        stream, [&](const char* data, size_t len) { screen->Write(data, len); },
        [&] {
            screen = std::make_unique<TScreen>();
            screen->SetBackRowCount(backRows);
        });
}

// Short numbered lines from the bottom row: every line feed scrolls and ages the history.
std::string ScrollStream(size_t bytes) {
    std::string stream = "\x1b[25;1H";
    for (size_t i = 0; stream.size() < bytes; ++i)
        stream += "line " + std::to_string(i % 100000) + "\r\n";
    return stream;
}

double MeasureVterm(const std::string& stream) {
    VTerm* vt = nullptr;
    const double rate = Measure(
        stream, [&](const char* data, size_t len) { vterm_input_write(vt, data, len); },
        [&] {
            if (vt != nullptr)
                vterm_free(vt);
            vt = vterm_new(25, 80);
            vterm_set_utf8(vt, 1);
            VTermScreen* screen = vterm_obtain_screen(vt);
            vterm_screen_reset(screen, 1);
        });
    vterm_free(vt);
    return rate;
}

} // namespace

int main(int argc, char** argv) {
    const long megabytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 32;
    if (megabytes <= 0 || megabytes > 1024) {
        std::fprintf(stderr, "usage: bench_terminal_screen [MEGABYTES 1..1024]\n");
        return 2;
    }
    std::printf("%-8s %10s %14s %14s %7s\n", "stream", "MB", "TScreen MB/s", "libvterm MB/s",
                "ratio");
    for (StreamKind kind : {StreamKind::Plain, StreamKind::Colour, StreamKind::Cursor}) {
        const std::string stream = GenerateStream(kind, size_t(megabytes) * 1000 * 1000);
        const double ours = MeasureScreen(stream);
        const double theirs = MeasureVterm(stream);
        std::printf("%-8s %10.1f %14.1f %14.1f %7.2f\n", StreamName(kind), stream.size() / 1e6,
                    ours, theirs, ours / theirs);
    }
    const std::string scroll = ScrollStream(size_t(megabytes) * 1000 * 1000 / 4);
    const double shortHistory = MeasureScreen(scroll, 21);
    const double longHistory = MeasureScreen(scroll, TScreen::MaxBackRows);
    std::printf("\n%-8s %10s %14s %14s %7s\n", "stream", "MB", "20 lines MB/s", "100000 MB/s",
                "ratio");
    std::printf("%-8s %10.1f %14.1f %14.1f %7.2f\n", "scroll", scroll.size() / 1e6, shortHistory,
                longHistory, longHistory / shortHistory);
    return 0;
}
