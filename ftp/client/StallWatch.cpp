/*
 * Tracks bytes moved over time: Moved adds to a running total, and Moved and Stalled both call
 * Sample, which records the total at most once per wait slice and drops front samples while the
 * next one is already a limit old. Stalled measures what moved since that front sample. Only a
 * positive limit seeds the first sample, and only then is Sample ever called.
 */
#include "ftp/client/StallWatch.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr qint64 kMinBytesPerSecond = 4096;
constexpr qint64 kMinBytesAtLeast = 1024;
constexpr int kSlicesPerLimit = 8;

qint64 SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

TStallWatch::TStallWatch(int limitMs, TClock clock)
    : m_limitMs(limitMs)
    , m_minBytes(MinBytes(limitMs))
    , m_clock(std::move(clock)) {
    if (m_limitMs > 0)
        m_samples.push_back({Now(), 0});
}

qint64 TStallWatch::MinBytes(int limitMs) {
    // A 30000 ms limit needs 30000 * 4096 / 1000 = 122880 bytes; a 100 ms limit gives 409, which
    // is raised to 1024.
    return std::max(kMinBytesAtLeast, qint64(limitMs) * kMinBytesPerSecond / 1000);
}

qint64 TStallWatch::Now() const {
    return m_clock ? m_clock() : SteadyMs();
}

int TStallWatch::WaitSliceMs() const {
    return m_limitMs > 0 ? std::max(1, m_limitMs / kSlicesPerLimit) : -1;
}

void TStallWatch::Sample(qint64 now) {
    if (now - m_samples.back().atMs >= WaitSliceMs())
        m_samples.push_back({now, m_total});
    // The front only has to be the newest sample that is at least a limit old.
    while (m_samples.size() > 1 && now - m_samples[1].atMs >= m_limitMs)
        m_samples.pop_front();
}

void TStallWatch::Moved(qint64 bytes) {
    m_total += bytes;
    if (m_limitMs > 0)
        Sample(Now());
}

bool TStallWatch::Stalled() {
    if (m_limitMs <= 0)
        return false;
    const qint64 now = Now();
    Sample(now);
    const TSample& start = m_samples.front();
    return now - start.atMs >= m_limitMs && m_total - start.total < m_minBytes;
}
