/*
 * Counts moved bytes for each work mode, with nesting. Only the outermost BeginWork resets the
 * count and fires OnWorkBegin, and only the matching EndWork fires OnWorkEnd. DoWork outside any
 * Begin is ignored.
 */
#include "ftp/client/FtpProgress.h"

void TFtpProgress::BeginWork(TWorkMode mode, qint64 countMax) {
    TCounter& counter = m_counters[mode];
    if (counter.level++ != 0)
        return;
    counter.count = 0;
    counter.countMax = countMax;
    if (OnWorkBegin)
        OnWorkBegin(m_sender, mode, countMax);
}

void TFtpProgress::DoWork(TWorkMode mode, qint64 count) {
    TCounter& counter = m_counters[mode];
    if (counter.level < 1)
        return;
    counter.count += count;
    if (OnWork)
        OnWork(m_sender, mode, counter.count);
}

void TFtpProgress::EndWork(TWorkMode mode) {
    TCounter& counter = m_counters[mode];
    if (counter.level == 1 && OnWorkEnd)
        OnWorkEnd(m_sender, mode);
    if (counter.level > 0)
        --counter.level;
}
