#pragma once

// The FTP servers an end-to-end test runs against, as rows of a Qt Test data table. They
// differ where clients stumble (listings, REST, ABOR, APPE, closing a data connection), so a
// test of a panel or a transfer meets both.

#include "support/PeerServer.h"

#include <QTest>

Q_DECLARE_METATYPE(TPeerKind)

// Adds a "kind" column with one row per FTP server.
inline void AddFtpServerRows() {
    QTest::addColumn<TPeerKind>("kind");
    QTest::newRow("pyftpdlib") << pkPyftpdlib;
    QTest::newRow("vsftpd") << pkVsftpd;
}
