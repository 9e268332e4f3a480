#pragma once

// TStallWatch: tells a transfer that moves from one that has stalled. A transfer counts as
// stalled once less than MinBytes(limit) moved within the last `limit` milliseconds. "No byte
// for the limit" alone is not enough: a peer that stopped reading still lets its kernel take a
// few kilobytes every few seconds, and a peer may drip a few bytes now and then, and either
// would keep such a transfer waiting without end.

#include <QtGlobal>
#include <deque>
#include <functional>

class TStallWatch {
public:
    // Milliseconds on a steady clock; tests pass their own.
    using TClock = std::function<qint64()>;

    // limitMs 0 or below: never stalls.
    explicit TStallWatch(int limitMs, TClock clock = {});

    // The least a transfer must move within limitMs: 4 KiB per second of the limit (a
    // receiver on the slowest network moves hundreds of times more), and never less than 1 KiB.
    static qint64 MinBytes(int limitMs);

    void Moved(qint64 bytes);
    // True once a span of at least the limit has passed with less than MinBytes moved in it.
    bool Stalled();
    // How long one blocking wait may last before Stalled() is asked again: an eighth of the
    // limit, so a stall is noticed within about 1.125 limits; -1 (no limit) when it never stalls.
    int WaitSliceMs() const;
    int LimitMs() const { return m_limitMs; }

private:
    struct TSample {
        qint64 atMs;
        qint64 total; // bytes moved up to then
    };
    qint64 Now() const;
    void Sample(qint64 now);

    int m_limitMs;
    qint64 m_minBytes;
    TClock m_clock;
    qint64 m_total = 0;
    // One sample per slice: the oldest one at least a limit old is where the span starts.
    std::deque<TSample> m_samples;
};
