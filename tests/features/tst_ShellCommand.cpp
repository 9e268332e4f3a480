// The pure pieces of the terminal panels and launchers: a file name made into one shell word,
// the exit-status marker and its scanner, the outcome lines and the FTP client's address.

#include "features/launchers/Launchers.h"
#include "receiver/ShellCommand.h"

#include <QtTest>

class TestShellCommand : public QObject {
    Q_OBJECT
private slots:
    void quoteWord_data();
    void quoteWord();
    void markerIsNotInTheTypedLine();
    void scanner_data();
    void scanner();
    void outcomeLine_data();
    void outcomeLine();
    void ftpClientAddress_data();
    void ftpClientAddress();
};

void TestShellCommand::quoteWord_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain name unchanged") << "enigma2-plugin_1.0+r2_all.ipk"
                                          << "enigma2-plugin_1.0+r2_all.ipk";
    QTest::newRow("space") << "my pkg.ipk"
                           << "'my pkg.ipk'";
    QTest::newRow("single quote") << "it's.ipk"
                                  << "'it'\\''s.ipk'";
    QTest::newRow("semicolon") << "a;reboot.ipk"
                               << "'a;reboot.ipk'";
    QTest::newRow("dollar and parentheses") << "$(reboot).ipk"
                                            << "'$(reboot).ipk'";
    QTest::newRow("backquotes") << "`reboot`.ipk"
                                << "'`reboot`.ipk'";
    QTest::newRow("double quote and backslash") << "a\"b\\c.ipk"
                                                << "'a\"b\\c.ipk'";
    QTest::newRow("leading dash kept plain") << "-x.ipk"
                                             << "-x.ipk";
    QTest::newRow("umlaut") << "Börse.ipk"
                            << "'Börse.ipk'";
    QTest::newRow("empty") << ""
                           << "''";
}

void TestShellCommand::quoteWord() {
    QFETCH(QString, word);
    QFETCH(QString, quoted);
    QCOMPARE(ShellCommand::QuoteWord(word), quoted);
}

// The shell echoes the typed line back; only the answer, with digits, may match.
void TestShellCommand::markerIsNotInTheTypedLine() {
    const QString typed = ShellCommand::WithExitMarker("opkg install pkg.ipk");
    QCOMPARE(typed, QString("opkg install pkg.ipk; echo \"<vexo-exit:$?>\""));
    TExitMarkerScanner scanner;
    const QByteArray echo = typed.toLatin1() + "\r\n";
    scanner.Feed(echo.constData(), int(echo.size()));
    QVERIFY(!scanner.Status().has_value());
}

void TestShellCommand::scanner_data() {
    QTest::addColumn<QByteArrayList>("blocks");
    QTest::addColumn<int>("status"); // -1: none
    QTest::newRow("whole") << QByteArrayList{"Configuring x.\r\n<vexo-exit:0>\r\n"} << 0;
    QTest::newRow("failure status") << QByteArrayList{"errors\r\n<vexo-exit:255>\r\n"} << 255;
    QTest::newRow("split in the word") << QByteArrayList{"out\r\n<vexo-ex", "it:1>\r\n"} << 1;
    QTest::newRow("split before the digits") << QByteArrayList{"<vexo-exit:", "12", ">"} << 12;
    QTest::newRow("one byte a block")
        << QByteArrayList{"<", "v", "e", "x", "o", "-", "e", "x", "i", "t", ":", "4", ">"} << 4;
    QTest::newRow("echo of the typed line only")
        << QByteArrayList{"# opkg install a.ipk; echo \"<vexo-exit:$?>\"\r\n"} << -1;
    QTest::newRow("first marker counts") << QByteArrayList{"<vexo-exit:3>", "<vexo-exit:0>"} << 3;
    QTest::newRow("after much output")
        << QByteArrayList{QByteArray(5000, 'x'), "<vexo-exit:0>"} << 0;
    QTest::newRow("no digits") << QByteArrayList{"<vexo-exit:>"} << -1;
}

void TestShellCommand::scanner() {
    QFETCH(QByteArrayList, blocks);
    QFETCH(int, status);
    TExitMarkerScanner scanner;
    for (const QByteArray& block : blocks)
        scanner.Feed(block.constData(), int(block.size()));
    QCOMPARE(scanner.Status().value_or(-1), status);
    scanner.Reset();
    QVERIFY(!scanner.Status().has_value());
}

void TestShellCommand::outcomeLine_data() {
    QTest::addColumn<int>("status"); // -1: no answer
    QTest::addColumn<QString>("line");
    QTest::newRow("success") << 0 << "Installed a.ipk";
    QTest::newRow("failure") << 255 << "Installing a.ipk failed (exit status 255)";
    QTest::newRow("no answer") << -1 << "Installing a.ipk failed: no answer from the receiver";
}

void TestShellCommand::outcomeLine() {
    QFETCH(int, status);
    QFETCH(QString, line);
    const std::optional<int> outcome = status < 0 ? std::nullopt : std::optional<int>(status);
    QCOMPARE(OutcomeLine(outcome, "Installed a.ipk", "Installing a.ipk"), line);
}

void TestShellCommand::ftpClientAddress_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("address");
    QTest::newRow("empty password keeps its colon") << "root"
                                                    << ""
                                                    << "ftp://root:@192.168.1.10:21";
    QTest::newRow("plain") << "root"
                           << "dreambox"
                           << "ftp://root:dreambox@192.168.1.10:21";
    QTest::newRow("at sign and colon") << "root"
                                       << "p@ss:word"
                                       << "ftp://root:p%40ss%3Aword@192.168.1.10:21";
    QTest::newRow("slash and percent") << "ro/t"
                                       << "100%/x"
                                       << "ftp://ro%2Ft:100%25%2Fx@192.168.1.10:21";
    QTest::newRow("host in the password") << "root"
                                          << "x@evil.example:99/"
                                          << "ftp://root:x%40evil.example%3A99%2F@192.168.1.10:21";
    QTest::newRow("space") << "root"
                           << "a b"
                           << "ftp://root:a%20b@192.168.1.10:21";
}

void TestShellCommand::ftpClientAddress() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, address);
    QCOMPARE(FtpClientAddress(user, password, "192.168.1.10", "21"), address);
    // The host a URL parser finds is the receiver's, whatever the password holds.
    QCOMPARE(QUrl(address, QUrl::StrictMode).host(), QString("192.168.1.10"));
    QCOMPARE(QUrl(address, QUrl::StrictMode).password(), password);
}

QTEST_GUILESS_MAIN(TestShellCommand)
#include "tst_ShellCommand.moc"
