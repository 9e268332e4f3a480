// The asynchronous socket: error texts and numbers, name resolution, the connect, receive,
// send and close paths with their event order, against scripted servers on 127.0.0.1.

#include "LoopbackPeer.h"
#include "net/SocketErrors.h"
#include "terminal/socket/AsyncSocket.h"
#include "terminal/socket/SocketException.h"
#include "terminal/socket/SocketResolver.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <memory>
#include <stdexcept>
#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <sys/socket.h>
#endif

namespace {

// The table order must follow the enumerator values, because s indexes it directly; the log lines
// that the tests compare are built from these texts.
const char* StateName(TSocketState s) {
    static const char* const names[] = {"wsInvalidState", "wsOpened",         "wsBound",
                                        "wsConnecting",   "wsProxyConnected", "wsConnected",
                                        "wsAccepting",    "wsListening",      "wsClosed"};
    return names[s];
}

// Records every event of a socket as one line, and what the data handler read.
struct TRecorder {
    // One line per event, in the order the handlers fired; the tests compare whole lists, so both
    // the order and the count matter.
    QStringList log;
    // Bytes returned by Receive, appended in arrival order, so the tests can compare them with
    // what the peer wrote.
    QByteArray received;
    // Counts data notifications: each Read call, or each call of a test's own replacement handler.
    int dataCalls = 0;
    // Size of each Receive call; at 2048, a 64 KiB burst needs at least 32 calls, which
    // burstDrainedInOneNotification relies on.
    int readSize = 2048;

    // Replaces the socket's handlers with ones that capture this, so the recorder must stay alive
    // for as long as the socket can fire them.
    void Attach(TAsyncSocket& socket) {
        // Only the new state, the third argument, is logged; the old one is ignored.
        socket.OnChangeState = [this](TAsyncSocket*, TSocketState, TSocketState s) {
            log << QStringLiteral("state ") + StateName(s);
        };
        // The logged number is the handler's error argument: 0 after a good connect, 10061 after a
        // refused one (see refusedConnect).
        socket.OnSessionConnected = [this](TAsyncSocket*, quint16 e) {
            log << QStringLiteral("connected %1").arg(e);
        };
        socket.OnSessionClosed = [this](TAsyncSocket*, quint16 e) {
            log << QStringLiteral("closed %1").arg(e);
        };
        socket.OnDataSent = [this](TAsyncSocket*, quint16 e) {
            log << QStringLiteral("sent %1").arg(e);
        };
        // Each notification makes exactly one Receive call through Read; whether more calls follow
        // is up to the socket.
        socket.OnDataAvailable = [this](TAsyncSocket* s, quint16) { Read(*s); };
    }

    // Receive's result picks the case: a positive count keeps that many bytes, 0 means end of
    // stream and logs "eof", and a negative result (for example -1 with 10035 when nothing waits)
    // adds nothing.
    void Read(TAsyncSocket& socket) {
        ++dataCalls;
        // A fresh zero-filled buffer for each call; only the first n bytes are kept.
        QByteArray buffer(readSize, '\0');
        const int n = socket.Receive(buffer.data(), readSize);
        if (n > 0)
            received += buffer.left(n);
        else if (n == 0)
            log << QStringLiteral("eof");
    }

    // Matches whole lines exactly, so "closed 0" does not match "closed 10054".
    bool Has(const QString& line) const { return log.contains(line); }
};

// Only the address and port are set; the protocol keeps the socket's default, which
// closeForgetsAddressPortAndProtocol shows reads as "tcp".
void Prepare(TAsyncSocket& socket, quint16 port) {
    socket.SetAddr(QStringLiteral("127.0.0.1"));
    socket.SetPort(QString::number(port));
}

// A socket aimed at a scripted peer, its events recorded from the start.
struct TSession {
    // Declared before socket, so its port exists when the constructor calls Prepare; members are
    // destroyed in reverse order, recorder first and peer last.
    TLoopbackPeer peer;
    TAsyncSocket socket;
    TRecorder events;

    // Handlers are attached before Connect, so the open sequence from wsOpened on is logged.
    TSession() {
        events.Attach(socket);
        Prepare(socket, peer.Port());
    }
    // Connects and waits for the peer to accept and for the first write-ready round (the
    // OnDataSent that follows OnSessionConnected).
    bool Open() {
        // Connect returns while still connecting; the rest of the sequence only arrives as
        // qWaitFor runs the event loop, for at most 5000 ms, and then the peer's own accept is
        // awaited.
        socket.Connect();
        return QTest::qWaitFor([this] { return events.Has("sent 0"); }, 5000) &&
               peer.WaitAccepted();
    }
};

// Byte i is (7*i + i/251) mod 256, for example 0 for i = 0, 7 for i = 1 and 222 for i = 251 (221
// without the second term); the i/251 term breaks the 256-byte repetition of plain 7*i, so a
// shifted or misplaced chunk does not compare equal.
QByteArray Pattern(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows that its
// namesake reads with QFETCH.
class TestAsyncSocket : public QObject {
    Q_OBJECT
private slots:
    void errorDescriptions_data();
    void errorDescriptions();
    void nativeErrorsMapped_data();
    void nativeErrorsMapped();
    void resolveProto_data();
    void resolveProto();
    void resolvePort_data();
    void resolvePort();
    void resolveAddr_data();
    void resolveAddr();
    void sendQueueBuffers();

    void connectRefusedBeforeOpening_data();
    void connectRefusedBeforeOpening();
    void connectAndClose();
    void refusedConnect();
    void closeForgetsAddressPortAndProtocol_data();
    void closeForgetsAddressPortAndProtocol();
    void settersLockedWhileOpen_data();
    void settersLockedWhileOpen();
    void connectWhileOpen();
    void sendOnClosedSocket_data();
    void sendOnClosedSocket();
    void changeStateHandlerMayNotClose();
    void dataSentFiresFromEventLoop();
    void receiveWithNothingWaiting();
    void sendQueueBacksUpAndDrains();
    void burstDrainedInOneNotification();
    void handlerThatReadsNothingPausesReading();
    void peerCloseDeliversWaitingDataFirst();
    void peerResetReported();
    void handlerExceptionAbsorbed();
};

// Known Windows Sockets numbers map to fixed texts; any other value, whether a gap in the range
// (10072), an errno-sized number (111) or a negative one, gets "Not a WinSock error".
void TestAsyncSocket::errorDescriptions_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "No Error";
    QTest::newRow("10004") << 10004 << "Interrupted system call";
    QTest::newRow("10035") << 10035 << "Operation would block";
    QTest::newRow("10047") << 10047 << "Address family not supported by protocol family";
    QTest::newRow("10054") << 10054 << "Connection reset by peer";
    QTest::newRow("10057") << 10057 << "Socket is not connected";
    QTest::newRow("10059") << 10059 << "Too many references: can't splice";
    QTest::newRow("10061") << 10061 << "Connection refused";
    QTest::newRow("10071") << 10071 << "Too many levels of remote in path";
    QTest::newRow("10093") << 10093 << "WinSock not initialized";
    QTest::newRow("11001") << 11001 << "Host not found";
    QTest::newRow("11004") << 11004 << "No Data";
    QTest::newRow("gap 10072") << 10072 << "Not a WinSock error";
    QTest::newRow("errno-sized 111") << 111 << "Not a WinSock error";
    QTest::newRow("negative") << -1 << "Not a WinSock error";
}

void TestAsyncSocket::errorDescriptions() {
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(SocketErrorDesc(code), text);
}

// Native error numbers are translated to Windows Sockets numbers, so the same description table
// serves both platforms.
void TestAsyncSocket::nativeErrorsMapped_data() {
    QTest::addColumn<int>("native");
    QTest::addColumn<int>("winsock");
#ifdef _WIN32
    // Windows reports the Windows Sockets numbers themselves.
    QTest::newRow("WSAECONNREFUSED") << WSAECONNREFUSED << 10061;
    QTest::newRow("WSAEWOULDBLOCK") << WSAEWOULDBLOCK << 10035;
    QTest::newRow("WSAECONNRESET") << WSAECONNRESET << 10054;
    QTest::newRow("WSAENOTSOCK") << WSAENOTSOCK << 10038;
#else
    // Several errno values may share one number: both EPIPE and ECONNRESET become 10054.
    QTest::newRow("ECONNREFUSED") << ECONNREFUSED << 10061;
    QTest::newRow("EWOULDBLOCK") << EWOULDBLOCK << 10035;
    QTest::newRow("EINPROGRESS") << EINPROGRESS << 10036;
    QTest::newRow("ECONNRESET") << ECONNRESET << 10054;
    QTest::newRow("EPIPE is a lost connection") << EPIPE << 10054;
    QTest::newRow("ENOTCONN") << ENOTCONN << 10057;
    QTest::newRow("ETIMEDOUT") << ETIMEDOUT << 10060;
    QTest::newRow("EHOSTUNREACH") << EHOSTUNREACH << 10065;
    QTest::newRow("ENETUNREACH") << ENETUNREACH << 10051;
    QTest::newRow("EADDRINUSE") << EADDRINUSE << 10048;
    QTest::newRow("ENOTSOCK") << ENOTSOCK << 10038;
#endif
}

void TestAsyncSocket::nativeErrorsMapped() {
    QFETCH(int, native);
    QFETCH(int, winsock);
    QCOMPARE(WinsockErrorFromErrno(native), winsock);
}

// Names are matched without regard to case and digits are taken as the protocol number; the row's
// socket type comes with the result, for example icmp found as 1 gets SOCK_RAW.
void TestAsyncSocket::resolveProto_data() {
    QTest::addColumn<QString>("proto");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("sockType");
    QTest::addColumn<QString>("error");
    QTest::newRow("tcp") << "tcp" << 6 << int(SOCK_STREAM) << "";
    QTest::newRow("TCP upper case") << "TCP" << 6 << int(SOCK_STREAM) << "";
    QTest::newRow("udp") << "udp" << 17 << int(SOCK_DGRAM) << "";
    QTest::newRow("raw") << "raw" << 255 << int(SOCK_RAW) << "";
    QTest::newRow("number") << "17" << 17 << int(SOCK_DGRAM) << "";
    QTest::newRow("from the database") << "icmp" << 1 << int(SOCK_RAW) << "";
    // An empty error column means the call must succeed; a non-empty one is the exact message of
    // the ESocketException expected.
    QTest::newRow("empty") << "" << 0 << 0 << "Winsock Resolve Proto: Invalid Protocol.";
    QTest::newRow("unknown") << "nosuchproto" << 0 << 0
                             << "Winsock Resolve Proto: Cannot convert protocol 'nosuchproto' - "
                                "No Data (#11004)";
}

void TestAsyncSocket::resolveProto() {
    QFETCH(QString, proto);
    QFETCH(int, number);
    QFETCH(int, sockType);
    QFETCH(QString, error);
    // Both failure directions are caught: a missing exception fails QVERIFY2, and an unexpected
    // one fails the comparison of its message with the empty string.
    try {
        const TResolvedProto resolved = ResolveProto(proto);
        QVERIFY2(error.isEmpty(), "expected an error");
        QCOMPARE(resolved.number, number);
        QCOMPARE(resolved.sockType, sockType);
    } catch (const ESocketException& e) {
        QCOMPARE(e.message(), error);
    }
}

// Digits need no lookup and leading digits suffice ("2323x" gives 2323); values above 65535 are
// rejected; names go through the service lookup for the given protocol.
void TestAsyncSocket::resolvePort_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("proto");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("error");
    QTest::newRow("number needs no lookup") << "23"
                                            << "tcp" << 23 << "";
    QTest::newRow("service name telnet") << "telnet"
                                         << "tcp" << 23 << "";
    QTest::newRow("leading digits") << "2323x"
                                    << "tcp" << 2323 << "";
    QTest::newRow("highest port") << "65535"
                                  << "tcp" << 65535 << "";
    QTest::newRow("beyond 16 bits") << "70000"
                                    << "tcp" << 0 << "Winsock Resolve Port: Invalid Port.";
    QTest::newRow("empty") << ""
                           << "tcp" << 0 << "Winsock Resolve Port: Invalid Port.";
    QTest::newRow("no protocol") << "23"
                                 << "" << 0 << "Winsock Resolve Port: Invalid Proto.";
    QTest::newRow("unknown service")
        << "nosuchservice"
        << "tcp" << 0
        << "Winsock Resolve Port: Cannot convert port 'nosuchservice' - No Data (#11004)";
}

void TestAsyncSocket::resolvePort() {
    QFETCH(QString, port);
    QFETCH(QString, proto);
    QFETCH(int, number);
    QFETCH(QString, error);
    try {
        const int resolved = ResolvePort(port, proto, 6);
        QVERIFY2(error.isEmpty(), "expected an error");
        QCOMPARE(resolved, number);
    } catch (const ESocketException& e) {
        QCOMPARE(e.message(), error);
    }
}

// Dotted quads are taken as given, names come from the hosts file, and a part above 255 or a
// three-part form is rejected as an invalid IP address.
void TestAsyncSocket::resolveAddr_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("error");
    QTest::newRow("dotted") << "127.0.0.1"
                            << "127.0.0.1"
                            << "";
    QTest::newRow("broadcast") << "255.255.255.255"
                               << "255.255.255.255"
                               << "";
    QTest::newRow("name from the hosts file") << "localhost"
                                              << "127.0.0.1"
                                              << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "Winsock Resolve Host: '' Invalid Hostname.";
    QTest::newRow("number too large") << "1.2.3.400"
                                      << ""
                                      << "Winsock Resolve Host: '1.2.3.400' Invalid IP address.";
    QTest::newRow("three parts") << "10.0.1"
                                 << ""
                                 << "Winsock Resolve Host: '10.0.1' Invalid IP address.";
}

void TestAsyncSocket::resolveAddr() {
    QFETCH(QString, host);
    QFETCH(QString, address);
    QFETCH(QString, error);
    try {
        // inet_ntoa reads s_addr in network byte order, so the expected text only matches if
        // ResolveAddr returns the address in that order.
        in_addr resolved{};
        resolved.s_addr = ResolveAddr(host); // Windows' in_addr is a union of bytes and words
        QVERIFY2(error.isEmpty(), "expected an error");
        QCOMPARE(QString::fromLatin1(inet_ntoa(resolved)), address);
    } catch (const ESocketException& e) {
        QCOMPARE(e.message(), error);
    }
}

// The queue stores data in buffers of 1460 bytes: 3000 bytes fill 1460 + 1460 + 80, and appends of
// zero or negative length add nothing, so Peek still reports three parts.
void TestAsyncSocket::sendQueueBuffers() {
    TSocketSendQueue queue;
    const QByteArray text = Pattern(3000);
    queue.Append(text.constData(), text.size());
    queue.Append(text.constData(), 0);
    queue.Append(text.constData(), -5);
    // Peek fills spans from the front of the queue and returns how many it filled.
    std::array<std::span<const char>, 8> parts;
    QCOMPARE(queue.Peek(parts), 3);
    QCOMPARE(parts[0].size(), size_t(1460));
    QCOMPARE(parts[1].size(), size_t(1460));
    QCOMPARE(parts[2].size(), size_t(80));

    // Consume(1500) drops the first 1460-byte buffer and 40 bytes of the second, leaving 1420; the
    // 3 new bytes join the 80-byte tail, giving 83 without opening a new buffer.
    queue.Consume(1500);
    queue.Append("xyz", 3); // fills the tail buffer
    QCOMPARE(queue.Peek(parts), 2);
    QCOMPARE(parts[0].size(), size_t(1420));
    QCOMPARE(parts[1].size(), size_t(83));
    // Joining the spans in order must give the unconsumed text followed by "xyz", which proves
    // that Peek keeps the queue order.
    QByteArray drained;
    for (int i = 0; i < 2; ++i)
        drained.append(parts[i].data(), static_cast<qsizetype>(parts[i].size()));
    QCOMPARE(drained, text.mid(1500) + "xyz");
    // 3000 - 1500 + 3 = 1503.
    QCOMPARE(queue.Size(), 1503);
}

// Errors raised by Connect before a handle exists: no event fires, the state stays closed.
void TestAsyncSocket::connectRefusedBeforeOpening_data() {
    QTest::addColumn<QString>("addr");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("error");
    QTest::newRow("no port") << "127.0.0.1" << QString() << "Connect: No Port Specified";
    QTest::newRow("no address") << QString() << "23"
                                << "Connect: No IP Address Specified";
    QTest::newRow("bad address")
        << "1.2.3.400"
        << "23"
        << "connect: Winsock Resolve Host: '1.2.3.400' Invalid IP address.";
    QTest::newRow("bad service")
        << "127.0.0.1"
        << "nosuchservice"
        << "connect: Winsock Resolve Port: Cannot convert port 'nosuchservice' - No Data (#11004)";
}

void TestAsyncSocket::connectRefusedBeforeOpening() {
    QFETCH(QString, addr);
    QFETCH(QString, port);
    QFETCH(QString, error);
    TAsyncSocket socket;
    TRecorder events;
    events.Attach(socket);
    // A null QString means the setter is not called at all, which differs from setting an empty
    // value.
    if (!addr.isNull())
        socket.SetAddr(addr);
    if (!port.isNull())
        socket.SetPort(port);
    try {
        socket.Connect();
        QFAIL("Connect did not raise");
    } catch (const ESocketException& e) {
        QCOMPARE(e.message(), error);
    }
    // These errors come before the socket opens, so no state change or session event is logged.
    QCOMPARE(socket.State(), wsClosed);
    QCOMPARE(events.log, QStringList());
}

void TestAsyncSocket::connectAndClose() {
    TLoopbackPeer peer;
    TAsyncSocket socket;
    TRecorder events;
    events.Attach(socket);
    Prepare(socket, peer.Port());
    socket.Connect();
    // Connect returns in wsConnecting; the connected events arrive later from the event loop that
    // QTRY_VERIFY runs.
    QCOMPARE(socket.State(), wsConnecting);
    QTRY_VERIFY(events.Has("sent 0"));
    QVERIFY(peer.WaitAccepted());
    QCOMPARE(events.log, (QStringList{"state wsOpened", "state wsConnecting", "state wsConnected",
                                      "connected 0", "sent 0"}));
    QVERIFY(socket.SendBufferSize() > 0);
    QVERIFY(socket.ReceiveBufferSize() > 0);

    events.log.clear();
    socket.Close();
    // Close logs the state change before the session event; a second Close on a closed socket logs
    // nothing.
    QCOMPARE(events.log, (QStringList{"state wsClosed", "closed 0"}));
    socket.Close();
    QCOMPARE(events.log, (QStringList{"state wsClosed", "closed 0"}));
    QCOMPARE(socket.Addr(), QString()); // the close resets the address
}

// A refused connect still passes through wsConnected, with OnSessionConnected carrying 10061, and
// then closes with code 0.
void TestAsyncSocket::refusedConnect() {
    TAsyncSocket socket;
    TRecorder events;
    events.Attach(socket);
    Prepare(socket, TLoopbackPeer::UnusedPort());
    socket.Connect();
    QTRY_VERIFY(events.Has("closed 0"));
    QCOMPARE(events.log, (QStringList{"state wsOpened", "state wsConnecting", "state wsConnected",
                                      "connected 10061", "state wsClosed", "closed 0"}));
    QCOMPARE(socket.State(), wsClosed);
}

// A close forgets the address, port and protocol; the next Connect wants each given again.
void TestAsyncSocket::closeForgetsAddressPortAndProtocol_data() {
    QTest::addColumn<QStringList>("setAgain");
    QTest::addColumn<QString>("error");
    QTest::newRow("nothing") << QStringList{} << "Connect: No Port Specified";
    QTest::newRow("port") << QStringList{"Port"} << "Connect: No IP Address Specified";
    QTest::newRow("port and address")
        << QStringList{"Port", "Addr"} << "Connect: No Protocol Specified";
    QTest::newRow("all three") << QStringList{"Port", "Addr", "Proto"} << QString();
}

void TestAsyncSocket::closeForgetsAddressPortAndProtocol() {
    QFETCH(QStringList, setAgain);
    QFETCH(QString, error);
    TLoopbackPeer peer;
    TAsyncSocket socket;
    Prepare(socket, peer.Port());
    socket.Connect();
    // Closed while the connect is still in progress.
    socket.Close();
    // The getter still reads "tcp" after the close, yet Connect reports no protocol until SetProto
    // is called again.
    QCOMPARE(socket.Proto(), QStringLiteral("tcp"));
    if (setAgain.contains("Port"))
        socket.SetPort(peer.PortText());
    if (setAgain.contains("Addr"))
        socket.SetAddr(QStringLiteral("127.0.0.1"));
    if (setAgain.contains("Proto"))
        socket.SetProto(QStringLiteral("tcp"));
    try {
        socket.Connect();
        QVERIFY2(error.isEmpty(), "Connect did not raise");
        QCOMPARE(socket.State(), wsConnecting);
    } catch (const ESocketException& e) {
        QCOMPARE(e.message(), error);
        QCOMPARE(socket.State(), wsClosed);
    }
}

void TestAsyncSocket::settersLockedWhileOpen_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("error");
    QTest::newRow("Addr") << "Addr"
                          << "Cannot change Addr if not closed";
    QTest::newRow("Port") << "Port"
                          << "Cannot change Port if not closed";
    QTest::newRow("Proto") << "Proto"
                           << "Cannot change Proto if not closed";
}

// While the socket is connecting, each setter raises and leaves all three values unchanged.
void TestAsyncSocket::settersLockedWhileOpen() {
    QFETCH(QString, property);
    QFETCH(QString, error);
    TLoopbackPeer peer;
    TAsyncSocket socket;
    Prepare(socket, peer.Port());
    socket.Connect();
    try {
        if (property == u"Addr")
            socket.SetAddr(QStringLiteral("127.0.0.2"));
        else if (property == u"Port")
            socket.SetPort(QStringLiteral("24"));
        else
            socket.SetProto(QStringLiteral("udp"));
        QFAIL("the setter did not raise");
    } catch (const ESocketException& e) {
        QCOMPARE(e.message(), error);
    }
    QCOMPARE(socket.Addr(), QStringLiteral("127.0.0.1"));
    QCOMPARE(socket.Port(), peer.PortText());
    QCOMPARE(socket.Proto(), QStringLiteral("tcp"));
}

// A second Connect raises, and the first connect keeps its state.
void TestAsyncSocket::connectWhileOpen() {
    TLoopbackPeer peer;
    TAsyncSocket socket;
    Prepare(socket, peer.Port());
    socket.Connect();
    try {
        socket.Connect();
        QFAIL("Connect did not raise");
    } catch (const ESocketException& e) {
        QCOMPARE(e.message(), QStringLiteral("Connect: Socket already in use"));
    }
    QCOMPARE(socket.State(), wsConnecting);
}

// Without an OnError handler Send raises; with one, the handler runs once and Send returns -1
// instead.
void TestAsyncSocket::sendOnClosedSocket_data() {
    QTest::addColumn<bool>("withOnError");
    QTest::newRow("raises") << false;
    QTest::newRow("OnError handler") << true;
}

void TestAsyncSocket::sendOnClosedSocket() {
    QFETCH(bool, withOnError);
    TAsyncSocket socket;
    TRecorder events;
    events.Attach(socket);
    int errors = 0;
    if (withOnError)
        socket.OnError = [&errors](TAsyncSocket*) { ++errors; };
    // The message joins the description, the number and the operation name.
    const QString expected = QStringLiteral("Socket is not connected (#10057 in Send)");
    try {
        QCOMPARE(socket.Send("abc", 3), -1);
        QVERIFY(withOnError);
        QCOMPARE(errors, 1);
        QCOMPARE(socket.LastErrorMessage(), expected);
    } catch (const ESocketException& e) {
        QVERIFY(!withOnError);
        QCOMPARE(e.message(), expected);
        QCOMPARE(e.errorCode(), 10057);
    }
    // LastError is set in both rows, whether or not the error was raised.
    QCOMPARE(socket.LastError(), 10057);
    QCOMPARE(events.log, QStringList()); // already closed: no close event
}

// Closing from OnChangeState during wsOpened is refused: Connect raises 10022, with a message
// naming OnChangeState, and the socket ends closed.
void TestAsyncSocket::changeStateHandlerMayNotClose() {
    TLoopbackPeer peer;
    TAsyncSocket socket;
    Prepare(socket, peer.Port());
    socket.OnChangeState = [](TAsyncSocket* s, TSocketState, TSocketState state) {
        if (state == wsOpened)
            s->Close();
    };
    try {
        socket.Connect();
        QFAIL("Connect did not raise");
    } catch (const ESocketException& e) {
        QCOMPARE(e.message(),
                 QStringLiteral(
                     "Invalid argument (#10022 in Connect (Invalid operation in OnChangeState))"));
        QCOMPARE(e.errorCode(), 10022);
    }
    QCOMPARE(socket.State(), wsClosed);
}

// Send returns at once; every Send that leaves the queue empty brings one OnDataSent later,
// from the event loop (a Send of nothing too).
void TestAsyncSocket::dataSentFiresFromEventLoop() {
    TSession session;
    auto& [peer, socket, events] = session;
    QVERIFY(session.Open());
    events.log.clear();
    QCOMPARE(socket.Send("hello", 5), 5);
    QCOMPARE(socket.Send("", 0), 0);
    QCOMPARE(events.log, QStringList());
    QTRY_COMPARE(events.log, (QStringList{"sent 0", "sent 0"}));
    QVERIFY(peer.WaitReceived(5));
    QCOMPARE(peer.Received(), QByteArray("hello"));
    QCOMPARE(socket.BytesSent(), 5);
}

// With nothing waiting, Receive returns -1 with 10035 and the connection stays up; this is not a
// failure.
void TestAsyncSocket::receiveWithNothingWaiting() {
    TSession session;
    auto& [peer, socket, events] = session;
    QVERIFY(session.Open());
    char buffer[16];
    QCOMPARE(socket.Receive(buffer, sizeof buffer), -1);
    QCOMPARE(socket.LastError(), 10035);
    QCOMPARE(socket.State(), wsConnected);
}

// The peer stops reading so that part of the data has to wait in the socket's own queue.
void TestAsyncSocket::sendQueueBacksUpAndDrains() {
    TSession session;
    auto& [peer, socket, events] = session;
    QVERIFY(session.Open());
    peer.SetReading(false);
    events.log.clear();

    // More than the loopback socket buffers of both ends can hold.
    const QByteArray payload = Pattern(48 * 1024 * 1024);
    // Send reports the full size as accepted even though the kernel buffers cannot hold it; the
    // remainder is queued, as BufferedByteCount shows.
    QCOMPARE(socket.Send(payload.constData(), static_cast<int>(payload.size())),
             int(payload.size()));
    QVERIFY(socket.BufferedByteCount() > 0);
    QVERIFY(!socket.AllSent());
    peer.SetReading(true);
    QVERIFY(peer.WaitReceived(payload.size(), 30000));
    QCOMPARE(peer.Received().size(), payload.size());
    QVERIFY(peer.Received() == payload);
    // The whole drain brings exactly one OnDataSent, once the queue is empty.
    QTRY_COMPARE(events.log, QStringList{"sent 0"});
    QCOMPARE(socket.BufferedByteCount(), 0);
    QVERIFY(socket.AllSent());
}

// What is waiting when the read notification comes is consumed within that one notification.
void TestAsyncSocket::burstDrainedInOneNotification() {
    TSession session;
    auto& [peer, socket, events] = session;
    QVERIFY(session.Open());
    const QByteArray burst = Pattern(64 * 1024);
    peer.Write(burst); // on loopback the bytes now wait in the client's receive buffer
    QCOMPARE(events.dataCalls, 0);
    QCoreApplication::processEvents();
    QCOMPARE(events.received.size(), burst.size());
    QVERIFY(events.received == burst);
    QVERIFY(events.dataCalls >= 32);
}

// A data handler that leaves the bytes waiting is not called again and again: reading stops
// until something calls Receive.
void TestAsyncSocket::handlerThatReadsNothingPausesReading() {
    TSession session;
    auto& [peer, socket, events] = session;
    bool reading = false;
    socket.OnDataAvailable = [&](TAsyncSocket* s, quint16) {
        if (reading)
            events.Read(*s);
        else
            ++events.dataCalls;
    };
    QVERIFY(session.Open());
    peer.Write("waiting");
    QTRY_COMPARE(events.dataCalls, 1);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(events.dataCalls, 1);

    reading = true;
    char first;
    // Receiving one byte ("w") resumes notifications, and the rest, "aiting", arrives through
    // Read.
    QCOMPARE(socket.Receive(&first, 1), 1);
    QTRY_COMPARE(events.received, QByteArray("aiting"));
}

// All 10000 bytes arrive before the end of stream; after "eof" the session event comes before the
// state change, the reverse of a local Close, and only once.
void TestAsyncSocket::peerCloseDeliversWaitingDataFirst() {
    TSession session;
    auto& [peer, socket, events] = session;
    QVERIFY(session.Open());
    const QByteArray tail = Pattern(10000);
    peer.Write(tail);
    peer.Close();
    QTRY_VERIFY(events.Has("closed 0"));
    QCOMPARE(events.received, tail);
    QCOMPARE(events.log.mid(events.log.indexOf("eof")),
             (QStringList{"eof", "closed 0", "state wsClosed"}));
    QCOMPARE(events.log.count("closed 0"), 1);
    QCOMPARE(socket.State(), wsClosed);
}

// An abortive close by the peer must end the session with exactly one close event carrying 10054.
void TestAsyncSocket::peerResetReported() {
#ifdef _WIN32
    // Under Wine an abortive close (SO_LINGER 0) reaches the peer as an orderly one: the
    // receive sees an end of stream, not 10054 as on Windows.
    QSKIP("under Wine an abortive close reaches the peer as an orderly close");
#endif
    TSession session;
    auto& [peer, socket, events] = session;
    QVERIFY(session.Open());
    peer.Reset();
    QTRY_COMPARE(socket.State(), wsClosed);
    QVERIFY2(events.Has("closed 10054"), qPrintable(events.log.join(u',')));
    QCOMPARE(events.log.filter("closed").size(), 1);
}

// A handler that throws does not reach the event loop: the socket aborts and closes.
void TestAsyncSocket::handlerExceptionAbsorbed() {
    TSession session;
    auto& [peer, socket, events] = session;
    socket.OnDataAvailable = [](TAsyncSocket*, quint16) {
        throw std::runtime_error("handler failed");
    };
    QVERIFY(session.Open());
    peer.Write("boom");
    QTRY_COMPARE(socket.State(), wsClosed);
    QVERIFY(events.Has("closed 0"));
    // The event loop goes on serving other work.
    bool timerRan = false;
    // A zero-delay timer only runs if the event loop still dispatches after the exception.
    QTimer::singleShot(0, this, [&timerRan] { timerRan = true; });
    QTRY_VERIFY(timerRan);
}

// Runs the tests under QCoreApplication, without a GUI; the moc include that follows is needed
// because a Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestAsyncSocket)
#include "TestAsyncSocket.moc"
