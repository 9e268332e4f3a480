// vtreplay [--rows N] [--cols N] [--backrows N] [--wrap] [--attrs] FILE
//
// Feeds the bytes of FILE to a terminal screen and prints the final screen; with --attrs
// also the attribute runs of every row and the history lines.

#include "terminal/screen/TerminalScreen.h"
#include "terminal/screen/TerminalScreenDump.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace {

// Defaults apply when a flag is absent: 25 rows, 80 columns, no history, no auto-wrap, text only.
struct Options {
    int rows = 25;
    int cols = 80;
    int backRows = 0;
    bool wrap = false;
    bool attrs = false;
    std::string file;
};

int Usage() {
    std::cerr << "usage: vtreplay [--rows N] [--cols N] [--backrows N] [--wrap] [--attrs] FILE\n";
    return 2;
}

// Parses a whole decimal number within the inclusive range [low, high]. "12x" is refused because
// `end` stops before the terminator, and an empty string is refused because `end` stays at `text`.
std::optional<int> Number(const char* text, int low, int high) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high)
        return std::nullopt;
    return int(value);
}

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // `target` points at the field the next word sets, so a single branch handles all three
        // numeric options.
        int* target = arg == "--rows"       ? &options.rows
                      : arg == "--cols"     ? &options.cols
                      : arg == "--backrows" ? &options.backRows
                                            : nullptr;
        if (target != nullptr) {
            // The upper limit comes from the TScreen maximum for each field. The lower limit is 0
            // for history rows and 1 for rows and columns.
            const int high = target == &options.cols       ? TScreen::MaxCol
                             : target == &options.backRows ? TScreen::MaxBackRows
                                                           : TScreen::MaxRows;
            // A numeric flag that is the last word has no value, and it gets the same "in range"
            // error as a bad number.
            const auto value = i + 1 < argc
                                   ? Number(argv[++i], target == &options.backRows ? 0 : 1, high)
                                   : std::nullopt;
            if (!value) {
                std::cerr << "vtreplay: " << arg << " needs a number in range\n";
                return std::nullopt;
            }
            *target = *value;
        } else if (arg == "--attrs") {
            options.attrs = true;
        } else if (arg == "--wrap") {
            options.wrap = true;
        } else if (options.file.empty() && (arg.empty() || arg[0] != '-')) {
            options.file = arg;
        } else {
            return std::nullopt;
        }
    }
    if (options.file.empty())
        return std::nullopt;
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = Parse(argc, argv);
    if (!options)
        return Usage();
    std::ifstream in(options->file, std::ios::binary);
    // A file that cannot be opened exits with 1, kept apart from the 2 used for a bad command
    // line.
    if (!in) {
        std::cerr << "vtreplay: cannot open " << options->file << ": " << std::strerror(errno)
                  << '\n';
        return 1;
    }
    // The whole file is read in binary mode, with no newline translation, and fed to the screen in
    // a single WriteStr call.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TScreen screen;
    // The sizes and the wrap mode are set, and the screen cleared, before any byte is written.
    screen.SetRowCount(options->rows);
    screen.SetBackRowCount(options->backRows);
    screen.SetColCount(options->cols);
    screen.AutoWrap = options->wrap;
    screen.ClearScreen();
    screen.WriteStr(bytes);
    std::cout << DumpScreen(screen, options->attrs);
    return 0;
}
