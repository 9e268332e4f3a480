// The live output of a shell command between its markers, in blocks of every size: what lies
// between the begin marker's line and the exit marker, nothing of the echo or the prompt, and
// text that only looks like the start of a marker passed on.

#include "receiver/CommandOutputStream.h"

#include <QtTest>

class TestCommandOutputStream : public QObject {
    Q_OBJECT
private slots:
    void outputBetweenMarkers_data();
    void outputBetweenMarkers();
    void finishPassesWhatIsHeldBack();
};

void TestCommandOutputStream::outputBetweenMarkers_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("output");
    const QByteArray echo = "\x1b[?2004hroot@box:/# echo \"<vexo-\"\"begin>\"; ls; echo "
                            "\"<vexo-exit:$?>\"\r\n\x1b[?2004l\r\0";
    QTest::newRow("lines") << echo + "<vexo-begin>\r\na\r\nb\r\n<vexo-exit:0>\r\nroot@box:/# "
                           << QByteArray("a\r\nb\r\n");
    QTest::newRow("nothing printed") << echo + "<vexo-begin>\r\n<vexo-exit:1>\r\n" << QByteArray();
    QTest::newRow("no line end") << echo + "<vexo-begin>\r\nlast<vexo-exit:0>\r\n"
                                 << QByteArray("last");
    QTest::newRow("angle brackets")
        << echo + "<vexo-begin>\r\n<a> <vexo-exit:$?> <vexo-\r\n<vexo-exit:0>\r\n"
        << QByteArray("<a> <vexo-exit:$?> <vexo-\r\n");
    QTest::newRow("echo repeated by the terminal driver")
        << "ls; echo \"<vexo-exit:$?>\"\r\n" + echo + "<vexo-begin>\r\nx\r\n<vexo-exit:0>\r\n"
        << QByteArray("x\r\n");
    QTest::newRow("after the marker") << echo + "<vexo-begin>\r\n<vexo-exit:0>\r\nlate\r\n"
                                      << QByteArray();
}

void TestCommandOutputStream::outputBetweenMarkers() {
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, output);
    for (int block = 1; block <= data.size(); ++block) {
        QByteArray passed;
        TCommandOutputStream stream([&](const QByteArray& bytes) { passed += bytes; });
        stream.Start();
        for (int at = 0; at < data.size(); at += block)
            stream.Feed(data.constData() + at, int(qMin<qsizetype>(block, data.size() - at)));
        stream.Finish();
        QVERIFY2(
            passed == output,
            qPrintable(
                QString("blocks of %1: %2").arg(block).arg(QString::fromLatin1(passed.toHex()))));
    }
}

// A command without an answer: what it printed so far goes out at the end, and nothing before
// Start or after Finish.
void TestCommandOutputStream::finishPassesWhatIsHeldBack() {
    QByteArray passed;
    TCommandOutputStream stream([&](const QByteArray& bytes) { passed += bytes; });
    stream.Feed("before", 6);
    stream.Start();
    const QByteArray data = "<vexo-begin>\r\nwaiting <vexo-ex";
    stream.Feed(data.constData(), int(data.size()));
    QCOMPARE(passed, QByteArray("waiting "));
    stream.Finish();
    QCOMPARE(passed, QByteArray("waiting <vexo-ex"));
    stream.Feed("after", 5);
    QCOMPARE(passed, QByteArray("waiting <vexo-ex"));
}

QTEST_GUILESS_MAIN(TestCommandOutputStream)
#include "tst_CommandOutputStream.moc"
