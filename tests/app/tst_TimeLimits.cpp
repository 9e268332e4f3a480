// The window against a receiver that does not answer: a connect nobody answers, and a real
// FTP server (pyftpdlib on 127.0.0.1) frozen in the middle of the run, as a crashed receiver
// or one whose disk hangs, or one that only trickles. Every wait ends with a message and the
// window stays usable. The sessions' limits are shortened here as stand-ins for the form's
// 10 s and 60 s; what is checked is how each wait ends.

#include "AppFixture.h"
#include "WidgetProbes.h"
#include "app/platform/PeriodicTimer.h"
#include "ftp/client/FtpClient.h"
#include "support/PeerServer.h"
#include "support/SilentPort.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <csignal>
#include <sys/types.h>

using TKind = TScriptedDialogs::TKind;

namespace {

// Short stand-ins for the form's limits: long enough for a loaded machine's answers, short
// enough for a test that waits them out.
constexpr int kTestConnectLimitMs = 300;
constexpr int kTestSilenceLimitMs = 3000;

// Stops a server process where it stands (it still accepts connections, it answers nothing)
// and lets it run on when the scope ends.
class TFrozenProcess {
public:
    explicit TFrozenProcess(qint64 pid)
        : m_pid(static_cast<pid_t>(pid)) {
        ::kill(m_pid, SIGSTOP);
    }
    ~TFrozenProcess() { ::kill(m_pid, SIGCONT); }
    TFrozenProcess(const TFrozenProcess&) = delete;
    TFrozenProcess& operator=(const TFrozenProcess&) = delete;

private:
    pid_t m_pid;
};

} // namespace

class TestTimeLimits : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        m_app.reset();
        m_peer.reset();
    }

    // Nothing answers the connect: "Unable to connect to IP", and the fields stay open for
    // another try.
    void connectNobodyAnswers() {
        TSilentPort silent;
        QVERIFY(silent.IsReady());
        OpenFor(silent.Port());
        m_app->Control<QPushButton>("Button12")->click();
        ExpectUnconnected();
    }

    // The receiver accepts the connection and never greets.
    void receiverSilentAtConnect() {
        StartPeer();
        OpenFor(m_peer->Port());
        TFrozenProcess frozen(m_peer->Pid());
        m_app->Control<QPushButton>("Button12")->click();
        ExpectUnconnected();
    }

    // A keep-alive NOOP the receiver never answers: the error box, and the session is closed
    // so that a late reply is never taken for a later command's.
    void receiverSilentAtKeepAlive() {
        TMainWindow& form = Connected();
        QCOMPARE(form.KeepAliveMode(), TKeepAliveMode::kamAllIdle);
        auto* timer = form.findChild<TPeriodicTimer*>("Timer");
        {
            TFrozenProcess frozen(m_peer->Pid());
            timer->Fire();
        }
        QCOMPARE(m_app->dialogs.Texts(TKind::Error), QStringList{"Read timed out."});
        QVERIFY(!form.SettingsSession().Connected());
        QCOMPARE(form.KeepAliveMode(), TKeepAliveMode::kamAllIdle);
        timer->Fire();
        QCOMPARE(m_app->dialogs.Texts(TKind::Error),
                 (QStringList{"Read timed out.", "Connection Closed Gracefully."}));
    }

    // A settings backup whose receiver stops answering ends with the error box and gives the
    // window back: the Control Panel and the panel's buttons enabled, the keep-alive all-idle.
    void receiverSilentInBackup() {
        TMainWindow& form = Connected();
        QCOMPARE(form.KeepAliveMode(), TKeepAliveMode::kamAllIdle);
        m_app->Control<QPushButton>("Button3")->click(); // "Settings Backup"
        m_app->dialogs.QueueAnswer(true);
        {
            TFrozenProcess frozen(m_peer->Pid());
            m_app->Control<QPushButton>("Button8")->click();
        }
        QCOMPARE(m_app->dialogs.Texts(TKind::Error), QStringList{"Read timed out."});
        for (const char* name : {"Button3", "Button4", "Button8", "Button9"})
            QVERIFY2(m_app->Control<QPushButton>(name)->isEnabled(), name);
        QCOMPARE(form.KeepAliveMode(), TKeepAliveMode::kamAllIdle);
    }

    // A receiver that sends a few bytes now and then (a failing disk or network) is no better
    // than a silent one: the download that moves almost nothing ends with the same error box
    // and the window is given back. (Against such a receiver, "no byte within the limit" never
    // came, and the backup crawled on for minutes.)
    void receiverTricklesInBackup() {
        TPeerOptions options;
        options.ThrottleBytesPerSecond = 1000; // a burst of bytes about every second
        StartPeer(options);
        QFile big(m_peer->Root() + "/etc/enigma2/userbouquet.big.tv");
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(QByteArray(64 * 1024, '#'));
        big.close();
        TMainWindow& form = OpenFor(m_peer->Port());
        m_app->Control<QPushButton>("Button12")->click();
        m_app->Control<QPushButton>("Button3")->click(); // "Settings Backup"
        m_app->dialogs.QueueAnswer(true);
        m_app->Control<QPushButton>("Button8")->click();
        QCOMPARE(m_app->dialogs.Texts(TKind::Error), QStringList{"Read timed out."});
        for (const char* name : {"Button3", "Button4", "Button8", "Button9"})
            QVERIFY2(m_app->Control<QPushButton>(name)->isEnabled(), name);
        QCOMPARE(form.KeepAliveMode(), TKeepAliveMode::kamAllIdle);
    }

private:
    void StartPeer(const TPeerOptions& options = {}) {
        m_peer = std::make_unique<TPeerServer>(pkPyftpdlib, options);
        QVERIFY2(m_peer->IsRunning(), qPrintable(m_peer->ErrorString()));
    }

    TMainWindow& OpenFor(quint16 ftpPort) {
        m_app = std::make_unique<TAppFixture>();
        const QString password = m_peer ? m_peer->Password() : QString();
        m_app->WriteSettings(QString("127.0.0.1\r\nroot\r\n%1\r\n%2\r\n23\r\n80\r\n")
                                 .arg(password)
                                 .arg(ftpPort)
                                 .toUtf8());
        TMainWindow& form = m_app->Open();
        for (TFtpClient* ftp : {&form.SettingsSession(), &form.BrowsingSession(),
                                &form.MediaTransferSession(), &form.PackageSession()}) {
            ftp->ConnectTimeout = kTestConnectLimitMs;
            ftp->ReadTimeout = kTestSilenceLimitMs;
            ftp->TransferTimeout = kTestSilenceLimitMs;
            ftp->ListenTimeout = kTestSilenceLimitMs;
        }
        return form;
    }

    TMainWindow& Connected() {
        StartPeer();
        TMainWindow& form = OpenFor(m_peer->Port());
        m_app->Control<QPushButton>("Button12")->click();
        return form;
    }

    void ExpectUnconnected() {
        QCOMPARE(Lines(m_app->Control<QListWidget>("ListBox1")),
                 QStringList{"Unable to connect to IP"});
        QVERIFY(m_app->Control<QPushButton>("Button12")->isEnabled());
        QVERIFY(m_app->Control<QLineEdit>("Edit1")->isEnabled());
        QVERIFY(m_app->dialogs.Records().isEmpty());
    }

    std::unique_ptr<TPeerServer> m_peer;
    std::unique_ptr<TAppFixture> m_app;
};

QTEST_MAIN(TestTimeLimits)
#include "tst_TimeLimits.moc"
