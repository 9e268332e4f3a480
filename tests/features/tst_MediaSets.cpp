// The media panel moving whole recordings against pyftpdlib and vsftpd (REST, ABOR and APPE
// behave differently in each): a recording set's round trip, a cancelled download and upload
// that leave consistent files and continue later from where they stopped, and the question
// before a local copy is replaced.

#include "FeatureRig.h"
#include "features/common/LocalBrowser.h"
#include "features/media/MediaPanel.h"
#include "ftp/client/FtpClient.h"
#include "support/FtpServerRows.h"

#include <QDir>
#include <QLabel>
#include <QTreeWidget>
#include <QtTest>

using TKind = TScriptedDialogs::TKind;

Q_DECLARE_METATYPE(TEachAnswer)

namespace {

const QString kMovie = QStringLiteral("/media/hdd/movie");
const QString kBoerse = QString::fromUtf8("Börse vor acht.ts");
constexpr qint64 kFirstPiece = 32 * 1024;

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

        m_rig->Form().MediaTransferSession().OnWork = m_panelWork;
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

        m_rig->Form().MediaTransferSession().OnWork = m_panelWork;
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

    // A server that refuses REST cannot continue a part: the download starts over without
    // asking (a part of wrong bytes shows a misplaced resume), the upload asks to replace the
    // short copy and sends it whole.
    void serverWithoutRestMovesWholeFiles() {
        TPeerOptions options;
        options.OffersRest = false;
        Start(pkPyftpdlib, options);
        const QByteArray payload = Pattern(4 << 20);
        WriteBytes(m_rig->RemoteFile(kMovie + "/big.ts"), payload);
        WriteBytes(m_rig->LocalFile("big.ts.part"), QByteArray(1 << 20, 'x'));
        WriteBytes(m_rig->LocalFile("up.ts"), payload);
        WriteBytes(m_rig->RemoteFile(kMovie + "/up.ts"), payload.left(1 << 20));
        Panel().LocalFiles().RereadFiles();
        m_rig->ChooseDevice(1);

        SelectLines(Rows("ListBox5"), {"big.ts"});
        m_rig->Control<QPushButton>("Button11")->click();
        QCOMPARE(ReadBytes(m_rig->LocalFile("big.ts")), payload);
        QVERIFY(!QFile::exists(m_rig->LocalFile("big.ts.part")));

        m_rig->app.dialogs.QueueEachAnswer(TEachAnswer::Yes);
        SelectLines(Rows("FileListBox1"), {"up.ts"});
        m_rig->Control<QPushButton>("Button10")->click();
        QCOMPARE(ReadBytes(m_rig->RemoteFile(kMovie + "/up.ts")), payload);

        QCOMPARE(m_rig->app.dialogs.Texts(TKind::YesNo), QStringList());
        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Each).size(), 1);
        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Error), QStringList());
        QCOMPARE(m_rig->peer.FtpCommandCount("APPE"), 0);
    }

    // A download over local copies asks for each recording, "to all" answers for the rest.
    void replaceQuestion_data() {
        QTest::addColumn<QList<TEachAnswer>>("answers");
        QTest::addColumn<QString>("replaced"); // of a.ts, b.ts, c.ts
        using enum TEachAnswer;
        QTest::newRow("yes, no, yes") << QList<TEachAnswer>{Yes, No, Yes} << "a c";
        QTest::newRow("yes to all") << QList<TEachAnswer>{YesToAll} << "a b c";
        QTest::newRow("no to all") << QList<TEachAnswer>{NoToAll} << "";
        QTest::newRow("no, then yes to all") << QList<TEachAnswer>{No, YesToAll} << "b c";
    }
    void replaceQuestion() {
        QFETCH(QList<TEachAnswer>, answers);
        QFETCH(QString, replaced);
        Start(pkPyftpdlib);
        const QStringList names{"a.ts", "b.ts", "c.ts"};
        for (const QString& name : names) {
            WriteBytes(m_rig->RemoteFile(kMovie + "/" + name), "new " + name.toUtf8());
            WriteBytes(m_rig->LocalFile(name), "old");
        }
        m_rig->ChooseDevice(1);
        for (const TEachAnswer answer : answers)
            m_rig->app.dialogs.QueueEachAnswer(answer);
        SelectLines(Rows("ListBox5"), names);
        m_rig->Control<QPushButton>("Button11")->click();

        QCOMPARE(m_rig->app.dialogs.Texts(TKind::Each).size(), answers.size());
        QStringList got;
        for (const QString& name : names) {
            if (ReadBytes(m_rig->LocalFile(name)) != "old")
                got << name.left(1);
        }
        QCOMPARE(got.join(' '), replaced);
        QCOMPARE(QDir(m_rig->local.path()).entryList(QDir::Files | QDir::Hidden), names);
    }

private:
    void Start(TPeerKind kind, TPeerOptions options = {}) {
        options.AnnounceUtf8 = kind != pkVsftpd; // vsftpd as on a receiver
        m_rig = std::make_unique<TFeatureRig>(kind, options);
        QVERIFY2(m_rig->peer.IsRunning(), qPrintable(m_rig->peer.ErrorString()));
        QVERIFY(m_rig->Ready());
        m_rig->Control<QPushButton>("Button4")->click();
        Panel().LocalFiles().SetFolder(m_rig->local.path());
        m_panelWork = m_rig->Form().MediaTransferSession().OnWork;
    }
    void Start() {
        QFETCH(TPeerKind, kind);
        Start(kind);
    }

    // The user clicks Cancel once the file's first bytes have moved (the folder listings
    // before it report their bytes too, fewer than a file's first piece).
    void CancelAtFirstProgress(bool* cancelEnabled) {
        m_rig->Form().MediaTransferSession().OnWork =
            [this, cancelEnabled](TFtpClient* sender, TWorkMode mode, qint64 count) {
                m_panelWork(sender, mode, count);
                auto* cancel = m_rig->Control<QPushButton>("CancelTransferButton");
                if (count >= kFirstPiece && cancel->isEnabled()) {
                    if (cancelEnabled)
                        *cancelEnabled = true;
                    cancel->click();
                }
            };
    }

    TMediaPanel& Panel() const { return *m_rig->Form().findChild<TMediaPanel*>(); }
    QTreeWidget* Rows(const QString& name) const { return m_rig->Control<QTreeWidget>(name); }

    std::unique_ptr<TFeatureRig> m_rig;
    TWorkEvent m_panelWork;
};

QTEST_MAIN(TestMediaSets)
#include "tst_MediaSets.moc"
