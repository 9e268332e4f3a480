// The media panel moving whole recordings against pyftpdlib and vsftpd (REST, ABOR and APPE
// behave differently in each): a recording set's round trip, and a cancelled download and
// upload that leave consistent files and continue later from where they stopped, with the
// Cancel button and the questions of the window. (The replace question's answers and a server
// without REST are the recordings job's, tested in tests/receiver/tst_RecordingsJob.cpp.)

#include "FeatureRig.h"
#include "features/common/LocalBrowser.h"
#include "features/media/MediaPanel.h"
#include "support/FtpServerRows.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>
#include <QtTest>

using TKind = TScriptedDialogs::TKind;

namespace {

const QString kMovie = QStringLiteral("/media/hdd/movie");
const QString kBoerse = QString::fromUtf8("Börse vor acht.ts");

// Bytes that differ from one offset to the next, so a part in the wrong place shows.
QByteArray Pattern(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7919 + i / 4096) & 0xff);
    return bytes;
}

QStringList BoerseSet() {
    const QString base = kBoerse.chopped(3);
    return {base + ".eit", kBoerse + ".ap", kBoerse + ".meta", kBoerse};
}

} // namespace

class TestMediaSets : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { m_rig.reset(); }

    // Download, delete on the receiver, upload: the set comes back byte-exact, one row on each
    // side, the recording written last.
    void recordingSetRoundTrip_data() { AddFtpServerRows(); }
    void recordingSetRoundTrip() {
        Start();
        m_rig->ChooseDevice(1);
        QMap<QString, QByteArray> originals;
        for (const QString& name : BoerseSet())
            originals[name] = ReadBytes(m_rig->RemoteFile(kMovie + "/" + name));
        SelectLines(Rows("ListBox5"), {kBoerse});
        m_rig->Control<QPushButton>("Button11")->click();
        QCOMPARE(Lines(Rows("FileListBox1")), QStringList{kBoerse});

        m_rig->app.dialogs.QueueAnswer(true);
        SelectLines(Rows("ListBox5"), {kBoerse});
        m_rig->Control<QPushButton>("Button14")->click();
        for (const QString& name : BoerseSet())
            QVERIFY(!QFile::exists(m_rig->RemoteFile(kMovie + "/" + name)));
        QVERIFY(!Lines(Rows("ListBox5")).contains(kBoerse));

        const int stored = m_rig->peer.FtpCommandCount("STOR");
        SelectLines(Rows("FileListBox1"), {kBoerse});
        m_rig->Control<QPushButton>("Button10")->click();
        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Error), QStringList());
        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Each), QStringList());
        for (const QString& name : BoerseSet())
            QCOMPARE(ReadBytes(m_rig->RemoteFile(kMovie + "/" + name)), originals[name]);
        QCOMPARE(m_rig->peer.FtpCommandCount("STOR"), stored + 4);
        QVERIFY(m_rig->peer.FtpCommands().filter("STOR ").last().endsWith(" vor acht.ts"));
        QVERIFY(Lines(Rows("ListBox5")).contains(kBoerse));
    }

    // Cancel ends the download: no file under the final name, the bytes that came are kept as
    // "NAME.part"; the session goes on, and the next download continues from the part (REST)
    // after asking, byte-exact.
    void cancelledDownloadContinues_data() { AddFtpServerRows(); }
    void cancelledDownloadContinues() {
        Start();
        const QByteArray payload = Pattern(24 << 20);
        WriteBytes(m_rig->RemoteFile(kMovie + "/big.ts"), payload);
        m_rig->ChooseDevice(1);
        SelectLines(Rows("ListBox5"), {"big.ts"});
        bool cancelEnabled = false;
        CancelAtFirstProgress(&cancelEnabled);
        m_rig->Control<QPushButton>("Button11")->click();

        QVERIFY2(m_rig->app.dialogs.Texts(TKind::Error).isEmpty(),
                 qPrintable(m_rig->app.dialogs.Texts(TKind::Error).join('\n')));
        QVERIFY(cancelEnabled);
        QVERIFY(!m_rig->Control<QPushButton>("CancelTransferButton")->isEnabled());
        QVERIFY(!QFile::exists(m_rig->LocalFile("big.ts")));
        const QByteArray part = ReadBytes(m_rig->LocalFile("big.ts.part"));
        QVERIFY(part.size() > 0 && part.size() < payload.size());
        QCOMPARE(part, payload.left(part.size()));
        const QString prefix = Panel().LocalFiles().FolderPrefix();
        QCOMPARE(m_rig->Log().last(), prefix + QString("big.ts download cancelled: %1 bytes kept "
                                                       "in big.ts.part to continue later")
                                                   .arg(part.size()));
        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Error), QStringList());

        disconnect(m_cancelWatch);
        m_rig->app.dialogs.QueueAnswer(true);
        SelectLines(Rows("ListBox5"), {"big.ts"});
        m_rig->Control<QPushButton>("Button11")->click();
        QCOMPARE(m_rig->app.dialogs.Texts(TKind::YesNo),
                 QStringList{"big.ts was partly downloaded. Continue where it stopped?"});
        QCOMPARE(ReadBytes(m_rig->LocalFile("big.ts")), payload);
        QVERIFY(!QFile::exists(m_rig->LocalFile("big.ts.part")));
        QVERIFY(m_rig->peer.FtpCommands().contains(QString("REST %1").arg(part.size())));
        QCOMPARE(m_rig->Log().last(), prefix + "big.ts download complete");
    }

    // Cancel ends the upload; the part on the receiver stays, as both servers can continue it,
    // and the next upload appends the rest (APPE) after asking.
    void cancelledUploadContinues_data() { AddFtpServerRows(); }
    void cancelledUploadContinues() {
        Start();
        const QByteArray payload = Pattern(24 << 20);
        WriteBytes(m_rig->LocalFile("up.ts"), payload);
        Panel().LocalFiles().RereadFiles();
        m_rig->ChooseDevice(1);
        SelectLines(Rows("FileListBox1"), {"up.ts"});
        CancelAtFirstProgress(nullptr);
        m_rig->Control<QPushButton>("Button10")->click();

        const QString remote = m_rig->RemoteFile(kMovie + "/up.ts");
        QCOMPARE(m_rig->Log().last(),
                 kMovie +
                     "/up.ts upload cancelled: the part on the receiver can be continued later");
        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Error), QStringList());
        const QByteArray part = ReadBytes(remote);
        QVERIFY(part.size() < payload.size());
        QCOMPARE(part, payload.left(part.size()));

        disconnect(m_cancelWatch);
        m_rig->app.dialogs.QueueAnswer(true);
        const int appends = m_rig->peer.FtpCommandCount("APPE");
        SelectLines(Rows("FileListBox1"), {"up.ts"});
        m_rig->Control<QPushButton>("Button10")->click();
        if (!part.isEmpty()) {
            QCOMPARE(
                m_rig->app.dialogs.Texts(TKind::YesNo),
                QStringList{"up.ts is incomplete on the receiver. Continue where it stopped?"});
            QCOMPARE(m_rig->peer.FtpCommandCount("APPE"), appends + 1);
        }
        QCOMPARE(ReadBytes(remote), payload);
        QCOMPARE(m_rig->Log().last(), kMovie + "/up.ts upload complete");
    }

private:
    void Start(TPeerKind kind, TPeerOptions options = {}) {
        options.AnnounceUtf8 = kind != pkVsftpd; // vsftpd as on a receiver
        m_rig = std::make_unique<TFeatureRig>(kind, options);
        QVERIFY2(m_rig->peer.IsRunning(), qPrintable(m_rig->peer.ErrorString()));
        QVERIFY(m_rig->Ready());
        m_rig->Control<QPushButton>("Button4")->click();
        Panel().LocalFiles().SetFolder(m_rig->local.path());
    }
    void Start() {
        QFETCH(TPeerKind, kind);
        Start(kind);
    }

    // The user clicks Cancel once the bar shows the file's first per cent.
    void CancelAtFirstProgress(bool* cancelEnabled) {
        m_cancelWatch =
            connect(m_rig->Control<QProgressBar>("ProgressBar2"), &QProgressBar::valueChanged, this,
                    [this, cancelEnabled](int value) {
                        auto* cancel = m_rig->Control<QPushButton>("CancelTransferButton");
                        if (value > 0 && cancel->isEnabled()) {
                            if (cancelEnabled)
                                *cancelEnabled = true;
                            cancel->click();
                        }
                    });
    }

    TMediaPanel& Panel() const { return *m_rig->Form().findChild<TMediaPanel*>(); }
    QTreeWidget* Rows(const QString& name) const { return m_rig->Control<QTreeWidget>(name); }

    std::unique_ptr<TFeatureRig> m_rig;
    QMetaObject::Connection m_cancelWatch;
};

QTEST_MAIN(TestMediaSets)
#include "tst_MediaSets.moc"
