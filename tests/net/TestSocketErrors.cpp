// One error table serves both socket layers: a native error reaches the FTP client's messages
// and the terminal's descriptions under the same Windows Sockets number and text.

#include "ftp/client/SocketApi.h"
#include "net/SocketErrors.h"

#include <QtTest>
#include <cerrno>

class TestSocketErrors : public QObject {
    Q_OBJECT
private slots:
    void bothLayersAgree_data() {
        QTest::addColumn<int>("native");
        QTest::addColumn<int>("winsock");
        QTest::addColumn<QString>("ftpText");
        QTest::newRow("refused") << ECONNREFUSED << 10061 << "Connection refused.";
        QTest::newRow("timed out") << ETIMEDOUT << 10060 << "Connection timed out.";
        QTest::newRow("closed handle") << EBADF << 10038 << "Socket operation on non-socket.";
        QTest::newRow("peer gone while sending") << EPIPE << 10054 << "Connection reset by peer.";
        QTest::newRow("interrupted") << EINTR << 10004 << "Interrupted system call.";
    }
    void bothLayersAgree() {
        QFETCH(int, native);
        QFETCH(int, winsock);
        QFETCH(QString, ftpText);
        errno = native;
        QCOMPARE(LastSocketError(), winsock);
        QCOMPARE(WinsockErrorFromErrno(native), winsock);
        QCOMPARE(SocketErrorText(winsock), SocketErrorDesc(winsock) + '.');
        QCOMPARE(SocketErrorText(winsock), ftpText);
    }

    // A native error without a Windows Sockets number keeps the system's own text in FTP
    // messages instead of a bare "Not a WinSock error".
    void unmappedNativeErrorKeepsItsSystemText() {
        QVERIFY(!IsKnownSocketError(ENOENT));
        QCOMPARE(SocketErrorText(ENOENT), QString::fromLocal8Bit(std::strerror(ENOENT)) + '.');
    }
};

QTEST_GUILESS_MAIN(TestSocketErrors)
#include "TestSocketErrors.moc"
