/*
 * Runs a scripted FTP peer on its own thread for one client. The constructor starts the thread and
 * blocks on m_ready until run has bound a local port or failed. run accepts one control
 * connection, then plays each step of the TFtpScript in order through a TSession. The session
 * records received command lines into the transcript and finished uploads into m_received, both
 * under m_mutex, and reports problems through Fail, which keeps only the first reason. The test
 * thread reads Transcript, ReceivedData and Failure, typically after Finish has waited for the
 * thread.
 */
#include "ScriptedFtpServer.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <cerrno>
#include <memory>

#ifdef _WIN32
#include <winsock2.h>
using TNativeSocket = SOCKET;
#else
#include <sys/socket.h>
using TNativeSocket = int;
#endif

namespace {

// Read right after a failed recv: true means nothing has arrived yet, not that the connection is
// gone.
bool WouldBlock() {
#ifdef _WIN32
    return WSAGetLastError() == WSAEWOULDBLOCK;
#else
    return errno == EAGAIN || errno == EWOULDBLOCK;
#endif
}

// Every wait of the server is bounded, so a client that misbehaves fails the test instead of
// hanging it.
constexpr int kWaitMs = 10000;
// The gap SendPause leaves between two pieces of a split reply.
constexpr int kPauseMs = 50;

} // namespace

TFtpScript& TFtpScript::Add(TKind kind, const QByteArray& bytes) {
    m_steps.append({kind, bytes});
    return *this;
}

// The three numbers travel as text in the step's bytes and Trickle splits them back; piece 4,
// every 10, for 500 becomes "4,10,500".
TFtpScript& TFtpScript::AddTrickle(TKind kind, int piece, int everyMs, int forMs) {
    return Add(kind, QByteArray::number(piece) + ',' + QByteArray::number(everyMs) + ',' +
                         QByteArray::number(forMs));
}

// Pieces A, B, C give Send A, SendPause, Send B, SendPause, Send C: there is no pause before the
// first piece or after the last.
TFtpScript& TFtpScript::SendSplit(const QList<QByteArray>& pieces) {
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            Add(TKind::SendPause);
        Send(pieces[i]);
    }
    return *this;
}

// A count of zero or less adds no step.
TFtpScript& TFtpScript::Expect(int count) {
    for (int i = 0; i < count; ++i)
        Add(TKind::Expect);
    return *this;
}

// Reads one command line from the client, then sends the reply.
TFtpScript& TFtpScript::Reply(const QByteArray& reply) {
    return Expect().Send(reply);
}

// One run of the script against one client.
class TScriptedFtpServer::TSession {
public:
    TSession(TScriptedFtpServer& owner, QTcpSocket& control)
        : m_owner(owner)
        , m_control(control) {}

    bool Play(const TFtpScript::TStep& step);

private:
    bool WriteAll(QTcpSocket& socket, const QByteArray& bytes);
    bool ReadCommand();
    bool Listen(const QByteArray& receiveBuffer);
    bool Trickle(const QByteArray& parameters, bool send);
    bool SendPiece(int piece, int pauseMs);
    bool ReadPiece(int piece, int pauseMs);
    bool ConnectActive();
    bool OpenData();
    bool SendData(const QByteArray& bytes, bool close);
    bool ReceiveData();
    void CloseData();
    bool WaitClientClose();
    bool WaitRelease();
    QByteArray Expand(QByteArray bytes) const;

    TScriptedFtpServer& m_owner;
    QTcpSocket& m_control;
    // Still empty if no PORT or EPRT has arrived when ConnectActive runs.
    QByteArray m_portCommand; // the client's last PORT or EPRT
    // Made by PassiveListen and dropped once OpenData accepts a connection, so each passive
    // transfer needs its own PassiveListen step.
    std::unique_ptr<QTcpServer> m_listener;
    std::unique_ptr<QTcpSocket> m_data;
};

// A false result stops the script, and run records the failing step's kind.
bool TScriptedFtpServer::TSession::Play(const TFtpScript::TStep& step) {
    using K = TFtpScript::TKind;
    switch (step.kind) {
    case K::Send:
        return WriteAll(m_control, Expand(step.bytes));
    case K::SendPause:
        QThread::msleep(kPauseMs);
        return true;
    case K::Expect:
        return ReadCommand();
    case K::PassiveListen:
        return Listen(step.bytes);
    case K::ConnectActive:
        return ConnectActive();
    case K::DataSend:
        return SendData(step.bytes, true);
    case K::DataSendOpen:
        return SendData(step.bytes, false);
    case K::DataReceive:
        return ReceiveData();
    case K::DataClose:
        CloseData();
        return true;
    case K::DataAccept:
        return OpenData();
    case K::DataTrickleSend:
        return Trickle(step.bytes, true);
    case K::DataTrickleRead:
        return Trickle(step.bytes, false);
    case K::WaitRelease:
        return WaitRelease();
    case K::CloseControl:
        m_control.abort();
        return true;
    case K::WaitClientClose:
        return WaitClientClose();
    }
    // Reached only for a kind value outside the enumeration.
    return false;
}

// Loops until Qt's write buffer is empty; false as soon as one bounded wait runs out.
bool TScriptedFtpServer::TSession::WriteAll(QTcpSocket& socket, const QByteArray& bytes) {
    socket.write(bytes);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kWaitMs))
            return false;
    }
    return true;
}

bool TScriptedFtpServer::TSession::ReadCommand() {
    // A command counts only once a whole line is buffered; a partial line waits again.
    while (!m_control.canReadLine()) {
        if (!m_control.waitForReadyRead(kWaitMs)) {
            m_owner.Fail(QStringLiteral("no command from the client"));
            return false;
        }
    }
    const QByteArray command = m_control.readLine();
    // The line is kept with its line ending; ConnectActive trims it.
    if (command.startsWith("PORT ") || command.startsWith("EPRT "))
        m_portCommand = command;
    m_owner.Record(command);
    return true;
}

// Port 0 lets the system choose; Expand reads the chosen port into the replies.
bool TScriptedFtpServer::TSession::Listen(const QByteArray& receiveBuffer) {
    m_listener = std::make_unique<QTcpServer>();
    if (!m_listener->listen(QHostAddress::LocalHost, 0))
        return false;
    if (!receiveBuffer.isEmpty()) {
        // Set on the listener, so the connections it accepts start with it.
        const int size = receiveBuffer.toInt();
        ::setsockopt(TNativeSocket(m_listener->socketDescriptor()), SOL_SOCKET, SO_RCVBUF,
                     reinterpret_cast<const char*>(&size), sizeof size);
    }
    return true;
}

// Returns true even when the client leaves early; that case is only noted in m_clientLeftTrickle.
// A missing number reads as 0, and a forMs of 0 runs no round.
bool TScriptedFtpServer::TSession::Trickle(const QByteArray& parameters, bool send) {
    const QList<QByteArray> values = parameters.split(',');
    const int piece = values.value(0).toInt();
    const int everyMs = values.value(1).toInt();
    const int forMs = values.value(2).toInt();
    if (!OpenData())
        return false;
    QElapsedTimer running;
    running.start();
    while (running.elapsed() < forMs) {
        const bool clientLeft = send ? !SendPiece(piece, everyMs) : !ReadPiece(piece, everyMs);
        if (clientLeft) {
            m_owner.m_clientLeftTrickle = true;
            break;
        }
    }
    return true;
}

// Sends one piece and pauses; false once the client closed the connection.
bool TScriptedFtpServer::TSession::SendPiece(int piece, int pauseMs) {
    // The wait for readyRead doubles as the pause and drains whatever the client sends back.
    m_data->write(QByteArray(piece, 't'));
    m_data->waitForBytesWritten(pauseMs);
    if (m_data->waitForReadyRead(pauseMs))
        m_data->readAll();
    return m_data->state() == QAbstractSocket::ConnectedState;
}

// Takes at most one piece from the socket itself (the socket object would read ahead all the
// system holds) and pauses; false once the client closed or reset the connection.
bool TScriptedFtpServer::TSession::ReadPiece(int piece, int pauseMs) {
    QByteArray bytes(piece, Qt::Uninitialized);
    // The socket object keeps the socket non-blocking: this returns at once.
    const auto got = ::recv(TNativeSocket(m_data->socketDescriptor()), bytes.data(), piece, 0);
    // recv gives 0 on an orderly close and a negative value on error; would-block just means no
    // bytes this round.
    if (got == 0 || (got < 0 && !WouldBlock()))
        return false;
    QThread::msleep(pauseMs);
    return true;
}

bool TScriptedFtpServer::TSession::ConnectActive() {
    // "PORT 127,0,0,1,p1,p2" or "EPRT |1|127.0.0.1|port|". Parsed by hand: a regular
    // expression matched on this thread leaves a thread-local JIT stack behind, whose clean-up
    // at the thread's end makes a mingw-w64 program hang at exit.
    const QByteArray argument = m_portCommand.mid(m_portCommand.indexOf(' ') + 1).trimmed();
    QString host;
    int number = 0;
    if (const QList<QByteArray> fields = argument.split('|'); fields.size() == 5) {
        host = QString::fromLatin1(fields[2]);
        number = fields[3].toInt();
    } else if (const QList<QByteArray> numbers = argument.split(','); numbers.size() == 6) {
        host = QString::fromLatin1(numbers.mid(0, 4).join('.'));
        // "127,0,0,1,8,53" gives port 8 * 256 + 53 = 2101.
        number = numbers[4].toInt() * 256 + numbers[5].toInt();
    }
    m_data = std::make_unique<QTcpSocket>();
    m_data->connectToHost(host, static_cast<quint16>(number));
    return m_data->waitForConnected(kWaitMs);
}

bool TScriptedFtpServer::TSession::OpenData() {
    // An active connection, or one accepted earlier, is reused.
    if (m_data)
        return true;
    if (!m_listener || !m_listener->waitForNewConnection(kWaitMs)) {
        m_owner.Fail(QStringLiteral("no data connection from the client"));
        return false;
    }
    // The accepted socket is a child of the listener; detaching it lets m_data own it and survive
    // the listener's reset.
    m_data.reset(m_listener->nextPendingConnection());
    m_data->setParent(nullptr);
    m_listener.reset();
    return true;
}

bool TScriptedFtpServer::TSession::SendData(const QByteArray& bytes, bool close) {
    if (!OpenData() || !WriteAll(*m_data, bytes))
        return false;
    if (close)
        CloseData();
    return true;
}

bool TScriptedFtpServer::TSession::ReceiveData() {
    if (!OpenData())
        return false;
    QByteArray received;
    // Reads until the client closes. A timeout while still connected is a failure; one that comes
    // with the close just ends the loop.
    while (m_data->state() == QAbstractSocket::ConnectedState) {
        if (!m_data->waitForReadyRead(kWaitMs) &&
            m_data->state() == QAbstractSocket::ConnectedState) {
            m_owner.Fail(QStringLiteral("the data connection stayed open"));
            return false;
        }
        received += m_data->readAll();
    }
    // Picks up bytes buffered before the close was seen.
    received += m_data->readAll();
    {
        QMutexLocker lock(&m_owner.m_mutex);
        m_owner.m_received.append(received);
    }
    // The next data step needs a new connection.
    m_data.reset();
    return true;
}

void TScriptedFtpServer::TSession::CloseData() {
    if (!m_data && m_listener)
        OpenData(); // a data connection refused right after it was made
    if (!m_data)
        return;
    m_data->disconnectFromHost();
    // The disconnect can complete at once when nothing is left to write; then there is nothing to
    // wait for.
    if (m_data->state() != QAbstractSocket::UnconnectedState)
        m_data->waitForDisconnected(kWaitMs);
    m_data.reset();
}

bool TScriptedFtpServer::TSession::WaitClientClose() {
    // Records everything the client sends until it closes or stays silent for kWaitMs; the step
    // never fails.
    while (m_control.state() == QAbstractSocket::ConnectedState &&
           m_control.waitForReadyRead(kWaitMs))
        m_owner.Record(m_control.readAll());
    m_owner.Record(m_control.readAll());
    return true;
}

bool TScriptedFtpServer::TSession::WaitRelease() {
    // Holds the script until another thread releases the semaphore, with the wait bounded by
    // kWaitMs.
    if (m_owner.m_release.tryAcquire(1, kWaitMs))
        return true;
    m_owner.Fail(QStringLiteral("not released"));
    return false;
}

QByteArray TScriptedFtpServer::TSession::Expand(QByteArray bytes) const {
    if (!m_listener)
        return bytes;
    // Port 2101 turns {PASV} into "127,0,0,1,8,53" and {DATAPORT} into "2101".
    const quint16 port = m_listener->serverPort();
    bytes.replace("{PASV}", QByteArray("127,0,0,1,") + QByteArray::number(port / 256) + ',' +
                                QByteArray::number(port % 256));
    bytes.replace("{DATAPORT}", QByteArray::number(port));
    return bytes;
}

TScriptedFtpServer::TScriptedFtpServer(const TFtpScript& script)
    : m_script(script) {
    // The listener is made on the server's thread; its port is handed back once it is bound.
    start();
    m_ready.acquire();
}

TScriptedFtpServer::~TScriptedFtpServer() {
    // Gives the script twice the usual wait to end before the thread is terminated.
    if (!wait(kWaitMs * 2))
        terminate();
    wait();
}

void TScriptedFtpServer::run() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        Fail(QStringLiteral("cannot listen"));
        // Released on failure as well, so the constructor does not block forever.
        m_ready.release();
        return;
    }
    m_port = server.serverPort();
    m_ready.release();
    if (!server.waitForNewConnection(kWaitMs)) {
        Fail(QStringLiteral("no client"));
        return;
    }
    std::unique_ptr<QTcpSocket> control(server.nextPendingConnection());
    control->setParent(nullptr);
    // Only one client is served; later connections are refused.
    server.close();
    TSession session(*this, *control);
    for (const TFtpScript::TStep& step : m_script.Steps()) {
        if (!session.Play(step)) {
            // The step kind is recorded as its number.
            Fail(QStringLiteral("script stopped at a step of kind %1").arg(int(step.kind)));
            return;
        }
    }
    // Whatever the client still writes (QUIT) is part of the transcript.
    if (control->state() == QAbstractSocket::ConnectedState)
        session.Play({TFtpScript::TKind::WaitClientClose, {}});
}

void TScriptedFtpServer::Record(const QByteArray& bytes) {
    QMutexLocker lock(&m_mutex);
    m_transcript += bytes;
}

void TScriptedFtpServer::Fail(const QString& why) {
    QMutexLocker lock(&m_mutex);
    // A later failure never overwrites the first reason.
    if (m_failure.isEmpty())
        m_failure = why;
}

QByteArray TScriptedFtpServer::Transcript() const {
    QMutexLocker lock(&m_mutex);
    return m_transcript;
}

QList<QByteArray> TScriptedFtpServer::ReceivedData() const {
    QMutexLocker lock(&m_mutex);
    return m_received;
}

// False if the thread is still running when the timeout ends.
bool TScriptedFtpServer::Finish(int timeoutMs) {
    return wait(timeoutMs);
}

QString TScriptedFtpServer::Failure() const {
    QMutexLocker lock(&m_mutex);
    return m_failure;
}
