#pragma once

// The bytes of a job's transfers, told to its host file by file: the file access reports how
// far the running transfer came, the host hears which file that is and of how many bytes. A
// transfer the user cancelled is ended here, between two of its pieces.

#include "receiver/JobHost.h"

class TFileAccess;

class TTransferReport {
public:
    // Reports every transfer of the file access for as long as it lives.
    TTransferReport(TFileAccess& files, TJobHost& host);
    ~TTransferReport();
    TTransferReport(const TTransferReport&) = delete;
    TTransferReport& operator=(const TTransferReport&) = delete;

    // The next transfer moves that receiver file, of total bytes (-1: not known).
    void Begin(const QString& file, qint64 total);
    // The transfer has ended: the host hears the file done, of the bytes it moved.
    void End();

private:
    void Moved(qint64 moved);

    TFileAccess& m_files;
    TJobHost& m_host;
    TJobProgress m_progress;
    bool m_cancelSent = false;
};
