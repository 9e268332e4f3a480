#pragma once

// TTelnetTerminal: a terminal view joined to a telnet connection. What the host sends is
// written to the screen, what the user types (characters and function-key sequences) is sent
// to the host, and the session's progress appears as short status lines on the terminal:
// "Connecting to '<host>'", "Connected", "Connection failed: <reason>", "*** Server has closed
// ***". A left-button drag outlines a selection rectangle over the cells (shown only).

#include "terminal/telnet/TelnetConnection.h"
#include "terminal/view/TerminalView.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

class TTelnetTerminal : public TTerminalView {
    Q_OBJECT
    Q_PROPERTY(QString IniFilename READ IniFilename WRITE SetIniFilename)
    Q_PROPERTY(QString SectionName READ SectionName WRITE SetSectionName)
    Q_PROPERTY(QString KeyName READ KeyName WRITE SetKeyName)
    Q_PROPERTY(quint16 Error READ Error)
    Q_PROPERTY(QString HostName READ HostName WRITE SetHostName)
    Q_PROPERTY(QString Port READ Port WRITE SetPort)
    Q_PROPERTY(QString Location READ Location WRITE SetLocation)
    Q_PROPERTY(bool UpperLock READ UpperLock WRITE SetUpperLock)
    // Re-declared: the property system reaches this component's local echo, not the view's.
    Q_PROPERTY(bool LocalEcho READ LocalEcho WRITE SetLocalEcho)

public:
    using TNotifyEvent = std::function<void(TTelnetTerminal* sender)>;
    // A block of host data about to be displayed; a changed len is not used.
    using TTelnetTerminalDataAvailable =
        std::function<void(TTelnetTerminal* sender, char* buffer, int& len)>;

    explicit TTelnetTerminal(QWidget* parent = nullptr);
    ~TTelnetTerminal() override;

    // Stored settings no operation reads.
    QString IniFilename() const { return m_iniFilename; }
    void SetIniFilename(const QString& name) { m_iniFilename = name; }
    QString SectionName() const { return m_sectionName; }
    void SetSectionName(const QString& name) { m_sectionName = name; }
    QString KeyName() const { return m_keyName; }
    void SetKeyName(const QString& name) { m_keyName = name; }

    // Error code of the last connect or close report (0 = none).
    quint16 Error() const { return m_error; }
    QString HostName() const { return m_hostName; }
    void SetHostName(const QString& host) { m_hostName = host; }
    // Service name or port number used at connect ["telnet"].
    QString Port() const { return m_port; }
    void SetPort(const QString& port) { m_port = port; }
    // The text sent when the host asks for the location (kept by the connection).
    QString Location() const;
    void SetLocation(const QString& location);
    // Typed letters a-z are sent as upper case.
    bool UpperLock() const { return m_upperLock; }
    void SetUpperLock(bool on) { m_upperLock = on; }
    // Typed characters and key sequences are also written to this screen. Replaces the view's
    // own local echo, which stays off.
    bool LocalEcho() const { return m_localEcho; }
    void SetLocalEcho(bool on) { m_localEcho = on; }

    TTelnetConnection* Connection() const { return m_connection; }

    // Clears the screen and starts a session to HostName:Port (nothing with no host name).
    void Connect();
    void Disconnect();
    // Sends the text, one byte per character; returns the bytes queued. Raises
    // ESocketException when not connected.
    int Send(const QString& str);
    // Writes a status text to the screen and repaints.
    void Display(const QString& str);

    // IAC EOR: this is the connection's own event, so its handler gets the connection as
    // sender (the events below are forwarded with this view as sender).
    TTelnetConnection::TNotifyEvent OnEndOfRecord() const;
    void SetOnEndOfRecord(const TTelnetConnection::TNotifyEvent& handler);

    TNotifyEvent OnSessionConnected;
    TNotifyEvent OnSessionClosed;
    TNotifyEvent OnSendLoc;
    TNotifyEvent OnTermType;
    TNotifyEvent OnLocalEcho;
    TTelnetTerminalDataAvailable OnDataAvailable;

    void KeyPress(char& key) override;
    void KeyBuffer(const char* buffer, int len) override;

protected:
    // Called with every block of host data before it is displayed; fires OnDataAvailable.
    virtual void DataAvailable(char* buffer, int& len);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void WireConnection();
    void HostData(char* buffer, int len);
    void SessionConnected(quint16 error);
    void SessionClosed(quint16 error);
    void Notify(const TNotifyEvent& event);
    // Selection (TelnetTerminalSelection.cpp).
    QPoint CellCorner(const QPoint& pixel) const;
    void ShowFocusRect(const QRect& rect);
    void EraseFocusRect();

    QPointer<TTelnetConnection> m_connection;
    QString m_iniFilename = QStringLiteral("TERMINAL.INI");
    QString m_sectionName = QStringLiteral("Windows");
    QString m_keyName = QStringLiteral("TelnetTerminal");
    quint16 m_error = 0;
    QString m_hostName;
    QString m_port = QStringLiteral("telnet");
    bool m_upperLock = false;
    bool m_localEcho = false;

    bool m_mousePressed = false;
    bool m_mouseCaptured = false;
    QPoint m_anchor;
    QRect m_focusRect;
    bool m_focusRectShowing = false;
};
