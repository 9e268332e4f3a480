// One error table serves both socket layers: a native error reaches the FTP client's messages
// and the terminal's descriptions under the same Windows Sockets number and text.

#include "ftp/client/SocketApi.h"
#include "net/SocketErrors.h"

#include <QtTest>
#include <cerrno>
#include <cstring>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The native numbers of the errors the table names, and how a failed socket call leaves them:
// errno values on POSIX systems; on Windows the Windows Sockets numbers themselves, left for
// WSAGetLastError (a peer gone while sending is a reset there: Windows has no broken pipe).
#ifdef _WIN32
constexpr int kRefused = WSAECONNREFUSED;
constexpr int kTimedOut = WSAETIMEDOUT;
constexpr int kClosedHandle = WSAENOTSOCK;
constexpr int kPeerGone = WSAECONNRESET;
constexpr int kInterrupted = WSAEINTR;

void SetNativeSocketError(int native) {
    WSASetLastError(native);
}

// The system's own description of an error number, as Windows words it.
QString SystemErrorText(int code) {
    wchar_t text[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, static_cast<DWORD>(code), 0, text, 512, nullptr);
    return QString::fromWCharArray(text, static_cast<int>(length)).trimmed();
}
#else
constexpr int kRefused = ECONNREFUSED;
constexpr int kTimedOut = ETIMEDOUT;
constexpr int kClosedHandle = EBADF;
constexpr int kPeerGone = EPIPE;
constexpr int kInterrupted = EINTR;

void SetNativeSocketError(int native) {
    errno = native;
}

QString SystemErrorText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}
#endif

} // namespace

class TestSocketErrors : public QObject {
    Q_OBJECT
private slots:
    void bothLayersAgree_data() {
        QTest::addColumn<int>("native");
        QTest::addColumn<int>("winsock");
        QTest::addColumn<QString>("ftpText");
        QTest::newRow("refused") << kRefused << 10061 << "Connection refused.";
        QTest::newRow("timed out") << kTimedOut << 10060 << "Connection timed out.";
        QTest::newRow("closed handle")
            << kClosedHandle << 10038 << "Socket operation on non-socket.";
        QTest::newRow("peer gone while sending")
            << kPeerGone << 10054 << "Connection reset by peer.";
        QTest::newRow("interrupted") << kInterrupted << 10004 << "Interrupted system call.";
    }
    void bothLayersAgree() {
        QFETCH(int, native);
        QFETCH(int, winsock);
        QFETCH(QString, ftpText);
        SetNativeSocketError(native);
        QCOMPARE(LastSocketError(), winsock);
        QCOMPARE(WinsockErrorFromErrno(native), winsock);
        QCOMPARE(SocketErrorText(winsock), SocketErrorDesc(winsock) + '.');
        QCOMPARE(SocketErrorText(winsock), ftpText);
    }

    // A native error without a Windows Sockets number keeps the system's own text in FTP
    // messages instead of a bare "Not a WinSock error", with one full stop at its end.
    void unmappedNativeErrorKeepsItsSystemText() {
        constexpr int kNoSuchFile = 2; // ENOENT, and ERROR_FILE_NOT_FOUND on Windows
        QVERIFY(!IsKnownSocketError(kNoSuchFile));
        QString expected = SystemErrorText(kNoSuchFile);
        QVERIFY(!expected.isEmpty());
        if (!expected.endsWith('.'))
            expected += '.';
        QCOMPARE(SocketErrorText(kNoSuchFile), expected);
    }
};

QTEST_GUILESS_MAIN(TestSocketErrors)
#include "TestSocketErrors.moc"
