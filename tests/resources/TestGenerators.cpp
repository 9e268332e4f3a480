// The generated data kept in resources/data is what its generator script makes today, so
// a change to a script cannot be forgotten in the committed file (and the reverse).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestGenerators : public QObject {
    Q_OBJECT

private slots:
    void dataMatchesScript_data();
    void dataMatchesScript();
};

// Each row pairs a script under resources/tools with the name of the file it writes; the committed
// copy sits under resources/data.
void TestGenerators::dataMatchesScript_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("data");
    QTest::newRow("tune") << "make-tune.py"
                          << "vexo-theme.xm";
    QTest::newRow("scrambled texts") << "make-texts.py"
                                     << "ScrambledTexts.inc";
}

void TestGenerators::dataMatchesScript() {
    QFETCH(QString, script);
    QFETCH(QString, data);
    // VEXO_SOURCE_DIR must point at the source tree; when it is unset the path becomes
    // "/resources" and the script is not found.
    const QDir resources(qEnvironmentVariable("VEXO_SOURCE_DIR") + "/resources");
    QTemporaryDir out;
    QVERIFY(out.isValid());

    QProcess python;
    // The script gets the output path as its only argument, so it writes into the temporary folder
    // and never over the committed file.
    python.start("/usr/bin/python3", {resources.filePath("tools/" + script), out.filePath(data)});
    QVERIFY(python.waitForFinished(60000));
    // A crash or a non-zero exit fails the row, with the script's standard error as the message.
    QVERIFY2(python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0,
             python.readAllStandardError().constData());

    QFile made(out.filePath(data));
    QFile kept(resources.filePath("data/" + data));
    QVERIFY(made.open(QIODevice::ReadOnly));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // A byte-for-byte comparison, so any difference at all counts as stale.
    QVERIFY2(made.readAll() == kept.readAll(),
             qPrintable(data + " is stale: run resources/tools/make-all"));
}

QTEST_GUILESS_MAIN(TestGenerators)
#include "TestGenerators.moc"
