// The open sequence, login variants, simple commands and refusals, by transcript: a scripted
// server plays the replies and the test compares the exact bytes the client sent.

#include "SessionFixture.h"
#include "net/NetExceptions.h"

#include <QTest>

namespace {

// Builds a script from a greeting and one reply per command.
TFtpScript ScriptOf(const QList<QByteArray>& replies) {
    // The first entry is sent unprompted as the greeting, and each later entry is queued as the
    // answer to one client command, in order. Callers must pass at least the greeting, since
    // first() needs a non-empty list.
    TFtpScript script;
    script.Send(replies.first());
    // The index starts at 1 because entry 0 was already used as the greeting. A one-entry list
    // yields a script with no replies, as the 421 row uses.
    for (qsizetype i = 1; i < replies.size(); ++i)
        script.Reply(replies[i]);
    return script;
}

} // namespace

// Each slot builds its own scripted server and client, so rows share no state. QTest runs each
// _data slot to fill the table for the slot of the same name without the suffix.
class TestFtpSession : public QObject {
    Q_OBJECT

private slots:
    void openSequence();
    void openVariants_data();
    void openVariants();
    void repliesArriveInPieces();
    void simpleCommands_data();
    void simpleCommands();
    void sizeRefusedInAsciiTypeIsAskedInImageType();
    void refusedReplyCarriesCodeAndText();
    void transferTypeSwitch();
    void commandsWithoutConnection();
    void closedSessionRaisesGracefully();
    void connectionRefused();
    void reopenAfterFailedOpen();
    void readTimeout_data();
    void readTimeout();
};

// Replies are consumed strictly in command order: greeting, USER, PASS, FEAT, OPTS UTF8, TYPE A,
// SYST, TYPE A, then QUIT on close. Adding or reordering a client command shifts every later reply
// and breaks the transcript.
void TestFtpSession::openSequence() {
    TFtpScript script;
    // The greeting uses the multi-line form, "220-" then "220 ", and the FEAT reply lists each
    // feature on a line indented by one space. The checks below require both to be folded into
    // plain text lists.
    script.Send("220-Welcome\r\n220 to the box\r\n")
        .Reply("331 Please specify the password.\r\n")
        .Reply("230 Login successful.\r\n")
        .Reply("211-Features:\r\n SIZE\r\n UTF8\r\n211 End\r\n")
        .Reply("200 Always in UTF8 mode.\r\n")
        .Reply("200 Switching to ASCII mode.\r\n")
        .Reply("215 UNIX Type: L8\r\n")
        .Reply("200 Switching to ASCII mode.\r\n")
        .Reply("221 Goodbye.\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    bool connectedFired = false;
    // The flag is checked right after OpenSession returns, so the callback must have fired during
    // that call.
    client.OnConnected = [&](TFtpClient*) { connectedFired = true; };
    TEventLog log;
    log.Attach(client);

    client.OpenSession();
    QVERIFY(client.Connected());
    QVERIFY(connectedFired);
    // Text() drops the code and its separator from every line, so "220-Welcome" becomes "Welcome".
    QCOMPARE(client.GreetingReply().Text(), (QStringList{"Welcome", "to the box"}));
    // FormattedLines keeps the numeric code, unlike Text.
    QCOMPARE(client.LoginReply().FormattedLines(), QStringList{"230 Login successful."});
    QCOMPARE(client.FeatureLines(), (QStringList{"SIZE", "UTF8"}));
    QCOMPARE(client.SystemText(), QStringLiteral("UNIX Type: L8"));
    // The 200 to OPTS UTF8 ON is what the client sees last about UTF-8 here, and UsingUtf8 must
    // then be true.
    QVERIFY(client.UsingUtf8());
    QCOMPARE(log.status.last(), QStringLiteral("Connection established"));
    client.CloseSession();
    QVERIFY(!client.Connected());
    // A new open starts afresh even when it is refused before connecting.
    client.Host.clear();
    // An empty Host is refused before any connection is made. The checks after it require the
    // previous session's feature list and machine-listing flag to be cleared even on this early
    // refusal.
    QVERIFY_THROWS_EXCEPTION(EHostRequired, client.OpenSession());
    QVERIFY(client.FeatureLines().isEmpty());
    QVERIFY(!client.UsingMachineListings());

    // For the run to count, Finish must return true and Failure must stay empty.
    QVERIFY(server.Finish());
    QCOMPARE(server.Failure(), QString());
    // TYPE A is sent twice, once before SYST and once after it; every successful open in this file
    // shows that shape.
    QCOMPARE(server.Transcript(), QByteArray("USER user\r\nPASS secret\r\nFEAT\r\nOPTS UTF8 ON\r\n"
                                             "TYPE A\r\nSYST\r\nTYPE A\r\nQUIT\r\n"));
}

// Each row gives three things. The first is the greeting followed by one reply per expected
// command. The second is a space-separated set of flags that openVariants reads with contains().
// The third is the exact bytes the client must send, with the code the open must raise.
void TestFtpSession::openVariants_data() {
    QTest::addColumn<QList<QByteArray>>("replies");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("errorCode"); // 0: the open succeeds

    // tail is the common end of the open after FEAT and any OPTS, so rows that differ only in
    // login can reuse it.
    const QByteArray tail = "TYPE A\r\nSYST\r\nTYPE A\r\n";
    // A 120 greeting is preliminary, and the client keeps reading until the 220 that follows it in
    // the same chunk. FEAT gets 500 here, so no OPTS is sent and the feature list stays empty.
    QTest::newRow("preliminary greeting 120 then 220")
        << QList<QByteArray>{"120 Ready in 1 minute\r\n220 Ready\r\n",
                             "331 p\r\n",
                             "230 in\r\n",
                             "500 no\r\n",
                             "200 ok\r\n",
                             "215 UNIX\r\n",
                             "200 ok\r\n"}
        << "" << kPlainOpenSent + "QUIT\r\n"
        << 0;
    // A 421 greeting raises code 421 before anything is sent, not even QUIT, so the expected
    // transcript is empty.
    QTest::newRow("greeting 421 refused, no QUIT")
        << QList<QByteArray>{"421 Too many users\r\n"} << "" << QByteArray() << 421;
    // A 230 to USER completes the login at once, and the client goes straight to FEAT without
    // PASS.
    QTest::newRow("USER answered 230: no PASS")
        << QList<QByteArray>{"220 hi\r\n", "230 in\r\n",   "500 no\r\n",
                             "200 ok\r\n", "215 UNIX\r\n", "200 ok\r\n"}
        << ""
        << "USER user\r\nFEAT\r\n" + tail + "QUIT\r\n"
        << 0;
    // A refused PASS still makes the client send QUIT before the 530 is raised, and openVariants
    // then expects the client to be disconnected.
    QTest::newRow("PASS refused 530, QUIT follows")
        << QList<QByteArray>{"220 hi\r\n", "331 p\r\n", "530 Login incorrect.\r\n"} << ""
        << QByteArray("USER user\r\nPASS secret\r\nQUIT\r\n") << 530;
    QTest::newRow("USER refused 530") << QList<QByteArray>{"220 hi\r\n", "530 no anonymous\r\n"}
                                      << "" << QByteArray("USER user\r\nQUIT\r\n") << 530;
    // A 500 to SYST does not fail the open. SystemText becomes "Unknown", which the syst=Unknown
    // flag checks.
    QTest::newRow("SYST refused 500 gives Unknown")
        << QList<QByteArray>{"220 hi\r\n", "331 p\r\n",     "230 in\r\n", "500 no\r\n",
                             "200 ok\r\n", "500 SYST?\r\n", "200 ok\r\n"}
        << "syst=Unknown" << kPlainOpenSent + "QUIT\r\n"
        << 0;
    // A 332 after PASS asks for an account. With Account set, ACCT is sent, and its 230 completes
    // the login.
    QTest::newRow("account asked with 332")
        << QList<QByteArray>{"220 hi\r\n", "331 p\r\n",  "332 Need account\r\n", "230 in\r\n",
                             "500 no\r\n", "200 ok\r\n", "215 UNIX\r\n",         "200 ok\r\n"}
        << "account"
        << "USER user\r\nPASS secret\r\nACCT acc\r\nFEAT\r\n" + tail + "QUIT\r\n"
        << 0;
    // When Account is set, a 230 to PASS whose text contains ACCOUNT is answered with ACCT before
    // FEAT.
    QTest::newRow("PASS reply naming an ACCOUNT, one set")
        << QList<QByteArray>{"220 hi\r\n",   "331 p\r\n",  "230 ACCOUNT optional\r\n",
                             "230 in\r\n",   "500 no\r\n", "200 ok\r\n",
                             "215 UNIX\r\n", "200 ok\r\n"}
        << "account"
        << "USER user\r\nPASS secret\r\nACCT acc\r\nFEAT\r\n" + tail + "QUIT\r\n"
        << 0;
    // The same ACCOUNT text in the reply to USER is not acted on: the login ends there and FEAT
    // follows.
    QTest::newRow("USER reply naming an ACCOUNT: no PASS, no ACCT")
        << QList<QByteArray>{"220 hi\r\n", "230 ACCOUNT ok\r\n", "500 no\r\n",
                             "200 ok\r\n", "215 UNIX\r\n",       "200 ok\r\n"}
        << "account"
        << "USER user\r\nFEAT\r\n" + tail + "QUIT\r\n"
        << 0;
    // Without an Account, a 332 raises that code after QUIT has been sent.
    QTest::newRow("account asked without one set")
        << QList<QByteArray>{"220 hi\r\n", "331 p\r\n", "332 Need account\r\n"} << ""
        << QByteArray("USER user\r\nPASS secret\r\nQUIT\r\n") << 332;
    // The 331 text carries a one-time-password challenge. The client answers PASS with a value
    // derived from the challenge and Password, not with the password itself. The row fixes the
    // expected value.
    QTest::newRow("one-time password challenge")
        << QList<QByteArray>{"220 hi\r\n", "331 Response to otp-md5 99 TeSt required\r\n",
                             "230 in\r\n", "500 no\r\n",
                             "200 ok\r\n", "215 UNIX\r\n",
                             "200 ok\r\n"}
        << "otp"
        << "USER user\r\nPASS 50FE1962C4965880\r\nFEAT\r\n" + tail + "QUIT\r\n"
        << 0;
    // FEAT announces UTF8 and OPTS UTF8 ON gets 501, so the client tries OPTS UTF-8 NLST. Its 504
    // still leaves UsingUtf8 true, unlike the row where UTF8 was not announced.
    QTest::newRow("UTF8 option refused: second form, still UTF-8")
        << QList<QByteArray>{"220 hi\r\n", "331 p\r\n",
                             "230 in\r\n", "211-Features:\r\n UTF8\r\n211 End\r\n",
                             "501 no\r\n", "504 no\r\n",
                             "200 ok\r\n", "215 UNIX\r\n",
                             "200 ok\r\n"}
        << "utf8"
        << "USER user\r\nPASS secret\r\nFEAT\r\nOPTS UTF8 ON\r\nOPTS UTF-8 NLST\r\n" + tail +
               "QUIT\r\n"
        << 0;
    // CLNT is sent right after FEAT, with the three ClientInfo parts joined by spaces. ZONE is
    // found inside the SITE line's ;-separated list, so SITE ZONE follows SYST. Its "210 UTC-120"
    // sets ServerTimeZoneMinutes to -120, and the 501 to OPTS leaves 8-bit names.
    QTest::newRow("CLNT and SITE ZONE when announced")
        << QList<QByteArray>{"220 hi\r\n",
                             "331 p\r\n",
                             "230 in\r\n",
                             "211-Features:\r\n CLNT\r\n SITE CHMOD;ZONE\r\n211 End\r\n",
                             "200 noted\r\n",
                             "501 Option not understood.\r\n",
                             "200 ok\r\n",
                             "215 UNIX\r\n",
                             "210 UTC-120\r\n",
                             "200 ok\r\n"}
        << "clnt zone=-120"
        << QByteArray("USER user\r\nPASS secret\r\nFEAT\r\nCLNT vexo 1.0 linux\r\n"
                      "OPTS UTF8 ON\r\nTYPE A\r\nSYST\r\nSITE ZONE\r\nTYPE A\r\nQUIT\r\n")
        << 0;
    // With MLSD announced, SITE ZONE is not sent even though it was announced, and
    // UsingMachineListings becomes true.
    QTest::newRow("machine listings: no SITE ZONE")
        << QList<QByteArray>{"220 hi\r\n",   "331 p\r\n",
                             "230 in\r\n",   "211-Features:\r\n MLSD\r\n SITE ZONE\r\n211 End\r\n",
                             "501 no\r\n",   "200 ok\r\n",
                             "215 UNIX\r\n", "200 ok\r\n"}
        << "mlsd"
        << "USER user\r\nPASS secret\r\nFEAT\r\nOPTS UTF8 ON\r\n" + tail + "QUIT\r\n"
        << 0;
    // vsftpd without "utf8_filesystem", as receivers run it: no UTF8 in FEAT, yet the option
    // is taken with 200. Only the one form is tried; a refusal keeps the 8-bit form.
    QTest::newRow("UTF8 not announced, option taken: UTF-8")
        << QList<QByteArray>{"220 hi\r\n",
                             "331 p\r\n",
                             "230 in\r\n",
                             "211-Features:\r\n EPSV\r\n SIZE\r\n211 End\r\n",
                             "200 Always in UTF8 mode.\r\n",
                             "200 ok\r\n",
                             "215 UNIX\r\n",
                             "200 ok\r\n"}
        << "utf8"
        << "USER user\r\nPASS secret\r\nFEAT\r\nOPTS UTF8 ON\r\n" + tail + "QUIT\r\n"
        << 0;
    // The "features" flag only asserts a non-empty feature list. Without "utf8" the row expects
    // UsingUtf8 to be false after the 501.
    QTest::newRow("UTF8 not announced, option refused: 8-bit")
        << QList<QByteArray>{"220 hi\r\n",   "331 p\r\n",
                             "230 in\r\n",   "211-Features:\r\n SIZE\r\n211 End\r\n",
                             "501 no\r\n",   "200 ok\r\n",
                             "215 UNIX\r\n", "200 ok\r\n"}
        << "features"
        << "USER user\r\nPASS secret\r\nFEAT\r\nOPTS UTF8 ON\r\n" + tail + "QUIT\r\n"
        << 0;
    // With AutoLogin off there is no USER or PASS: SYST comes right after the greeting, then FEAT
    // and OPTS, and no TYPE A is sent.
    QTest::newRow("without automatic login: SYST, then FEAT")
        << QList<QByteArray>{"220 hi\r\n", "215 UNIX\r\n", "211-Features:\r\n SIZE\r\n211 End\r\n",
                             "501 no\r\n"}
        << "nologin features" << QByteArray("SYST\r\nFEAT\r\nOPTS UTF8 ON\r\nQUIT\r\n") << 0;
    // With AutoFeatures also off, FEAT and OPTS are skipped, and SYST is the only command before
    // QUIT.
    QTest::newRow("without automatic login or features: SYST alone")
        << QList<QByteArray>{"220 hi\r\n", "215 UNIX\r\n"} << "nologin nofeat"
        << QByteArray("SYST\r\nQUIT\r\n") << 0;
    // Setting ConnectTimeout must not change the conversation: the transcript matches the plain
    // open.
    QTest::newRow("connect with a time limit")
        << QList<QByteArray>{"220 hi\r\n", "331 p\r\n",    "230 in\r\n", "500 no\r\n",
                             "200 ok\r\n", "215 UNIX\r\n", "200 ok\r\n"}
        << "connecttimeout" << kPlainOpenSent + "QUIT\r\n"
        << 0;
    // A 504 to the first TYPE A fails the open with 504 after QUIT, and SYST is never sent.
    QTest::newRow("TYPE refused") << QList<QByteArray>{"220 hi\r\n", "331 p\r\n", "230 in\r\n",
                                                       "500 no\r\n", "504 Type not supported\r\n"}
                                  << ""
                                  << QByteArray(
                                         "USER user\r\nPASS secret\r\nFEAT\r\nTYPE A\r\nQUIT\r\n")
                                  << 504;
}

// Flags are matched by substring, so "clnt zone=-120" satisfies both "clnt" and "zone", and
// "nologin nofeat" satisfies "nologin". A new flag must not contain an existing one by accident.
void TestFtpSession::openVariants() {
    QFETCH(QList<QByteArray>, replies);
    QFETCH(QString, setup);
    QFETCH(QByteArray, sent);
    QFETCH(int, errorCode);
    TScriptedFtpServer server(ScriptOf(replies));
    TFtpClient client;
    PointAt(client, server);
    if (setup.contains("account"))
        client.Account = QStringLiteral("acc");
    if (setup.contains("otp"))
        client.Password = QStringLiteral("This is a test.");
    if (setup.contains("clnt"))
        client.ClientInfo = {"vexo", "1.0", "linux"};
    // AutoLogin and AutoFeatures are assigned on every row, so each row's setup is complete
    // whatever the defaults are.
    client.AutoLogin = !setup.contains("nologin");
    client.AutoFeatures = !setup.contains("nofeat");
    if (setup.contains("connecttimeout"))
        client.ConnectTimeout = 5000;

    // Only EReplyRfcError is caught, so any other exception escapes and fails the row. raised
    // stays 0 when the open succeeds.
    int raised = 0;
    try {
        client.OpenSession();
    } catch (const EReplyRfcError& error) {
        raised = error.errorCode();
    }
    QCOMPARE(raised, errorCode);
    // After a successful open the session is closed here to produce the final QUIT. After a failed
    // one the client must already have disconnected itself.
    if (errorCode == 0) {
        if (setup.contains("syst=Unknown"))
            QCOMPARE(client.SystemText(), QStringLiteral("Unknown"));
        if (setup.contains("zone"))
            QCOMPARE(client.ServerTimeZoneMinutes(), std::optional<int>(-120));
        QCOMPARE(client.UsingUtf8(), setup.contains("utf8"));
        QCOMPARE(client.UsingMachineListings(), setup.contains("mlsd"));
        // Each of these flags marks a row where FEAT succeeded with lines. In rows where FEAT got
        // 500 or was skipped, FeatureLines must be empty.
        const bool featuresListed = setup.contains("utf8") || setup.contains("clnt") ||
                                    setup.contains("mlsd") || setup.contains("features");
        QCOMPARE(client.FeatureLines().isEmpty(), !featuresListed); // FEAT refused: none
        client.CloseSession();
    } else {
        QVERIFY(!client.Connected());
    }
    QVERIFY(server.Finish());
    QCOMPARE(server.Transcript(), sent);
}

// SendSplit writes each piece separately, so the client must buffer partial lines and join a CR
// with an LF that arrives later. Expect takes the next client command before the following pieces
// are sent.
void TestFtpSession::repliesArriveInPieces() {
    // Replies cut inside lines, CR apart from LF, blank lines between reply lines.
    TFtpScript script;
    script.SendSplit({"22", "0 hel", "lo\r", "\n"})
        .Expect()
        .SendSplit({"331 pass", "word\r\n"})
        .Expect()
        .SendSplit({"230-first\r\n\r\n", "   \r\n230-second\r\n", "230 last\r\n"})
        .Reply("211-Features:\r\n\r\n SIZE\r\n")
        .SendSplit({" UTF8\r", "\n211 End\r\n"})
        .Reply("200 ok\r\n")
        .Reply("200 ok\r\n")
        .Reply("215 UNIX\r\n")
        .Reply("200 ok\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    // The pieces "22", "0 hel", "lo\r", "\n" reassemble into the single line "220 hello", whose
    // text is "hello".
    QCOMPARE(client.GreetingReply().Text(), QStringList{"hello"});
    QCOMPARE(client.LoginReply().Text(), (QStringList{"first", "second", "last"}));
    QCOMPARE(client.FeatureLines(), (QStringList{"SIZE", "UTF8"}));
    client.CloseSession();
    QVERIFY(server.Finish());
    QCOMPARE(server.Transcript(), QByteArray("USER user\r\nPASS secret\r\nFEAT\r\nOPTS UTF8 ON\r\n"
                                             "TYPE A\r\nSYST\r\nTYPE A\r\nQUIT\r\n"));
}

// For SIZE rows, result holds the returned size. For other rows it holds the code of the raised
// error, with 0 meaning no error.
void TestFtpSession::simpleCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<qint64>("result"); // SIZE result, else the raised code (0: none)

    QTest::newRow("CWD 250") << "cwd" << QByteArray("250 ok\r\n")
                             << QByteArray("CWD /etc/enigma2/\r\n") << 0LL;
    QTest::newRow("CWD 200") << "cwd" << QByteArray("200 ok\r\n")
                             << QByteArray("CWD /etc/enigma2/\r\n") << 0LL;
    QTest::newRow("CWD 550") << "cwd" << QByteArray("550 No such directory.\r\n")
                             << QByteArray("CWD /etc/enigma2/\r\n") << 550LL;
    QTest::newRow("MKD 257") << "mkd" << QByteArray("257 \"/tmp/new\" created\r\n")
                             << QByteArray("MKD /tmp/new\r\n") << 0LL;
    QTest::newRow("MKD 550") << "mkd" << QByteArray("550 exists\r\n")
                             << QByteArray("MKD /tmp/new\r\n") << 550LL;
    QTest::newRow("DELE 250") << "dele" << QByteArray("250 deleted\r\n")
                              << QByteArray("DELE /tmp/a b.ts\r\n") << 0LL;
    // DELE accepts only 250, so a 200 is raised as a refusal with code 200, while CWD takes either
    // 250 or 200.
    QTest::newRow("DELE 200 is refused")
        << "dele" << QByteArray("200 hm\r\n") << QByteArray("DELE /tmp/a b.ts\r\n") << 200LL;
    QTest::newRow("NOOP 200") << "noop" << QByteArray("200 NOOP ok.\r\n") << QByteArray("NOOP\r\n")
                              << 0LL;
    // A 421 to NOOP is raised like any other refusal, and it does not end the test before
    // CloseSession.
    QTest::newRow("NOOP 421") << "noop" << QByteArray("421 Timeout.\r\n") << QByteArray("NOOP\r\n")
                              << 421LL;
    QTest::newRow("SIZE 213") << "size" << QByteArray("213 1234\r\n")
                              << QByteArray("SIZE /etc/CCcam.cfg\r\n") << 1234LL;
    // 5368709120 does not fit in 32 bits, so the size must be parsed into a 64-bit value.
    QTest::newRow("SIZE above 4 GiB") << "size" << QByteArray("213 5368709120\r\n")
                                      << QByteArray("SIZE /etc/CCcam.cfg\r\n") << 5368709120LL;
    // A refused SIZE returns -1 rather than raising, and so does a 213 whose text is not a number.
    QTest::newRow("SIZE 550 gives -1") << "size" << QByteArray("550 Could not get file size.\r\n")
                                       << QByteArray("SIZE /etc/CCcam.cfg\r\n") << -1LL;
    QTest::newRow("SIZE 213 not a number")
        << "size" << QByteArray("213 big\r\n") << QByteArray("SIZE /etc/CCcam.cfg\r\n") << -1LL;
}

void TestFtpSession::simpleCommands() {
    QFETCH(QString, command);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, sent);
    QFETCH(qint64, result);
    TFtpScript script;
    // PlainOpen queues the replies of the standard open, and the row's single reply then answers
    // the command. The transcript is the open's bytes, the command, then QUIT.
    PlainOpen(script).Reply(reply);
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    // outcome stays 0 for a command other than SIZE that succeeds. SIZE writes its result, and a
    // raised refusal overwrites outcome with its code.
    qint64 outcome = 0;
    try {
        // Any command string not matched below falls through to SIZE.
        if (command == "cwd")
            client.ChangeDirectory("/etc/enigma2/");
        else if (command == "mkd")
            client.MakeDirectory("/tmp/new");
        else if (command == "dele")
            client.DeleteRemoteFile("/tmp/a b.ts");
        else if (command == "noop")
            client.SendNoop();
        else
            outcome = client.RemoteFileSize("/etc/CCcam.cfg");
    } catch (const EReplyRfcError& error) {
        outcome = error.errorCode();
    }
    QCOMPARE(outcome, result);
    client.CloseSession();
    QVERIFY(server.Finish());
    QCOMPARE(server.Transcript(), kPlainOpenSent + sent + "QUIT\r\n");
}

// A 550 to SIZE in ASCII type makes the client switch to TYPE I, ask again and then switch back
// with TYPE A. The four replies answer exactly those commands in that order, and the type
// afterwards is still ASCII.
void TestFtpSession::sizeRefusedInAsciiTypeIsAskedInImageType() {
    TFtpScript script;
    PlainOpen(script)
        .Reply("550 SIZE not allowed in ASCII mode.\r\n")
        .Reply("200 Type set to: Binary.\r\n")
        .Reply("213 1234\r\n")
        .Reply("200 Type set to: ASCII.\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    QCOMPARE(client.RemoteFileSize("/etc/CCcam.cfg"), 1234);
    QCOMPARE(client.TransferType(), ftASCII);
    client.CloseSession();
    QVERIFY(server.Finish());
    QCOMPARE(server.Transcript(), kPlainOpenSent +
                                      "SIZE /etc/CCcam.cfg\r\nTYPE I\r\nSIZE /etc/CCcam.cfg\r\n"
                                      "TYPE A\r\nQUIT\r\n");
}

void TestFtpSession::refusedReplyCarriesCodeAndText() {
    TFtpScript script;
    PlainOpen(script).Reply("550-Failed to change directory.\r\n550 Really.\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    try {
        client.ChangeDirectory("/nowhere");
        QFAIL("no exception");
    } catch (const EReplyRfcError& error) {
        QCOMPARE(error.errorCode(), 550);
        QCOMPARE(error.message(), QStringLiteral("Failed to change directory.\r\nReally.\r\n"));
    }
    // LastReply still holds the refused reply after the exception.
    QCOMPARE(client.LastReply().NumericCode(), 550);
    QVERIFY(client.Connected()); // a refusal does not end the session
    client.CloseSession();
    QVERIFY(server.Finish());
}

// Only the first switch to binary sends TYPE I. The script has a single reply for it, so a second
// TYPE would find none.
void TestFtpSession::transferTypeSwitch() {
    TFtpScript script;
    PlainOpen(script).Reply("200 Switching to Binary mode.\r\n");
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    client.SetTransferType(ftBinary);
    client.SetTransferType(ftBinary); // the same type again sends nothing
    QCOMPARE(client.TransferType(), ftBinary);
    client.CloseSession();
    QVERIFY(server.Finish());
    QCOMPARE(server.Transcript(), kPlainOpenSent + "TYPE I\r\nQUIT\r\n");

    // Without a connection, SetTransferType only records the type.
    TFtpClient offline; // not connected: only the setting changes
    offline.SetTransferType(ftBinary);
    QCOMPARE(offline.TransferType(), ftBinary);
}

// A fresh client has no session, so commands throw ENotConnected and CloseSession does nothing.
// OpenSession checks for an empty Host before it checks for port 0.
void TestFtpSession::commandsWithoutConnection() {
    TFtpClient client;
    try {
        client.SendNoop();
        QFAIL("no exception");
    } catch (const ENotConnected& error) {
        QCOMPARE(error.message(), QStringLiteral("Not Connected"));
    }
    client.CloseSession(); // nothing to close: no error
    QVERIFY_THROWS_EXCEPTION(EHostRequired, client.OpenSession());
    client.Host = "127.0.0.1";
    client.Port = 0;
    QVERIFY_THROWS_EXCEPTION(EPortRequired, client.OpenSession());
}

void TestFtpSession::closedSessionRaisesGracefully() {
    TFtpScript script;
    // The script answers one NOOP and then closes the control connection.
    PlainOpen(script).Reply("200 ok\r\n").CloseControl();
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    QVERIFY_THROWS_EXCEPTION(EAlreadyConnected, client.OpenSession());
    client.SendNoop();
    // The server has closed: the next command finds out.
    try {
        client.ChangeDirectory("/");
        QFAIL("no exception");
    } catch (const ENetException& error) {
        // Either exception type is accepted for the command that meets the closed connection. The
        // message is shown if the exception is neither.
        QVERIFY2(dynamic_cast<const EConnClosedGracefully*>(&error) ||
                     dynamic_cast<const ESocketError*>(&error),
                 qPrintable(error.message()));
    }
    // CloseSession returns normally after the failure. Later commands report
    // EConnClosedGracefully, unlike a client that never connected, which gets ENotConnected.
    client.CloseSession();
    try {
        client.SendNoop();
        QFAIL("no exception");
    } catch (const EConnClosedGracefully& error) {
        QCOMPARE(error.message(), QStringLiteral("Connection Closed Gracefully."));
    }
    QVERIFY(server.Finish());
}

// The probe server supplies a free port and its 421 greeting ends the knock. Any ENetException
// from that is ignored. The probe is destroyed at the end of the block, so nothing listens on the
// port when the real client connects.
void TestFtpSession::connectionRefused() {
    // A port that was just free: nothing listens there.
    quint16 port = 0;
    {
        TFtpScript script;
        script.Send("421 closing\r\n");
        TScriptedFtpServer probe(script);
        port = probe.Port();
        TFtpClient knock;
        PointAt(knock, probe);
        try {
            knock.OpenSession();
        } catch (const ENetException&) {
        }
    }
    TFtpClient client;
    client.Host = "127.0.0.1";
    client.Port = port;
    try {
        client.OpenSession();
        QFAIL("no exception");
    } catch (const ESocketError& error) {
        // The error code and the message that repeats it are asserted together.
        QCOMPARE(error.errorCode(), 10061);
        QCOMPARE(error.message(), QStringLiteral("Socket Error # 10061\r\nConnection refused."));
    }
    // A failed connect leaves no session at all, so the client reports ENotConnected rather than a
    // closed connection.
    QVERIFY_THROWS_EXCEPTION(ENotConnected, client.SendNoop()); // no handler after a failed connect
}

// An open refused with 530 must not stop a later OpenSession on another server. The second
// transcript must show nothing left over from the first.
void TestFtpSession::reopenAfterFailedOpen() {
    TFtpScript first;
    first.Send("220 hi\r\n").Reply("331 p\r\n").Reply("530 no\r\n");
    TScriptedFtpServer refusing(first);
    TFtpClient client;
    PointAt(client, refusing);
    QVERIFY_THROWS_EXCEPTION(EReplyRfcError, client.OpenSession());
    QVERIFY(refusing.Finish());

    TFtpScript second;
    PlainOpen(second);
    TScriptedFtpServer accepting(second);
    // Only Port is updated, and the rest of the earlier PointAt setup is reused.
    client.Port = accepting.Port();
    client.OpenSession();
    QVERIFY(client.Connected());
    client.CloseSession();
    QVERIFY(accepting.Finish());
    QCOMPARE(accepting.Transcript(), kPlainOpenSent + "QUIT\r\n");
}

// A readTimeout of 0 or -1 waits without limit, so those rows get a late answer. The positive
// limit gets no answer and must throw EReadTimeout.
void TestFtpSession::readTimeout_data() {
    QTest::addColumn<int>("readTimeout");
    QTest::addColumn<bool>("answered"); // the server answers after a pause, else never
    QTest::newRow("200 ms, never answered: times out") << 200 << false;
    QTest::newRow("-1 waits without limit") << -1 << true;
    QTest::newRow("0 waits without limit") << 0 << true;
}

void TestFtpSession::readTimeout() {
    QFETCH(int, readTimeout);
    QFETCH(bool, answered);
    TFtpScript script;
    PlainOpen(script).Expect();
    // The trailing Expect takes the QUIT that CloseSession sends after the late reply.
    if (answered)
        script.SendSplit({"", "200 late but here\r\n"}).Expect(); // then QUIT
    else
        script.WaitClientClose();
    TScriptedFtpServer server(script);
    TFtpClient client;
    PointAt(client, server);
    client.OpenSession();
    // ReadTimeout is set after OpenSession, so the open itself runs with the client's default
    // limit.
    client.ReadTimeout = readTimeout;
    QString outcome;
    try {
        client.SendNoop();
        // value(0) yields an empty string instead of failing if the reply has no lines.
        outcome = client.LastReply().Text().value(0);
    } catch (const EReadTimeout& error) {
        outcome = error.message();
    }
    QCOMPARE(outcome,
             answered ? QStringLiteral("late but here") : QStringLiteral("Read timed out."));
    // The session is closed in both cases. In the unanswered case, that close is what the script's
    // WaitClientClose step waits for.
    client.CloseSession();
    QVERIFY(server.Finish());
}

// The slots run under a core application, with no GUI.
QTEST_GUILESS_MAIN(TestFtpSession)
#include "TestFtpSession.moc"
