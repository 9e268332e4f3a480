// Large recordings through the media panel against vsftpd: a file above 4 GiB (sparse on the
// receiver's side) comes down and goes back up byte-exact with a percentage that climbs to 100
// without wrapping, and the window keeps painting all through a 1 GiB download.

#include "FeatureRig.h"
#include "features/common/LocalBrowser.h"
#include "features/media/MediaPanel.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPaintEvent>
#include <QProgressBar>
#include <QTreeWidget>
#include <QtTest>
#include <cstring>

namespace {

const QByteArray kMark = "VEXOmark";

// A sparse file of `size` bytes: zeros with a mark at each offset.
bool MakeSparseFile(const QString& path, qint64 size, const QList<qint64>& marks) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return false;
    for (const qint64 at : marks) {
        if (!file.seek(at) || file.write(kMark.left(size - at)) < 0)
            return false;
    }
    return true;
}

// The first offset where the file differs from the sparse layout, or -1.
qint64 FirstMismatch(const QString& path, qint64 size, const QList<qint64>& marks) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != size)
        return 0;
    QByteArray expected(1 << 20, 0);
    for (qint64 offset = 0; offset < size; offset += expected.size()) {
        std::memset(expected.data(), 0, expected.size());
        const qint64 length = std::min<qint64>(expected.size(), size - offset);
        for (const qint64 at : marks) {
            for (qint64 i = 0; i < kMark.size(); ++i) {
                if (at + i >= offset && at + i < offset + length)
                    expected[at + i - offset] = kMark[i];
            }
        }
        const QByteArray piece = file.read(length);
        if (piece != expected.left(length))
            return offset;
    }
    return -1;
}

// Counts the paint events of the progress bar, by the value it painted.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QProgressBar* bar)
        : m_bar(bar) {
        bar->installEventFilter(this);
    }
    QMap<int, int> paintsByValue;
    int total = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_bar && event->type() == QEvent::Paint) {
            ++paintsByValue[m_bar->value()];
            ++total;
        }
        return false;
    }

private:
    QProgressBar* m_bar;
};

} // namespace

class TestMediaLarge : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { m_rig.reset(); }

    void recordingAbove4GiB() {
        const qint64 size = (4LL << 30) + 123457;
        const QList<qint64> marks{0, (2LL << 30) - 4, (4LL << 30) - 2, (4LL << 30) + 100000,
                                  size - 8};
        Start();
        QVERIFY(
            MakeSparseFile(m_rig->RemoteFile("/media/hdd/movie/Große Aufnahme.ts"), size, marks));
        m_rig->ChooseDevice(1);
        QList<int> shown;
        connect(m_rig->Control<QProgressBar>("ProgressBar2"), &QProgressBar::valueChanged, this,
                [&shown](int value) { shown << value; });
        SelectLines(m_rig->Control<QTreeWidget>("ListBox5"),
                    {QString::fromUtf8("Große Aufnahme.ts")});
        m_rig->Control<QPushButton>("Button11")->click();

        QVERIFY2(m_rig->app.dialogs.Records().isEmpty(),
                 qPrintable(m_rig->app.dialogs.Texts(TScriptedDialogs::TKind::Error).join('\n')));
        QCOMPARE(
            FirstMismatch(m_rig->LocalFile(QString::fromUtf8("Große Aufnahme.ts")), size, marks),
            -1);
        // Up to 100 step by step, then back to 0 at the end of the transfer.
        QVERIFY(shown.size() > 90);
        QCOMPARE(shown.last(), 0);
        shown.removeLast();
        QCOMPARE(shown.last(), 100);
        for (qsizetype i = 1; i < shown.size(); ++i)
            QVERIFY2(shown[i] > shown[i - 1],
                     qPrintable(QString("%1 after %2").arg(shown[i]).arg(shown[i - 1])));
        QCOMPARE(m_rig->Control<QLabel>("Label16")->text(), QString("100%"));

        // And back up under another name, with the same climb.
        const QString copy = QString::fromUtf8("Große Aufnahme (Kopie).ts");
        QVERIFY(QFile::rename(m_rig->LocalFile(QString::fromUtf8("Große Aufnahme.ts")),
                              m_rig->LocalFile(copy)));
        m_rig->Form().findChild<TMediaPanel*>()->LocalFiles().RereadFiles();
        SelectLines(m_rig->Control<QTreeWidget>("FileListBox1"), {copy});
        shown.clear();
        m_rig->Control<QPushButton>("Button10")->click();
        QVERIFY(m_rig->app.dialogs.Records().isEmpty());
        QCOMPARE(FirstMismatch(m_rig->RemoteFile("/media/hdd/movie/" + copy), size, marks), -1);
        QVERIFY(shown.size() > 90);
        QCOMPARE(shown.takeLast(), 0);
        QCOMPARE(shown.last(), 100);
        for (qsizetype i = 1; i < shown.size(); ++i)
            QVERIFY(shown[i] > shown[i - 1]);
    }

    // The bar is painted all through a 1 GiB download: the window stays alive. (Qt gathers
    // updates and paints them when it gets to it, so a fast transfer does not paint each
    // percentage.)
    void paintsKeepComingDuringALongDownload() {
        const qint64 size = 1LL << 30;
        Start();
        QVERIFY(MakeSparseFile(m_rig->RemoteFile("/media/hdd/movie/long.ts"), size, {0}));
        m_rig->Form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_rig->Form()));
        m_rig->ChooseDevice(1);
        SelectLines(m_rig->Control<QTreeWidget>("ListBox5"), {"long.ts"});
        TPaintCounter counter(m_rig->Control<QProgressBar>("ProgressBar2"));
        QElapsedTimer clock;
        clock.start();
        m_rig->Control<QPushButton>("Button11")->click();
        const double seconds = clock.elapsed() / 1000.0;

        QVERIFY(m_rig->app.dialogs.Records().isEmpty());
        QCOMPARE(QFileInfo(m_rig->LocalFile("long.ts")).size(), size);
        // Painted all along: never more than a few points of progress without a paint.
        const QList<int> painted = counter.paintsByValue.keys();
        QVERIFY(painted.size() > 20);
        QVERIFY2(painted.first() <= 5, qPrintable(QString::number(painted.first())));
        QCOMPARE(painted.last(), 100);
        for (qsizetype i = 1; i < painted.size(); ++i)
            QVERIFY2(painted[i] - painted[i - 1] <= 5,
                     qPrintable(
                         QString("no paint from %1 to %2 %").arg(painted[i - 1]).arg(painted[i])));
        qInfo("%d paints of the bar in %.1f s (%.0f per second)", counter.total, seconds,
              counter.total / std::max(seconds, 0.001));
    }

private:
    void Start() {
        TPeerOptions options;
        options.AnnounceUtf8 = false; // as receivers run vsftpd
        m_rig = std::make_unique<TFeatureRig>(pkVsftpd, options);
        QVERIFY2(m_rig->peer.IsRunning(), qPrintable(m_rig->peer.ErrorString()));
        QVERIFY(m_rig->Ready());
        m_rig->Control<QPushButton>("Button4")->click();
        m_rig->Form().findChild<TMediaPanel*>()->LocalFiles().SetFolder(m_rig->local.path());
    }

    std::unique_ptr<TFeatureRig> m_rig;
};

QTEST_MAIN(TestMediaLarge)
#include "tst_MediaLarge.moc"
