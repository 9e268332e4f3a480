// Interpreter throughput: three generated streams fed to TScreen and to libvterm (with its
// screen layer) in 4 KiB blocks, as they arrive from a socket. Prints MB/s (per second of
// processor time) and the ratio.
// Then scrolling with a short and a long history: short lines, each scrolling the screen, fed
// to screens keeping 20 and 99,999 history lines (the most); the throughput should not depend
// on the history's length.
//
// bench_terminal_screen [MEGABYTES]   (default 32 per stream; the scroll stream is a quarter)
// bench_terminal_screen --feed ENGINE STREAM MEGABYTES
//   feeds one stream once through one engine (tscreen or libvterm) and prints nothing: for
//   counting instructions with callgrind, which then counts only FeedBlocks and below.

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

// Every block of the stream, in order, as a socket would deliver it. Kept out of line so a
// profiler can count this function and its callees alone, without the stream's generation.
[[gnu::noinline]] void FeedBlocks(const std::string& stream,
                                  const std::function<void(const char*, size_t)>& feed) {
    for (size_t at = 0; at < stream.size(); at += kBlock)
        feed(stream.data() + at, std::min(kBlock, stream.size() - at));
}

// Best of kRounds, in MB of stream per second of processor time.
double Measure(const std::string& stream, const std::function<void(const char*, size_t)>& feed,
               const std::function<void()>& reset) {
    double best = 0;
    for (int round = 0; round < kRounds; ++round) {
        reset();
        const double start = CpuSeconds();
        FeedBlocks(stream, feed);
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

// libvterm with its screen layer, as a terminal program would use it.
VTerm* NewVterm() {
    VTerm* vt = vterm_new(25, 80);
    vterm_set_utf8(vt, 1);
    vterm_screen_reset(vterm_obtain_screen(vt), 1);
    return vt;
}

double MeasureVterm(const std::string& stream) {
    VTerm* vt = nullptr;
    const double rate = Measure(
        stream, [&](const char* data, size_t len) { vterm_input_write(vt, data, len); },
        [&] {
            if (vt != nullptr)
                vterm_free(vt);
            vt = NewVterm();
        });
    vterm_free(vt);
    return rate;
}

// --feed: one pass of one stream through one engine, for an instruction count.
int FeedOnce(const std::string& engine, const std::string& kindName, long megabytes) {
    std::string stream;
    for (StreamKind kind : {StreamKind::Plain, StreamKind::Colour, StreamKind::Cursor}) {
        if (kindName == StreamName(kind))
            stream = GenerateStream(kind, size_t(megabytes) * 1000 * 1000);
    }
    if (kindName == "scroll")
        stream = ScrollStream(size_t(megabytes) * 1000 * 1000);
    if (stream.empty() || (engine != "tscreen" && engine != "libvterm"))
        return 2;
    if (engine == "tscreen") {
        TScreen screen;
        screen.SetBackRowCount(21);
        FeedBlocks(stream, [&](const char* data, size_t len) { screen.Write(data, len); });
    } else {
        VTerm* vt = NewVterm();
        FeedBlocks(stream, [&](const char* data, size_t len) { vterm_input_write(vt, data, len); });
        vterm_free(vt);
    }
    return 0;
}

void PrintThroughput(long megabytes) {
    std::printf("%-8s %10s %14s %14s %7s\n", "stream", "MB", "TScreen MB/s", "libvterm MB/s",
                "ratio");
    for (StreamKind kind : {StreamKind::Plain, StreamKind::Colour, StreamKind::Cursor}) {
        const std::string stream = GenerateStream(kind, size_t(megabytes) * 1000 * 1000);
        const double ours = MeasureScreen(stream);
        const double theirs = MeasureVterm(stream);
        std::printf("%-8s %10.1f %14.1f %14.1f %7.2f\n", StreamName(kind), stream.size() / 1e6,
                    ours, theirs, ours / theirs);
    }
}

void PrintScrollHistory(long megabytes) {
    const std::string scroll = ScrollStream(size_t(megabytes) * 1000 * 1000 / 4);
    const double shortHistory = MeasureScreen(scroll, 21);
    const double longHistory = MeasureScreen(scroll, TScreen::MaxBackRows);
    std::printf("\n%-8s %10s %14s %14s %7s\n", "stream", "MB", "20 lines MB/s", "100000 MB/s",
                "ratio");
    std::printf("%-8s %10.1f %14.1f %14.1f %7.2f\n", "scroll", scroll.size() / 1e6, shortHistory,
                longHistory, longHistory / shortHistory);
}

long ParseMegabytes(const char* text) {
    const long megabytes = std::strtol(text, nullptr, 10);
    return megabytes > 0 && megabytes <= 1024 ? megabytes : 0;
}

} // namespace

int main(int argc, char** argv) {
    const char* usage = "usage: bench_terminal_screen [MEGABYTES 1..1024]\n"
                        "       bench_terminal_screen --feed tscreen|libvterm "
                        "plain|colour|cursor|scroll MEGABYTES\n";
    if (argc == 5 && std::string(argv[1]) == "--feed") {
        const long megabytes = ParseMegabytes(argv[4]);
        const int status = megabytes > 0 ? FeedOnce(argv[2], argv[3], megabytes) : 2;
        if (status != 0)
            std::fputs(usage, stderr);
        return status;
    }
    const long megabytes = argc > 1 ? ParseMegabytes(argv[1]) : 32;
    if (megabytes == 0 || argc > 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    PrintThroughput(megabytes);
    PrintScrollHistory(megabytes);
    return 0;
}
