#include "ScreenTestSupport.h"
#include "terminal/screen/TerminalScreenDump.h"

#include <QFile>
#include <QTest>

// Output of real programs recorded on a VT100 terminal (bash with ls --color, top, vim,
// a listing long enough to fill the history), replayed into the screen and compared with
// screens checked by eye; every recording is also fed split at every byte boundary.
class TestTerminalRecordings : public QObject {
    Q_OBJECT

private slots:
    void replay_data();
    void replay();
};

namespace {

QByteArray ReadRecording(const QString& name) {
    QFile file(qEnvironmentVariable("VEXO_SOURCE_DIR") + "/tests/terminal/screen/recordings/" +
               name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read recording %s", qPrintable(file.fileName()));
    return file.readAll();
}

} // namespace

void TestTerminalRecordings::replay_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("config");

    QTest::newRow("bash ls --color") << "ls"
                                     << "";
    QTest::newRow("top") << "top"
                         << "";
    QTest::newRow("vim edit") << "vi"
                              << "";
    QTest::newRow("listing into history") << "scroll"
                                          << "rows=20 back=21";
}

void TestTerminalRecordings::replay() {
    QFETCH(QString, name);
    QFETCH(QString, config);

    const QByteArray bytes = ReadRecording(name + ".vt");
    auto screen = MakeScreen(config);
    screen->WriteStr(bytes.toStdString());
    QCOMPARE(QString::fromStdString(DumpScreen(*screen, true)),
             QString::fromLatin1(ReadRecording(name + ".screen")));
    const QString mismatch = SplitMismatch(config, bytes);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

QTEST_GUILESS_MAIN(TestTerminalRecordings)
#include "TestTerminalRecordings.moc"
