#pragma once

// TPeerServer: a real FTP or telnet server on 127.0.0.1 for one test, serving a fake receiver
// file tree. The constructor makes the tree (unless one is given) and starts the server on a
// free port; the destructor stops it by its process id.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

enum TPeerKind { pkPyftpdlib, pkVsftpd, pkTelnet, pkWeb };

struct TPeerOptions {
    QString User = QStringLiteral("root");
    QString Password = QStringLiteral("vexo-test");
    // The folder served as the receiver's "/"; empty makes a fresh fake receiver tree.
    QString Root;
    // pyftpdlib only: bytes per second on data connections, so a test can act while a
    // transfer runs (stop the server in the middle, watch progress). 0: full speed.
    int ThrottleBytesPerSecond = 0;
    // vsftpd only: false leaves UTF8 out of FEAT, as receivers' vsftpd does (the option
    // "OPTS UTF8 ON" is still answered 200).
    bool AnnounceUtf8 = true;
    // pyftpdlib only: false refuses REST, as a server that cannot resume a transfer.
    bool OffersRest = true;
    // The loopback address to listen on (telnet and pyftpdlib: a second receiver on 127.0.0.3),
    // and a fixed port (0: a free one) for a client that dials one well-known port. A fixed
    // port below 1024 needs root.
    QString Address = QStringLiteral("127.0.0.1");
    quint16 Port = 0;
    // Web only: what the service list reload call answers ("true", "false", or "silent":
    // never a word), and whether the server asks for basic authentication with User and
    // Password.
    QString WebAnswer = QStringLiteral("true");
    bool WebAuthentication = false;
};

class TPeerServer {
public:
    explicit TPeerServer(TPeerKind kind, const TPeerOptions& options = {});
    ~TPeerServer();
    TPeerServer(const TPeerServer&) = delete;
    TPeerServer& operator=(const TPeerServer&) = delete;

    bool IsRunning() const { return m_pid > 0; }
    // Why the server is not running (empty while it runs).
    const QString& ErrorString() const { return m_error; }

    TPeerKind Kind() const { return m_kind; }
    QString Host() const { return m_options.Address; }
    quint16 Port() const { return m_port; }
    qint64 Pid() const { return m_pid; }
    const QString& User() const { return m_options.User; }
    const QString& Password() const { return m_options.Password; }
    // The served tree; a receiver path "/etc/enigma2" is Root() + "/etc/enigma2".
    const QString& Root() const { return m_root; }
    // The server's own folder: configuration, logs.
    const QString& StateDir() const { return m_state; }

    // FTP peers: every command line the server received, from all sessions in order, with
    // the password masked as "PASS ******" (vsftpd shows non-ASCII bytes as "?").
    QStringList FtpCommands() const;
    // How many of FtpCommands() start with verb (e.g. "NOOP").
    int FtpCommandCount(const QString& verb) const;

    // Telnet peer: every call of a fake receiver tool, one line each ("opkg install x.ipk").
    QString CommandLogPath() const;
    QStringList CommandLog() const;
    // Telnet peer: one line per login attempt ("login root ok", "login root failed").
    QStringList LoginLog() const;

    // Web peer: one line per request ("GET /web/servicelistreload?mode=0 user=root"; user=-
    // without credentials, user=? for refused ones).
    QStringList WebRequests() const;

    // Stops the server (a no-op when it is not running).
    void Stop();

    // Makes a fake receiver tree in dir; false with a message in error when that failed.
    static bool MakeReceiverTree(const QString& dir, QString* error = nullptr);

private:
    void Start();

    TPeerKind m_kind;
    TPeerOptions m_options;
    QTemporaryDir m_dir;
    QString m_root;
    QString m_state;
    QString m_error;
    quint16 m_port = 0;
    qint64 m_pid = 0;
};
