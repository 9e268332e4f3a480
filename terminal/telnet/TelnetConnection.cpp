/*
 * Wraps a TAsyncSocket into one telnet session. The constructor routes the socket's three events
 * into the private Socket* handlers. SocketDataAvailable reads one block, feeds it to the
 * TTelnetParser and carries out each returned action through Perform. Everything sent goes through
 * the one socket: the owner's text, option answers and sub-negotiations. Each character is
 * narrowed to its low byte. Connect bumps m_connectAttempt and resets the parser, so a queued
 * failure report or a half-read command from an earlier attempt cannot leak into the new session.
 */
#include "terminal/telnet/TelnetConnection.h"

#include "terminal/socket/AsyncSocket.h"
#include "net/SocketErrors.h"
#include "terminal/socket/SocketException.h"
#include "terminal/telnet/TelnetCodes.h"

#include <QMetaObject>
#include <algorithm>
#include <array>

// The socket is created as a QObject child of this connection, so it is deleted with it; m_socket
// is a QPointer and turns null if the socket goes first, which is why every method checks it.
TTelnetConnection::TTelnetConnection(QObject* owner)
    : QObject(owner)
    , m_socket(new TAsyncSocket(this)) {
    // The socket pointer argument is dropped, since the only socket these handlers see is
    // m_socket.
    m_socket->OnSessionConnected = [this](TAsyncSocket*, quint16 e) { SocketSessionConnected(e); };
    m_socket->OnSessionClosed = [this](TAsyncSocket*, quint16 e) { SocketSessionClosed(e); };
    m_socket->OnDataAvailable = [this](TAsyncSocket*, quint16) { SocketDataAvailable(); };
}

TTelnetConnection::~TTelnetConnection() = default;

void TTelnetConnection::Connect() {
    if (!m_socket)
        return;
    // Closing first means the new connect always starts from a closed socket.
    if (m_socket->State() != wsClosed)
        m_socket->Close();
    // A ReportFailedStart lambda queued by an earlier Connect still holds the old number, so it
    // returns without reporting.
    ++m_connectAttempt;
    // A command cut off by the previous session must not swallow the new session's bytes.
    m_parser.Reset();
    try {
        m_socket->SetProto(QStringLiteral("tcp"));
        m_socket->SetPort(m_port);
        m_socket->SetAddr(m_host);
        m_socket->Connect();
    } catch (const ESocketException& e) {
        // An exception carrying code 0 is reported as wsa::InvalidArgument, so the queued report
        // always has a nonzero code.
        ReportFailedStart(
            static_cast<quint16>(e.errorCode() != 0 ? e.errorCode() : wsa::InvalidArgument));
    }
}

// A connect that failed before the socket opened (an unknown host) is reported like every
// other connect failure: from the event loop, after Connect has returned, and only if no
// newer Connect came since. As with the socket's own events, an exception from the handler
// stops here and never reaches the event loop.
void TTelnetConnection::ReportFailedStart(quint16 code) {
    // The attempt number is captured now and compared when the queued call runs.
    const quint64 attempt = m_connectAttempt;
    QMetaObject::invokeMethod(
        this,
        [this, code, attempt] {
            if (attempt != m_connectAttempt)
                return;
            try {
                SocketSessionConnected(code);
            } catch (...) {
            }
        },
        Qt::QueuedConnection);
}

void TTelnetConnection::Close() {
    if (m_socket)
        m_socket->Close();
}

// Example: len 3000 gives chunks of 1460, 1460 and 80, each copied through the staging array, then
// one Send(nullptr, 0) starts the transfer. A character such as U+20AC goes out as its low byte,
// 0xAC.
int TTelnetConnection::Send(const QChar* data, int len) {
    if (!m_socket)
        return -1;
    std::array<char, SendChunkSize> staging;
    int queued = 0;
    while (queued < len) {
        const int chunk = std::min(SendChunkSize, len - queued);
        for (int i = 0; i < chunk; ++i)
            staging[static_cast<size_t>(i)] = static_cast<char>(data[queued + i].unicode() & 0xFF);
        m_socket->PutDataInSendBuffer(staging.data(), chunk);
        queued += chunk;
    }
    // With len 0 or negative the loop never runs, nothing is started and 0 is returned.
    if (queued > 0)
        m_socket->Send(nullptr, 0);
    return queued;
}

int TTelnetConnection::SendStr(const QString& str) {
    return Send(str.constData(), static_cast<int>(str.size()));
}

void TTelnetConnection::Answer(quint8 verb, quint8 option) {
    if (!m_socket)
        return;
    const char bytes[] = {static_cast<char>(telnet::IAC), static_cast<char>(verb),
                          static_cast<char>(option)};
    m_socket->Send(bytes, 3);
}

void TTelnetConnection::Display(const QString& str) {
    if (OnDisplay)
        OnDisplay(this, str);
}

void TTelnetConnection::SocketSessionConnected(quint16 error) {
    if (OnSessionConnected)
        OnSessionConnected(this, error);
}

// The socket is closed here if it is still open, so the owner's handler always sees a closed
// socket.
void TTelnetConnection::SocketSessionClosed(quint16 error) {
    if (m_socket && m_socket->State() != wsClosed)
        m_socket->Close();
    if (OnSessionClosed)
        OnSessionClosed(this, error);
}

void TTelnetConnection::SocketDataAvailable() {
    if (!m_socket)
        return;
    // Only one Receive per notification, of at most ReceiveBlockSize bytes.
    std::array<char, ReceiveBlockSize> block;
    const int n = m_socket->Receive(block.data(), ReceiveBlockSize);
    // A zero-byte read only shows a notice; OnSessionClosed is raised by the socket's own close
    // event, not here.
    if (n == 0) {
        Display(QStringLiteral("\r\n**** Remote has closed ****\r\n"));
        return;
    }
    if (n < 0) {
        const int error = m_socket->LastError();
        // WouldBlock only means nothing is waiting yet and is ignored; any other error is shown
        // with its number.
        if (error != wsa::WouldBlock) {
            Display(QStringLiteral("\r\n**** ERROR: ") + QString::number(error) +
                    QStringLiteral(" ****\r\n"));
        }
        return;
    }
    for (TelnetAction& action : m_parser.Feed(block.data(), n))
        Perform(action);
}

void TTelnetConnection::Perform(TelnetAction& action) {
    switch (action.kind) {
    case TelnetAction::Data:
        DeliverData(action.bytes);
        break;
    case TelnetAction::Answer:
        // An Answer action's bytes are IAC, verb, option, so indices 1 and 2 are the verb and the
        // option.
        Answer(static_cast<quint8>(action.bytes[1]), static_cast<quint8>(action.bytes[2]));
        break;
    case TelnetAction::EndOfRecord:
        if (OnEndOfRecord)
            OnEndOfRecord(this);
        break;
    case TelnetAction::LocalEcho:
        // An EchoNotify action carries no value, so LocalEcho is left as it is and only the
        // handler runs.
        if (action.localEcho)
            m_localEcho = *action.localEcho;
        if (OnLocalEcho)
            OnLocalEcho(this);
        break;
    case TelnetAction::SendLocation:
        if (OnSendLoc)
            OnSendLoc(this);
        // The handler runs before the send, so a SetLocation made inside it is what goes out.
        SendSubnegotiation(telnet::SEND_LOCATION, {}, m_location);
        break;
    case TelnetAction::SendTermType:
        if (OnTermType)
            OnTermType(this);
        SendSubnegotiation(telnet::TERMINAL_TYPE, QByteArray(1, char(telnet::IS)), m_termType);
        break;
    }
}

// The block is passed by non-const reference so the handler receives a writable buffer.
void TTelnetConnection::DeliverData(QByteArray& block) {
    // QByteArray keeps a 0 byte after its data, as the handler's contract promises.
    if (OnDataAvailable)
        OnDataAvailable(this, block.data(), static_cast<int>(block.size()));
}

// IAC SB option [prefix] text IAC SE, the text one byte per character, through the socket's
// single send queue so it stays in order with the answers.
void TTelnetConnection::SendSubnegotiation(quint8 option, const QByteArray& prefix,
                                           const QString& text) {
    if (!m_socket)
        return;
    QByteArray bytes;
    // Example: option 24, prefix {0}, text "VT100" gives IAC SB 24 0 'V' 'T' '1' '0' '0' IAC SE,
    // 10 bytes.
    bytes.append(char(telnet::IAC)).append(char(telnet::SB)).append(char(option)).append(prefix);
    for (const QChar c : text)
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
    bytes.append(char(telnet::IAC)).append(char(telnet::SE));
    m_socket->Send(bytes.constData(), static_cast<int>(bytes.size()));
}
