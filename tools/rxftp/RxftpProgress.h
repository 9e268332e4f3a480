#pragma once

// Transfer progress on standard error: a line rewritten in place, a few times a second.

#include "ftp/client/FtpClient.h"

#include <QElapsedTimer>

class TRxftpProgress {
public:
    void Attach(TFtpClient& client);

private:
    void Show(qint64 count, bool last);

    QElapsedTimer m_sinceShown;
    qint64 m_max = 0;
};
