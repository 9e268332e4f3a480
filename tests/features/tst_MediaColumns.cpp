// The receiver's list in columns against pyftpdlib and vsftpd: each recording titled from its
// .meta file (fetched after the listing on the browsing session; any failure shows the file
// name), its size the sum of its set, its date the recording's; sorted by a click on a
// column's header; transfers still by file name.

#include "FeatureRig.h"
#include "features/common/FileColumns.h"
#include "features/common/LocalBrowser.h"
#include "features/media/MediaPanel.h"
#include "receiver/jobs/RecordingTitle.h"
#include "support/FtpServerRows.h"

#include <QDir>
#include <QHeaderView>
#include <QTreeWidget>
#include <QtTest>

namespace {

const QString kMovie = QStringLiteral("/media/hdd/movie");

// A test under Wine cannot make a symbolic link on the Linux side, where the peer serves its
// files (QFile::link makes a Windows shortcut, a plain file to the server).
#ifdef Q_OS_WIN
constexpr bool kServerSideLinks = false;
#else
constexpr bool kServerSideLinks = true;
#endif

void SetModified(const QString& path, const QDateTime& when) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(when, QFileDevice::FileModificationTime))
        qFatal("cannot date %s", qPrintable(path));
}

} // namespace

class TestMediaColumns : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { m_rig.reset(); }

    void titlesSizesDates_data() { AddFtpServerRows(); }
    void titlesSizesDates() {
        Start();
        const QString movie = m_rig->RemoteFile(kMovie) + "/";
        // Only this test's recordings. The folder is moved aside, not emptied: the tree's
        // latest.ts is a symbolic link, which a test under Wine no longer sees (nor removes)
        // once its target is gone.
        QVERIFY(QDir().rename(m_rig->RemoteFile(kMovie), m_rig->RemoteFile("/movie-before-test")));
        QVERIFY(QDir().mkpath(movie));
        WriteBytes(movie + "a titled.ts", QByteArray(30000, 't'));
        WriteBytes(movie + "a titled.eit", QByteArray(200, 'e'));
        WriteBytes(movie + "a titled.ts.meta", "1:0:19:6DCA:437:1:C00000:0:0:0:\nZebra News\n\n");
        WriteBytes(movie + "b noline.ts", QByteArray(10, 'n'));
        WriteBytes(movie + "b noline.ts.meta", "1:0:19:6DCA:437:1:C00000:0:0:0:");
        WriteBytes(movie + "c empty.ts", QByteArray(20, 'm'));
        WriteBytes(movie + "c empty.ts.meta", "");
        WriteBytes(movie + "d binary.ts", QByteArray(30, 'b'));
        WriteBytes(movie + "d binary.ts.meta", QByteArray("\0\x01\x02\n\x03\n", 6));
        WriteBytes(movie + "e bare.ts", QByteArray(40, 'x'));
        WriteBytes(movie + "f huge.ts", QByteArray(50, 'h'));
        WriteBytes(movie + "f huge.ts.meta",
                   "r\nHuge\n" + QByteArray(RecordingTitle::kMetaBytesLimit, ' '));
        // A .meta that cannot be read: the server refuses it, the session goes on.
        WriteBytes(movie + "g dangling.ts", QByteArray(60, 'g'));
        if (kServerSideLinks)
            QVERIFY(QFile::link(movie + "nowhere", movie + "g dangling.ts.meta"));
        WriteBytes(movie + "h later.ts", QByteArray(70, 'l'));
        WriteBytes(movie + "h later.ts.meta", "ref\nAlpha Show\n");
        const QDateTime now = QDateTime::currentDateTime();
        SetModified(movie + "a titled.ts", now.addDays(-3));
        SetModified(movie + "a titled.eit", now.addDays(-1)); // a side file's date is not shown
        SetModified(movie + "h later.ts", now.addDays(-2));

        const int retrievals = m_rig->peer.FtpCommandCount("RETR");
        m_rig->ChooseDevice(1);
        m_rig->ChooseDevice(1); // read again: the titles are known by then
        QTreeWidget* list = Remote();
        QCOMPARE(Lines(list),
                 (QStringList{"h later.ts", "b noline.ts", "c empty.ts", "d binary.ts", "e bare.ts",
                              "f huge.ts", "g dangling.ts", "a titled.ts"}));
        QCOMPARE(ColumnTexts(list, FileColumns::kName),
                 (QStringList{"Alpha Show", "b noline.ts", "c empty.ts", "d binary.ts", "e bare.ts",
                              "f huge.ts", "g dangling.ts", "Zebra News"}));
        const QTreeWidgetItem* titled = list->topLevelItem(7);
        const qint64 setBytes = 30000 + 200 + QFileInfo(movie + "a titled.ts.meta").size();
        QCOMPARE(titled->text(FileColumns::kSize), FileColumns::SizeText(setBytes));

        // Only small .meta files were fetched, each once although the list was read twice
        // (the names without the folder the recordings job gives them in).
        QStringList fetched;
        for (const QString& command : m_rig->peer.FtpCommands()) {
            if (command.startsWith("RETR "))
                fetched << command.mid(5).section('/', -1);
        }
        fetched = fetched.mid(retrievals);
        // vsftpd lists the broken link and refuses it; pyftpdlib leaves it out of the listing.
        const int refused = fetched.removeAll("g dangling.ts.meta");
        QVERIFY(refused == (kServerSideLinks && m_rig->peer.Kind() == pkVsftpd ? 1 : 0));
        QCOMPARE(fetched, (QStringList{"a titled.ts.meta", "b noline.ts.meta", "c empty.ts.meta",
                                       "d binary.ts.meta", "h later.ts.meta"}));

        // Sorting by a click on a column's header: newest and largest first, a second click
        // turns the order round.
        ClickHeader(FileColumns::kDate);
        QCOMPARE(Lines(list).mid(6), (QStringList{"h later.ts", "a titled.ts"}));
        ClickHeader(FileColumns::kSize);
        QCOMPARE(Lines(list).first(), QStringLiteral("a titled.ts"));
        ClickHeader(FileColumns::kSize);
        QCOMPARE(Lines(list).last(), QStringLiteral("a titled.ts"));
        QCOMPARE(Lines(list).first(), QStringLiteral("c empty.ts"));

        // A titled row downloads its set under the file names.
        SelectLines(list, {"a titled.ts"});
        m_rig->Control<QPushButton>("Button11")->click();
        for (const char* name : {"a titled.ts", "a titled.eit", "a titled.ts.meta"})
            QCOMPARE(ReadBytes(m_rig->LocalFile(name)), ReadBytes(movie + name));
        QCOMPARE(ColumnTexts(Local(), FileColumns::kName), QStringList{"Zebra News"});
        QCOMPARE(Lines(Local()), QStringList{"a titled.ts"});
    }

private:
    void Start() {
        QFETCH(TPeerKind, kind);
        TPeerOptions options;
        options.AnnounceUtf8 = kind != pkVsftpd; // vsftpd as on a receiver
        m_rig = std::make_unique<TFeatureRig>(kind, options);
        QVERIFY2(m_rig->peer.IsRunning(), qPrintable(m_rig->peer.ErrorString()));
        QVERIFY(m_rig->Ready());
        m_rig->Control<QPushButton>("Button4")->click();
        m_rig->Form().findChild<TMediaPanel*>()->LocalFiles().SetFolder(m_rig->local.path());
        m_rig->Form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_rig->Form()));
    }

    void ClickHeader(int column) const {
        QHeaderView* header = Remote()->header();
        const QPoint at(header->sectionViewportPosition(column) + 4, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    QTreeWidget* Remote() const { return m_rig->Control<QTreeWidget>("ListBox5"); }
    QTreeWidget* Local() const { return m_rig->Control<QTreeWidget>("FileListBox1"); }

    std::unique_ptr<TFeatureRig> m_rig;
};

QTEST_MAIN(TestMediaColumns)
#include "tst_MediaColumns.moc"
