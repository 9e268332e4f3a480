/*
 * Joins the terminal view to a TTelnetConnection it creates as its child. The constructor installs
 * handlers on the connection's events that route host data onto the screen and turn connect and
 * close reports into status lines, an Error() code and this view's own events. Typed keys and key
 * sequences go the other way, optionally echoed on this screen. The connection is held through a
 * QPointer, so every method checks it before use, and the destructor detaches the handlers that
 * would call back into the dying view.
 */
#include "terminal/component/TelnetTerminal.h"

#include "net/SocketErrors.h"
#include "terminal/telnet/TelnetConnection.h"

#include <QApplication>
#include <exception>

TTelnetTerminal::TTelnetTerminal(QWidget* parent)
    : TTerminalView(parent)
    , m_connection(new TTelnetConnection(this)) {
    WireConnection();
}

TTelnetTerminal::~TTelnetTerminal() {
    // The connection's events point back at this view; none may fire while it is torn down.
    if (m_connection) {
        m_connection->OnSessionConnected = nullptr;
        m_connection->OnSessionClosed = nullptr;
        m_connection->OnDataAvailable = nullptr;
    }
}

void TTelnetTerminal::WireConnection() {
    TTelnetConnection& c = *m_connection;
    // The handlers capture this, so they are valid only while the view lives.
    c.OnDataAvailable = [this](TTelnetConnection*, char* buffer, int len) {
        HostData(buffer, len);
    };
    c.OnSessionConnected = [this](TTelnetConnection*, quint16 e) { SessionConnected(e); };
    c.OnSessionClosed = [this](TTelnetConnection*, quint16 e) { SessionClosed(e); };
    c.OnSendLoc = [this](TTelnetConnection*) { Notify(OnSendLoc); };
    c.OnTermType = [this](TTelnetConnection*) { Notify(OnTermType); };
    c.OnLocalEcho = [this](TTelnetConnection*) { Notify(OnLocalEcho); };
    // The connection's own status texts (OnDisplay) are not shown.
}

void TTelnetTerminal::Notify(const TNotifyEvent& event) {
    if (event)
        event(this);
}

TTelnetConnection::TNotifyEvent TTelnetTerminal::OnEndOfRecord() const {
    return m_connection ? m_connection->OnEndOfRecord : TTelnetConnection::TNotifyEvent();
}

void TTelnetTerminal::SetOnEndOfRecord(const TTelnetConnection::TNotifyEvent& handler) {
    if (m_connection)
        m_connection->OnEndOfRecord = handler;
}

QString TTelnetTerminal::Location() const {
    return m_connection ? m_connection->Location() : QString();
}

void TTelnetTerminal::SetLocation(const QString& location) {
    if (m_connection)
        m_connection->SetLocation(location);
}

// The screen is cleared first, so the "Connecting" line opens a fresh screen.
void TTelnetTerminal::Connect() {
    if (m_hostName.isEmpty() || !m_connection)
        return;
    Clear();
    m_connection->SetPort(m_port);
    m_connection->SetHost(m_hostName);
    m_connection->Connect();
    Display(QStringLiteral("Connecting to '") + m_hostName + QStringLiteral("'\r\n"));
    setFocus(Qt::OtherFocusReason);
}

void TTelnetTerminal::Disconnect() {
    if (m_connection)
        m_connection->Close();
}

int TTelnetTerminal::Send(const QString& str) {
    return m_connection ? m_connection->SendStr(str) : 0;
}

void TTelnetTerminal::Display(const QString& str) {
    // Status texts go to the screen one byte per character, like everything else.
    const QByteArray bytes = str.toLatin1();
    WriteStr(std::string_view(bytes.constData(), size_t(bytes.size())));
    update();
}

void TTelnetTerminal::DataAvailable(char* buffer, int& len) {
    if (OnDataAvailable)
        OnDataAvailable(this, buffer, len);
}

void TTelnetTerminal::HostData(char* buffer, int len) {
    // The hook gets a copy of len, so a length it changes never affects what is written.
    int hookLen = len;
    DataAvailable(buffer, hookLen);
    if (len > 0) {
        try {
            WriteBuffer(buffer, len);
        } catch (const std::exception&) {
            // A block that cannot be written (its log failed) is dropped silently.
        }
    }
    UpdateScreen();
}

void TTelnetTerminal::SessionConnected(quint16 error) {
    if (error != 0) {
        Display(QStringLiteral("Connection failed: ") + SocketErrorDesc(error) +
                QStringLiteral("\r\n"));
        QApplication::beep();
    } else {
        Display(QStringLiteral("Connected\r\n"));
    }
    // Error is set before the event fires, so handlers that read Error() see the new code.
    m_error = error;
    Notify(OnSessionConnected);
}

void TTelnetTerminal::SessionClosed(quint16 error) {
    Display(QStringLiteral("\r\n*** Server has closed ***\r\n"));
    QApplication::beep();
    m_error = error;
    Notify(OnSessionClosed);
}

void TTelnetTerminal::KeyPress(char& key) {
    // The view's own handling runs first and may change the key or zero it.
    TTerminalView::KeyPress(key);
    if (m_upperLock && key >= 'a' && key <= 'z')
        key = static_cast<char>(key - 'a' + 'A');
    // A zero key has been consumed and is neither echoed nor sent.
    if (key == 0)
        return;
    try {
        if (m_localEcho)
            WriteChar(key);
        if (m_connection) {
            // Going through uchar maps bytes 128 to 255 onto the Latin-1 code points of the same
            // value.
            const QChar ch(static_cast<uchar>(key));
            m_connection->Send(&ch, 1);
        }
    } catch (const std::exception&) {
        // A key typed while no session is open goes nowhere.
    }
}

void TTelnetTerminal::KeyBuffer(const char* buffer, int len) {
    try {
        if (m_localEcho)
            WriteBuffer(buffer, len);
        if (m_connection && len > 0) {
            // fromLatin1 makes one character per byte, so len is also the text's length.
            const QString text = QString::fromLatin1(buffer, len);
            m_connection->Send(text.constData(), len);
        }
    } catch (const std::exception&) {
        // A key sequence typed while no session is open goes nowhere.
    }
}
