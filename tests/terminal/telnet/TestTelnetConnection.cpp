// The telnet connection against a scripted server (exact answers, data blocks, close and
// failure reports) and against a real telnetd (negotiation up to the login prompt and a login).

#include "LoopbackPeer.h"
#include "RecordingRelay.h"
#include "TelnetTranscript.h"
#include "support/PeerServer.h"
#include "terminal/socket/AsyncSocket.h"
#include "terminal/socket/SocketException.h"
#include "terminal/telnet/TelnetConnection.h"

#include <QTest>
#include <stdexcept>

namespace {

using transcript::Bytes;

// Records the connection's events and the data it delivered.
struct TRecorder {
    // Event lines in the order they were reported; tests often clear it after connecting.
    QStringList log;
    QByteArray data;
    // One entry per OnDataAvailable call, so tests can check how the data was split into blocks.
    QList<QByteArray> blocks;
    bool terminated = true; // every block was followed by a 0 byte

    void Attach(TTelnetConnection& c) {
        // The number is the error code reported; 0 means success, and a failed connect still
        // arrives here with a nonzero code.
        c.OnSessionConnected = [this](TTelnetConnection*, quint16 e) {
            log << QStringLiteral("connected %1").arg(e);
        };
        c.OnSessionClosed = [this](TTelnetConnection*, quint16 e) {
            log << QStringLiteral("closed %1").arg(e);
        };
        c.OnDataAvailable = [this](TTelnetConnection*, char* buffer, int len) {
            blocks << QByteArray(buffer, len);
            data.append(buffer, len);
            // buffer[len] is read one past the block, which checks that the connection puts a 0
            // byte after every block it hands on.
            terminated = terminated && buffer[len] == '\0';
        };
        c.OnDisplay = [this](TTelnetConnection*, const QString& s) { log << "display " + s; };
        c.OnEndOfRecord = [this](TTelnetConnection*) { log << QStringLiteral("eor"); };
        c.OnSendLoc = [this](TTelnetConnection*) { log << QStringLiteral("sendloc"); };
        c.OnTermType = [this](TTelnetConnection*) { log << QStringLiteral("termtype"); };
        // Reads LocalEcho() while the event is being handled, so the log shows the state the
        // connection has just switched to.
        c.OnLocalEcho = [this](TTelnetConnection* s) {
            log << QStringLiteral("localecho %1").arg(s->LocalEcho() ? "on" : "off");
        };
    }
    bool Has(const QString& line) const { return log.contains(line); }
};

// A connection aimed at a scripted peer, its events recorded.
struct TSession {
    TLoopbackPeer peer;
    TTelnetConnection connection;
    TRecorder recorder;

    // peer is declared first, so its port is known by the time the constructor body reads it.
    TSession() {
        recorder.Attach(connection);
        connection.SetHost(QStringLiteral("127.0.0.1"));
        connection.SetPort(peer.PortText());
    }
    // Connects and waits until the session is up on both sides.
    bool Open() {
        // The session is open only when the connection reports code 0 and the peer has accepted
        // the socket; the two happen in either order.
        connection.Connect();
        return QTest::qWaitFor([this] { return recorder.Has("connected 0"); }, 5000) &&
               peer.WaitAccepted();
    }
};

} // namespace

class TestTelnetConnection : public QObject {
    Q_OBJECT
private slots:
    void defaults_data();
    void defaults();
    void answersServerRequests_data();
    void answersServerRequests();
    void locationHandlerRunsBeforeSending();
    void commandSplitAcrossReads();
    void dataDelivered();
    void sendStrQueuesLowBytes();
    void sendWhileClosedKeepsBytesUntilConnect();
    void remoteClose_data();
    void remoteClose();
    void refusedConnection();
    void unresolvableHostReportedAfterConnect_data();
    void unresolvableHostReportedAfterConnect();
    void reconnectClosesOldSession();
    void reconnectDropsOldFailureReport();
    void withoutSocketNothingHappens();
    void realTelnetdLogin();
};

// The published properties and their defaults, read through the property system.
void TestTelnetConnection::defaults_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    QTest::newRow("Port") << "Port"
                          << "23";
    QTest::newRow("Host") << "Host"
                          << "";
    QTest::newRow("Location") << "Location"
                              << "RXMGR";
    QTest::newRow("TermType") << "TermType"
                              << "VT100";
    QTest::newRow("LocalEcho") << "LocalEcho"
                               << "false";
}

void TestTelnetConnection::defaults() {
    QFETCH(QString, property);
    QFETCH(QString, value);
    TTelnetConnection connection;
    const QVariant read = connection.property(qPrintable(property));
    QVERIFY2(read.isValid(), "not a published property");
    QCOMPARE(read.toString(), value);
    // The socket exists from construction and is owned as a QObject child of the connection.
    QVERIFY(connection.Socket());
    QCOMPARE(connection.Socket()->parent(), &connection);
}

void TestTelnetConnection::answersServerRequests_data() {
    QTest::addColumn<QByteArray>("server");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("events");

    // The server asks DO TERMINAL-TYPE and then SB TERMINAL-TYPE SEND; the client agrees and sends
    // IS (0) followed by the default type.
    QTest::newRow("terminal type")
        << Bytes({255, 253, 24, 255, 250, 24, 1, 255, 240})
        << QStringList{"IAC WILL TERMINAL-TYPE", "IAC SB TERMINAL-TYPE 0 'VT100' IAC SE"}
        << QStringList{"termtype"};
    // DO SEND-LOCATION alone makes the client agree and send the default location at once.
    QTest::newRow("location") << Bytes({255, 253, 23})
                              << QStringList{"IAC WILL SEND-LOCATION",
                                             "IAC SB SEND-LOCATION 'RXMGR' IAC SE"}
                              << QStringList{"sendloc"};
    // DO NAWS is refused with WONT, WILL STATUS with DONT, and WONT STATUS is answered WONT.
    QTest::newRow("refusals") << Bytes({255, 253, 31, 255, 251, 5, 255, 252, 5})
                              << QStringList{"IAC WONT NAWS", "IAC DONT STATUS", "IAC WONT STATUS"}
                              << QStringList{};
    QTest::newRow("server echoes")
        << Bytes({255, 251, 1}) << QStringList{"IAC DO ECHO"} << QStringList{"localecho off"};
    // WONT ECHO needs no answer and turns local echo on.
    QTest::newRow("server will not echo")
        << Bytes({255, 252, 1}) << QStringList{} << QStringList{"localecho on"};
    QTest::newRow("DO ECHO only notifies")
        << Bytes({255, 253, 1}) << QStringList{} << QStringList{"localecho off"};
    // The bare command 255 239 raises eor and sends nothing back.
    QTest::newRow("binary, go-ahead, end of record")
        << Bytes({255, 251, 0, 255, 251, 3, 255, 253, 25, 255, 239})
        << QStringList{"IAC DO TRANSMIT-BINARY", "IAC DO SUPPRESS-GO-AHEAD",
                       "IAC WILL END-OF-RECORD"}
        << QStringList{"eor"};
}

void TestTelnetConnection::answersServerRequests() {
    QFETCH(QByteArray, server);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, events);
    TSession session;
    auto& [peer, connection, recorder] = session;
    QVERIFY(session.Open());
    // Drops "connected 0" so that only events caused by the server's bytes are compared.
    recorder.log.clear();

    peer.Write(server + "$ "); // the prompt marks the end of the server's turn
    QVERIFY(QTest::qWaitFor([&] { return recorder.data == "$ "; }, 5000));
    // Everything the client answers is queued before the data is handed on; a marker sent
    // now therefore arrives after the last answer.
    connection.SendStr(QStringLiteral("!"));
    QVERIFY(QTest::qWaitFor([&] { return peer.Received().endsWith('!'); }, 5000));
    // chopped(1) removes the marker, leaving only the answers.
    const QByteArray sent = peer.Received().chopped(1);
    QCOMPARE(transcript::Describe(sent), answers);
    QCOMPARE(recorder.log, events);
}

// OnSendLoc fires before the location goes out, so its handler can still change it.
void TestTelnetConnection::locationHandlerRunsBeforeSending() {
    TSession session;
    auto& [peer, connection, recorder] = session;
    // Set before Open, so it replaces the recorder's sendloc handler.
    connection.OnSendLoc = [](TTelnetConnection* c) { c->SetLocation(QStringLiteral("LIVING")); };
    QVERIFY(session.Open());
    peer.Write(Bytes({255, 253, 23}));
    // 3 + 3 + 6 + 2 is IAC WILL option, IAC SB option, "LIVING" and IAC SE, 14 bytes in all.
    QVERIFY(peer.WaitReceived(3 + 3 + 6 + 2));
    QCOMPARE(transcript::Describe(peer.Received()),
             (QStringList{"IAC WILL SEND-LOCATION", "IAC SB SEND-LOCATION 'LIVING' IAC SE"}));
}

void TestTelnetConnection::commandSplitAcrossReads() {
    TSession session;
    auto& [peer, connection, recorder] = session;
    QVERIFY(session.Open());
    // The first write ends in a lone IAC; the wait makes sure "a" is delivered before the rest of
    // the command is sent.
    peer.Write(QByteArray("a") + Bytes({255}));
    QVERIFY(QTest::qWaitFor([&] { return recorder.data == "a"; }, 5000));
    // 251 1 completes IAC WILL ECHO, which must be answered DO ECHO even though it was split
    // across two reads.
    peer.Write(Bytes({251, 1}) + "b");
    QVERIFY(QTest::qWaitFor([&] { return recorder.data == "ab"; }, 5000));
    QVERIFY(peer.WaitReceived(3));
    QCOMPARE(transcript::Describe(peer.Received()), QStringList{"IAC DO ECHO"});
    QCOMPARE(recorder.blocks, (QList<QByteArray>{"a", "b"}));
}

void TestTelnetConnection::dataDelivered() {
    TSession session;
    auto& [peer, connection, recorder] = session;
    QVERIFY(session.Open());
    // "hello", an escaped 255, IAC DO TERMINAL-TYPE and "x": the command's answer goes back to the
    // peer, and the data around it comes through.
    peer.Write(QByteArray("hello") + Bytes({255, 255, 255, 253, 24}) + "x");
    QVERIFY(QTest::qWaitFor([&] { return recorder.data.endsWith('x'); }, 5000));
    // The data around the command arrives as one block: "hello", the single 255 and "x".
    QCOMPARE(recorder.blocks, QList<QByteArray>{QByteArray("hello\xffx")});
    QVERIFY(recorder.terminated);

    // A long stream arrives in blocks of at most 2048 bytes, every byte in order.
    QByteArray stream(100000, '\0');
    // A repeating alphabet makes any lost or reordered byte show up in the comparison.
    for (qsizetype i = 0; i < stream.size(); ++i)
        stream[i] = static_cast<char>('a' + i % 26);
    recorder.data.clear();
    recorder.blocks.clear();
    peer.Write(stream);
    QVERIFY(QTest::qWaitFor([&] { return recorder.data.size() >= stream.size(); }, 10000));
    QVERIFY(recorder.data == stream);
    for (const QByteArray& block : recorder.blocks)
        QVERIFY(block.size() <= TTelnetConnection::ReceiveBlockSize);
    QVERIFY(recorder.terminated);
}

void TestTelnetConnection::sendStrQueuesLowBytes() {
    TSession session;
    auto& [peer, connection, recorder] = session;
    QVERIFY(session.Open());
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QChar(u'A' + i % 26);
    // SendStr returns the number of characters it took, here 3000.
    QCOMPARE(connection.SendStr(text), 3000);
    // Each character goes out as its low byte: U+0141 gives 0x41, U+00E9 stays 0xE9.
    QCOMPARE(connection.SendStr(QString::fromUtf16(u"\u0141\u00e9\r")), 3);
    // An empty string sends nothing and returns 0.
    QCOMPARE(connection.SendStr(QString()), 0);
    // 3000 bytes of text plus the 3 bytes from the second call.
    QVERIFY(peer.WaitReceived(3003));
    QCOMPARE(peer.Received(), text.toLatin1() + "A\xe9\r");
}

void TestTelnetConnection::sendWhileClosedKeepsBytesUntilConnect() {
    TLoopbackPeer peer;
    TTelnetConnection connection;
    try {
        // Sending before any connect throws, and the check below shows the bytes were kept all the
        // same.
        connection.SendStr(QString(3000, u'x'));
        QFAIL("Send did not raise");
    } catch (const ESocketException& e) {
        QCOMPARE(e.message(), QStringLiteral("Socket is not connected (#10057 in Send)"));
    }
    // All 3000 bytes are still waiting in the socket's buffer.
    QCOMPARE(connection.Socket()->BufferedByteCount(), 3000);
    connection.SetHost(QStringLiteral("127.0.0.1"));
    connection.SetPort(peer.PortText());
    connection.Connect();
    // Checked straight after Connect returns, before the event loop runs, so the buffer is emptied
    // during Connect itself.
    QCOMPARE(connection.Socket()->BufferedByteCount(), 0);
}

// The peer's close shows a status text (only to an OnDisplay handler) and then reports the
// session closed, after the data that came before it.
void TestTelnetConnection::remoteClose_data() {
    QTest::addColumn<bool>("withDisplay");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("with OnDisplay")
        << true << QStringList{"display \r\n**** Remote has closed ****\r\n", "closed 0"};
    QTest::newRow("without OnDisplay nothing is shown") << false << QStringList{"closed 0"};
}

void TestTelnetConnection::remoteClose() {
    QFETCH(bool, withDisplay);
    QFETCH(QStringList, log);
    TSession session;
    auto& [peer, connection, recorder] = session;
    // Without an OnDisplay handler, the close message is not shown anywhere.
    if (!withDisplay)
        connection.OnDisplay = nullptr;
    QVERIFY(session.Open());
    recorder.log.clear();
    peer.Write("bye");
    // The close comes after "bye", so the data must be delivered before "closed 0".
    peer.Close();
    QVERIFY(QTest::qWaitFor([&] { return recorder.Has("closed 0"); }, 5000));
    QCOMPARE(recorder.data, QByteArray("bye"));
    QCOMPARE(recorder.log, log);
    QCOMPARE(connection.Socket()->State(), wsClosed);
}

void TestTelnetConnection::refusedConnection() {
    TTelnetConnection connection;
    TRecorder recorder;
    recorder.Attach(connection);
    connection.SetHost(QStringLiteral("127.0.0.1"));
    // Nothing listens on this port, so the refusal arrives as a connect report with a nonzero
    // code, followed by "closed 0".
    connection.SetPort(QString::number(TLoopbackPeer::UnusedPort()));
    connection.Connect();
    QVERIFY(QTest::qWaitFor([&] { return recorder.Has("closed 0"); }, 5000));
    QCOMPARE(recorder.log, (QStringList{"connected 10061", "closed 0"}));
}

// A host that cannot be resolved is reported like any failed connect, after Connect returns.
// An exception thrown by the handler stops in the connection, as for the socket's events.
void TestTelnetConnection::unresolvableHostReportedAfterConnect_data() {
    QTest::addColumn<bool>("handlerThrows");
    QTest::newRow("handler returns") << false;
    QTest::newRow("handler throws") << true;
}

void TestTelnetConnection::unresolvableHostReportedAfterConnect() {
    QFETCH(bool, handlerThrows);
    TTelnetConnection connection;
    TRecorder recorder;
    recorder.Attach(connection);
    if (handlerThrows) {
        // Replaces the recorder's handler with one that logs and then throws; the test passes only
        // if the exception does not escape the event loop.
        connection.OnSessionConnected = [&recorder](TTelnetConnection*, quint16 e) {
            recorder.log << QStringLiteral("connected %1").arg(e);
            throw std::runtime_error("handler failed");
        };
    }
    // 400 is out of range for an IPv4 octet, so this host cannot be resolved.
    connection.SetHost(QStringLiteral("1.2.3.400"));
    connection.Connect();
    // Nothing is reported during Connect itself; the failure comes later from the event loop.
    QCOMPARE(recorder.log, QStringList());
    QVERIFY(QTest::qWaitFor([&] { return !recorder.log.isEmpty(); }, 5000));
    QCOMPARE(recorder.log, QStringList{"connected 10022"});
    QCOMPARE(connection.Socket()->State(), wsClosed);
}

void TestTelnetConnection::reconnectClosesOldSession() {
    TSession session;
    auto& [peer, connection, recorder] = session;
    QVERIFY(session.Open());
    QPointer<QTcpSocket> first = peer.Client();
    // Connect on an open session closes it first, which gives the "closed 0" between the two
    // connects.
    connection.Connect();
    QVERIFY(QTest::qWaitFor([&] { return recorder.log.count("connected 0") == 2; }, 5000));
    QCOMPARE(recorder.log, (QStringList{"connected 0", "closed 0", "connected 0"}));
    // The peer accepts the new socket, which replaces the first one in m_client.
    QVERIFY(QTest::qWaitFor([&] { return peer.Client() != first; }, 5000));
}

// A Connect right after one that failed to start reports only its own outcome.
void TestTelnetConnection::reconnectDropsOldFailureReport() {
    TSession session;
    auto& [peer, connection, recorder] = session;
    connection.SetHost(QStringLiteral("1.2.3.400"));
    connection.Connect();
    connection.SetHost(QStringLiteral("127.0.0.1"));
    QVERIFY(session.Open());
    // qWait(0) processes pending events, so a failure report left over from the first Connect
    // would show up in the log here.
    QTest::qWait(0);
    QCOMPARE(recorder.log, QStringList{"connected 0"});
}

// Once its socket is gone, the connection's operations do nothing.
void TestTelnetConnection::withoutSocketNothingHappens() {
    TTelnetConnection connection;
    TRecorder recorder;
    recorder.Attach(connection);
    // Deleting the child socket leaves Socket() null, and the checks below show every operation
    // then does nothing.
    delete connection.Socket();
    QVERIFY(!connection.Socket());
    connection.SetHost(QStringLiteral("127.0.0.1"));
    connection.Connect();
    connection.Close();
    // SendStr returns -1 when there is no socket.
    QCOMPARE(connection.SendStr(QStringLiteral("ls\r")), -1);
    QTest::qWait(0);
    QCOMPARE(recorder.log, QStringList());
}

// A real telnetd asks for many options; answered as the table says, the login prompt comes,
// and a login with lines ending in CR reaches the shell.
void TestTelnetConnection::realTelnetdLogin() {
    TPeerServer telnetd(pkTelnet);
    QVERIFY2(telnetd.IsRunning(), qPrintable(telnetd.ErrorString()));
    // The relay sits between the connection and telnetd, so the whole negotiation can be logged
    // and checked afterwards.
    TRecordingRelay relay(telnetd.Host(), telnetd.Port());
    TTelnetConnection connection;
    TRecorder recorder;
    recorder.Attach(connection);
    connection.SetHost(QStringLiteral("127.0.0.1"));
    connection.SetPort(relay.PortText());
    connection.Connect();
    QVERIFY(QTest::qWaitFor([&] { return recorder.data.contains("login: "); }, 15000));

    // Lines end in a bare CR, as a terminal sends them.
    connection.SendStr(telnetd.User() + u'\r');
    QVERIFY(QTest::qWaitFor([&] { return recorder.data.contains("Password: "); }, 10000));
    connection.SendStr(telnetd.Password() + u'\r');
    QVERIFY(
        QTest::qWaitFor([&] { return recorder.data.contains("root@vexo-receiver:/# "); }, 10000));
    // Only the shell turns $((6*7)) into 42, so "hello-42" cannot come from the echo of the typed
    // line.
    connection.SendStr(QStringLiteral("echo hello-$((6*7))\r"));
    QVERIFY(QTest::qWaitFor([&] { return recorder.data.contains("hello-42"); }, 10000));
    QCOMPARE(telnetd.LoginLog(), QStringList{"login root ok"});

    // The whole negotiation, logged once the session is under way.
    const QStringList asked = transcript::Describe(relay.FromServer());
    const QStringList answered = transcript::Describe(relay.FromClient());
    qInfo().noquote() << "server sent:" << asked.join(QStringLiteral(", "));
    qInfo().noquote() << "client answered:" << answered.join(QStringLiteral(", "));
    QVERIFY(asked.contains("IAC DO TERMINAL-TYPE"));
    QVERIFY(answered.contains("IAC WILL TERMINAL-TYPE"));
    QVERIFY(answered.contains("IAC SB TERMINAL-TYPE 0 'VT100' IAC SE"));
    QVERIFY(asked.contains("IAC WILL ECHO"));
    QVERIFY(answered.contains("IAC DO ECHO"));
    // After the server's WILL ECHO, the client has turned local echo off.
    QVERIFY(!connection.LocalEcho());
    for (const QString& request : asked.filter(QRegularExpression("^IAC DO (NAWS|TSPEED|"
                                                                  "XDISPLOC|NEW-ENVIRON)$"))) {
        // The third word of "IAC DO NAWS" is "NAWS"; each of these requests must be answered WONT.
        const QString option = request.section(u' ', 2);
        QVERIFY2(answered.contains("IAC WONT " + option), qPrintable(option));
    }

    connection.Close();
    // Checked without waiting, so Close reports the session closed before it returns.
    QVERIFY(recorder.Has("closed 0"));
}

QTEST_GUILESS_MAIN(TestTelnetConnection)
#include "TestTelnetConnection.moc"
