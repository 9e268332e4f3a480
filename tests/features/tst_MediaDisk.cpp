// The media panel asks the receiver's shell (the real telnetd peer, whose mount and df answer
// as the test's state files say) about the disk before it lists or uploads: without a disk
// at the device's folder nothing is made or written, the free space shows under the list,
// and an upload larger than the free space asks first. The FTP peer serves the same tree.

#include "FeatureRig.h"
#include "PanelTestSupport.h"
#include "features/common/LocalBrowser.h"
#include "features/media/MediaPanel.h"

#include <QDir>
#include <QLabel>
#include <QTreeWidget>
#include <QtTest>

using TKind = TScriptedDialogs::TKind;

namespace {

const QString kPassword = QStringLiteral("vexo-secret");
constexpr double kWaitScale = 0.05; // the login's pauses: time for the prompts to come

TPeerOptions Options(const QString& root = {}) {
    TPeerOptions options;
    options.Password = kPassword;
    options.Root = root;
    return options;
}

} // namespace

class TestMediaDisk : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_waits = std::make_unique<TShortWaits>(kWaitScale);
        m_ftp = std::make_unique<TPeerServer>(pkPyftpdlib, Options());
        QVERIFY2(m_ftp->IsRunning(), qPrintable(m_ftp->ErrorString()));
        m_telnet = std::make_unique<TPeerServer>(pkTelnet, Options(m_ftp->Root()));
        QVERIFY2(m_telnet->IsRunning(), qPrintable(m_telnet->ErrorString()));
        m_app = ConnectedApp(kPassword, m_ftp->Port(), QString::number(m_telnet->Port()));
        m_app->Control<QPushButton>("Button4")->click();
        Panel().LocalFiles().SetFolder(m_local.path());
    }
    void cleanup() {
        m_app.reset();
        m_telnet.reset();
        m_ftp.reset();
        m_waits.reset();
    }

    // No disk at /media/usb: the message, no folder made there, nothing listed.
    void missingDiskMakesNothing() {
        SetMounted({"/media/hdd"});
        QVERIFY(QDir(m_ftp->Root() + "/media/usb").removeRecursively());
        const int made = m_ftp->FtpCommandCount("MKD");
        ChooseDevice(2);
        QCOMPARE(m_app->dialogs.Texts(TKind::Information),
                 QStringList{"No disk is mounted at /media/usb. Nothing is written to the "
                             "receiver's internal memory: mount the disk and choose the device "
                             "again."});
        QCOMPARE(m_ftp->FtpCommandCount("MKD"), made);
        QVERIFY(!QFileInfo::exists(m_ftp->Root() + "/media/usb"));
        QVERIFY(Lines(Box("ListBox4")).isEmpty());
        QVERIFY(Lines(Rows("ListBox5")).isEmpty());
        QCOMPARE(FreeText(), QString("No disk mounted at /media/usb"));
        QCOMPARE(m_app->Form().KeepAliveMode(), TKeepAliveMode::kamAllIdle);
    }

    // A mounted disk: its free space under the list; an upload that fits goes without a word.
    void freeSpaceShownUnderTheList() {
        SetFreeKib(104857600);
        ChooseDevice(1);
        QCOMPARE(FreeText(), QString("107.4 GB free on /media/hdd"));
        QVERIFY(Lines(Rows("ListBox5")).contains("news.ts"));
        QVERIFY(m_app->dialogs.Records().isEmpty());
    }

    // An upload larger than the free space asks; No sends nothing, Yes uploads.
    void uploadLargerThanFreeSpaceAsks() {
        SetFreeKib(100);
        ChooseDevice(1);
        WriteBytes(m_local.filePath("big.ts"), QByteArray(300000, 'G'));
        Panel().LocalFiles().RereadFiles();
        SelectLines(Rows("FileListBox1"), {"big.ts"});
        const int stored = m_ftp->FtpCommandCount("STOR");
        m_app->dialogs.QueueAnswer(false);
        m_app->Control<QPushButton>("Button10")->click();
        QCOMPARE(m_app->dialogs.Texts(TKind::YesNo),
                 QStringList{"The upload needs 300 KB, but the receiver has only 102 KB free on "
                             "/media/hdd. Upload anyway?"});
        QCOMPARE(m_ftp->FtpCommandCount("STOR"), stored);
        QVERIFY(!QFileInfo::exists(m_ftp->Root() + "/media/hdd/movie/big.ts"));

        m_app->dialogs.QueueAnswer(true);
        m_app->Control<QPushButton>("Button10")->click();
        QCOMPARE(QFileInfo(m_ftp->Root() + "/media/hdd/movie/big.ts").size(), 300000);
        // Three questions, one session.
        QCOMPARE(m_telnet->LoginLog(), QStringList{"login root ok"});
    }

    // A receiver without telnet: the free space is unknown, the list and transfers as before.
    void noShellLeavesFreeSpaceUnknown() {
        m_telnet->Stop();
        ChooseDevice(1);
        QCOMPARE(FreeText(), QString("Free space unknown: no answer from the receiver"));
        QVERIFY(Lines(Rows("ListBox5")).contains("news.ts"));
        QVERIFY(m_app->dialogs.Records().isEmpty());
        WriteBytes(m_local.filePath("small.ts"), "small");
        Panel().LocalFiles().RereadFiles();
        SelectLines(Rows("FileListBox1"), {"small.ts"});
        m_app->Control<QPushButton>("Button10")->click();
        QCOMPARE(QFileInfo(m_ftp->Root() + "/media/hdd/movie/small.ts").size(), 5);
    }

    // The disk went away after the list was shown: the upload is not started.
    void uploadChecksTheDiskAgain() {
        ChooseDevice(1);
        SetMounted({});
        WriteBytes(m_local.filePath("late.ts"), "late");
        Panel().LocalFiles().RereadFiles();
        SelectLines(Rows("FileListBox1"), {"late.ts"});
        const int stored = m_ftp->FtpCommandCount("STOR");
        m_app->Control<QPushButton>("Button10")->click();
        QCOMPARE(m_app->dialogs.Texts(TKind::Information).size(), 1);
        QCOMPARE(m_ftp->FtpCommandCount("STOR"), stored);
    }

private:
    void SetMounted(const QStringList& points) const {
        WriteBytes(m_telnet->StateDir() + "/mounted", (points.join('\n') + '\n').toUtf8());
    }
    void SetFreeKib(qint64 kib) const {
        WriteBytes(m_telnet->StateDir() + "/disk-free-kb", QByteArray::number(kib));
    }
    void ChooseDevice(int position) const {
        auto* devices = m_app->Control<QComboBox>("ComboBox1");
        devices->setCurrentIndex(position);
        emit devices->activated(position);
    }
    QString FreeText() const { return m_app->Control<QLabel>("FreeSpaceLabel")->text(); }
    TMediaPanel& Panel() const { return *m_app->Form().findChild<TMediaPanel*>(); }
    QListWidget* Box(const QString& name) const { return m_app->Control<QListWidget>(name); }
    QTreeWidget* Rows(const QString& name) const { return m_app->Control<QTreeWidget>(name); }

    std::unique_ptr<TShortWaits> m_waits;
    std::unique_ptr<TPeerServer> m_ftp;
    std::unique_ptr<TPeerServer> m_telnet;
    std::unique_ptr<TAppFixture> m_app;
    QTemporaryDir m_local;
};

QTEST_MAIN(TestMediaDisk)
#include "tst_MediaDisk.moc"
