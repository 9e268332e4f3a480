// The console on POSIX systems and on Windows: isatty, the window size, echo switched off
// through termios or the console mode, and the interrupt signal.

#include "cli/Terminal.h"

#include <csignal>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace Terminal {

namespace {

// Set by the signal handler and read by Interrupted(); volatile sig_atomic_t is the type a handler
// may safely write.
volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void OnInterrupt(int) {
    g_interrupted = 1;
    // Restores the default action, so a second Ctrl-C ends the program.
    std::signal(SIGINT, SIG_DFL);
}

// Switches the echo of typed characters off for its lifetime.
class TEchoOff {
public:
    TEchoOff() {
#ifdef _WIN32
        m_input = GetStdHandle(STD_INPUT_HANDLE);
        // m_saved is false when standard input is no console; then nothing is changed and the
        // destructor restores nothing.
        m_saved = GetConsoleMode(m_input, &m_mode);
        if (m_saved)
            SetConsoleMode(m_input, m_mode & ~DWORD(ENABLE_ECHO_INPUT));
#else
        m_saved = tcgetattr(STDIN_FILENO, &m_mode) == 0;
        if (m_saved) {
            termios quiet = m_mode;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            // TCSAFLUSH also discards typed input not yet read.
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
#endif
    }
    ~TEchoOff() {
        if (!m_saved)
            return;
#ifdef _WIN32
        SetConsoleMode(m_input, m_mode);
#else
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_mode);
#endif
        std::fputc('\n', stderr); // the Enter that was not echoed
    }
    TEchoOff(const TEchoOff&) = delete;
    TEchoOff& operator=(const TEchoOff&) = delete;

private:
    bool m_saved = false;
#ifdef _WIN32
    HANDLE m_input = nullptr;
    DWORD m_mode = 0;
#else
    termios m_mode{};
#endif
};

// End of input after some characters still returns them; end of input with nothing read returns
// nullopt, while an empty typed line returns "".
std::optional<std::string> ReadRawLine() {
    std::string line;
    for (int c = std::fgetc(stdin); c != '\n'; c = std::fgetc(stdin)) {
        if (c == EOF)
            return line.empty() ? std::nullopt : std::optional(line);
        line += char(c);
    }
    // Drops the carriage return of a CRLF line end.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

bool CanAsk() {
    return IsTerminal(stdin) && IsTerminal(stderr);
}

int Width() {
#ifdef _WIN32
    CONSOLE_SCREEN_BUFFER_INFO info;
    // The width of the visible window, not of the whole screen buffer.
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info))
        return info.srWindow.Right - info.srWindow.Left + 1;
#else
    winsize size{};
    // A zero column count falls through to the 80 fallback.
    if (ioctl(fileno(stderr), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
#endif
    return 80;
}

std::optional<QString> ReadLine(bool echo) {
    // Echo stays off only while the line is read; the destructor restores it when the function
    // returns on either path.
    std::optional<TEchoOff> hidden;
    if (!echo)
        hidden.emplace();
    const std::optional<std::string> line = ReadRawLine();
    if (!line)
        return std::nullopt;
    // Decoded with the same local encoding that Write encodes with.
    return QString::fromLocal8Bit(line->data(), qsizetype(line->size()));
}

void Write(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    // Flushed so that a prompt shows before the read and a progress line shows at once.
    std::fflush(stream);
}

void CatchInterrupt() {
    std::signal(SIGINT, OnInterrupt);
}

bool Interrupted() {
    return g_interrupted != 0;
}

} // namespace Terminal
