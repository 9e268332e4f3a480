// The report of a job's transfers to its host, and the cancel of a running one.

#include "receiver/jobs/TransferReport.h"

#include "receiver/FileAccess.h"

TTransferReport::TTransferReport(TFileAccess& files, TJobHost& host)
    : m_files(files)
    , m_host(host) {
    m_files.SetProgress([this](qint64 moved) { Moved(moved); });
}

TTransferReport::~TTransferReport() {
    m_files.SetProgress({});
}

void TTransferReport::Begin(const QString& file, qint64 total) {
    m_progress = TJobProgress{file, 0, total, 0};
}

// A file's end has done equal to total: a caller that shows one bar per file fills it.
void TTransferReport::End() {
    m_progress.total = m_progress.done;
    m_host.Progress(m_progress);
}

// The cancel goes out once: the transfer raises, or ends with what it moved so far.
void TTransferReport::Moved(qint64 moved) {
    m_progress.done = moved;
    if (!m_cancelSent && m_host.Cancelled()) {
        m_cancelSent = true;
        m_files.Cancel();
    }
    m_host.Progress(m_progress);
}
