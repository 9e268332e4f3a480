#pragma once

// Progress of data transfers: per work mode a running count, a maximum and a nesting level.
// Only the outermost Begin/End pair fires the work events, so nested reports stay silent.

#include <QtGlobal>
#include <functional>

class TFtpClient;

enum TWorkMode { wmRead = 0, wmWrite = 1 };

using TWorkBeginEvent =
    std::function<void(TFtpClient* ASender, TWorkMode AWorkMode, qint64 AWorkCountMax)>;
using TWorkEvent = std::function<void(TFtpClient* ASender, TWorkMode AWorkMode, qint64 AWorkCount)>;
using TWorkEndEvent = std::function<void(TFtpClient* ASender, TWorkMode AWorkMode)>;

// Where a socket reports the bytes it moves.
class TWorkTarget {
public:
    virtual ~TWorkTarget() = default;
    virtual void BeginWork(TWorkMode mode, qint64 countMax) = 0;
    virtual void DoWork(TWorkMode mode, qint64 count) = 0;
    virtual void EndWork(TWorkMode mode) = 0;
};

class TFtpProgress : public TWorkTarget {
public:
    explicit TFtpProgress(TFtpClient* sender)
        : m_sender(sender) {}

    TWorkBeginEvent OnWorkBegin;
    TWorkEvent OnWork;
    TWorkEndEvent OnWorkEnd;

    void BeginWork(TWorkMode mode, qint64 countMax) override;
    void DoWork(TWorkMode mode, qint64 count) override;
    void EndWork(TWorkMode mode) override;

    qint64 WorkCount(TWorkMode mode) const { return m_counters[mode].count; }
    qint64 WorkCountMax(TWorkMode mode) const { return m_counters[mode].countMax; }
    int WorkLevel(TWorkMode mode) const { return m_counters[mode].level; }

private:
    struct TCounter {
        qint64 count = 0;
        qint64 countMax = 0;
        int level = 0;
    };
    TFtpClient* m_sender;
    TCounter m_counters[2];
};

// Runs `work` between BeginWork and EndWork; EndWork also follows when `work` throws.
template <typename Work>
void WithWork(TWorkTarget* target, TWorkMode mode, qint64 countMax, Work&& work) {
    if (!target) {
        work();
        return;
    }
    target->BeginWork(mode, countMax);
    try {
        work();
    } catch (...) {
        target->EndWork(mode);
        throw;
    }
    target->EndWork(mode);
}
