// Fuzz entry: bytes a host writes to the terminal, through the VT interpreter, once in one
// write and once in small writes. The screens must match (the interpreter keeps its state
// between writes, so any split gives the same screen), history included.

#include "terminal/screen/TerminalScreen.h"
#include "terminal/screen/TerminalScreenDump.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A small terminal with a short history, so scrolling reaches the history's end quickly.
// The switches follow the length so the corpus files stay plain terminal output.
std::string Run(const char* bytes, size_t size, size_t writeSize) {
    TScreen screen;
    screen.SetRowCount(25);
    screen.SetBackRowCount(40);
    screen.SetColCount(80);
    screen.AutoWrap = (size & 1) == 0;
    screen.AutoLF = (size & 2) != 0;
    screen.AutoCR = (size & 4) != 0;
    screen.Translate = (size & 8) != 0;
    screen.Options = (size & 16) != 0 ? vtoBackColor | vtoCopyBackOnClear : vtoBackColor;
    screen.ClearScreen();
    for (size_t at = 0; at < size; at += writeSize)
        screen.Write(bytes + at, size - at < writeSize ? size - at : writeSize);
    if (screen.Row() < 0 || screen.Row() >= screen.Rows() || screen.Col() < 0 ||
        screen.Col() > TScreen::MaxCol)
        abort();
    return DumpScreen(screen, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536)
        return 0;
    const auto* bytes = reinterpret_cast<const char*>(data);
    if (Run(bytes, size, size + 1) != Run(bytes, size, size % 5 + 1))
        abort();
    return 0;
}
