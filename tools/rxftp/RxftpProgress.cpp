/*
 * Installs three callbacks on the client that share m_max and m_sinceShown. The begin callback
 * records the total and starts the timer, each work update redraws at most every 250 ms, and the
 * end callback always draws the final count followed by a newline. Because the lambdas capture
 * `this`, the object must outlive any transfer the client runs.
 */
#include "RxftpProgress.h"

#include <cstdio>

namespace {

constexpr qint64 kShowEveryMs = 250;

} // namespace

void TRxftpProgress::Attach(TFtpClient& client) {
    client.OnWorkBegin = [this](TFtpClient*, TWorkMode, qint64 max) {
        m_max = max;
        m_sinceShown.start();
    };
    client.OnWork = [this](TFtpClient*, TWorkMode, qint64 count) {
        if (m_sinceShown.elapsed() >= kShowEveryMs) {
            Show(count, false);
            m_sinceShown.restart();
        }
    };
    client.OnWorkEnd = [this, &client](TFtpClient*, TWorkMode mode) {
        Show(client.Progress().WorkCount(mode), true);
    };
}

void TRxftpProgress::Show(qint64 count, bool last) {
    // A total of 0 or less means the size is unknown, so only the byte count is shown. Otherwise,
    // for example, 512 of 2048 gives 25 %.
    if (m_max > 0)
        std::fprintf(stderr, "\r%lld of %lld bytes (%lld %%)", static_cast<long long>(count),
                     static_cast<long long>(m_max), static_cast<long long>(count * 100 / m_max));
    else
        std::fprintf(stderr, "\r%lld bytes", static_cast<long long>(count));
    if (last)
        std::fputc('\n', stderr);
    std::fflush(stderr);
}
