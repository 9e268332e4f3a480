// The telnet terminal component on the offscreen platform: status lines, typed keys and key
// sequences going to the host, the selection rectangle, and a real telnetd login whose
// output appears on the screen.

#include "LoopbackPeer.h"
#include "support/PeerServer.h"
#include "terminal/socket/SocketException.h"
#include "terminal/component/TelnetTerminal.h"
#include "terminal/screen/TerminalScreenDump.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

namespace {

// Converts one screen row to a QString by way of RowText on the terminal's screen, so tests can
// compare rows with plain string literals.
QString Row(const TTelnetTerminal& terminal, int row) {
    return QString::fromStdString(RowText(terminal.Screen(), row));
}

// Reads every row from 0 to Rows() - 1; a terminal from MakeTerminal gives exactly 20 entries,
// whether or not a row holds text.
QStringList Rows(const TTelnetTerminal& terminal) {
    QStringList rows;
    for (int r = 0; r < terminal.Rows(); ++r)
        rows << Row(terminal, r);
    return rows;
}

// The rows are joined with '\n', so the text only matches inside one row, or across rows when it
// spells out that newline itself.
bool ScreenShows(const TTelnetTerminal& terminal, const QString& text) {
    return Rows(terminal).join(u'\n').contains(text);
}

// A terminal set up as the main window stores its telnet console.
std::unique_ptr<TTelnetTerminal> MakeTerminal() {
    // Sets the terminal up with 20 rows of 80 columns and 20 rows of scrollback. The tests rely on
    // this grid: cell (79, 19) is the bottom-right cell in the selection rows.
    auto terminal = std::make_unique<TTelnetTerminal>();
    terminal->SetRows(20);
    terminal->SetCols(80);
    terminal->SetBackRows(20);
    terminal->SetLineHeight(15);
    terminal->SetCharWidth(8);
    // The 80 columns of 8 pixels give 640 and the 20 rows of 15 pixels give 300, so CellRect and
    // the mouse positions in the selection tests line up with this geometry. The constant terms
    // are added on top, which makes the height 4 + 300 + 4 + 2 = 310.
    terminal->resize(6 + 80 * 8 + 6 + TCustomTerminalView::ScrollBarWidth + 2, 4 + 20 * 15 + 4 + 2);
    terminal->show();
    return terminal;
}

// Records each session callback with the terminal's Error() read at that moment. Tests can then
// check both the order and the codes, for example "connected 0" and then "closed 0" for a normal
// session.
struct TEvents {
    QStringList log;
    void Attach(TTelnetTerminal& t) {
        // The lambdas capture this, so a TEvents must stay alive for as long as the terminal can
        // still fire these callbacks.
        t.OnSessionConnected = [this](TTelnetTerminal* s) {
            log << QStringLiteral("connected %1").arg(s->Error());
        };
        t.OnSessionClosed = [this](TTelnetTerminal* s) {
            log << QStringLiteral("closed %1").arg(s->Error());
        };
    }
};

// Connects the terminal to a scripted peer and waits for the session.
void Open(TTelnetTerminal& terminal, TEvents& events, TLoopbackPeer& peer) {
    // The port is passed as text, matching the Port property, whose default is the service name
    // "telnet".
    terminal.SetHostName(QStringLiteral("127.0.0.1"));
    terminal.SetPort(peer.PortText());
    terminal.Connect();
    // Waits for a connect with Error 0, then for the peer to hold its side of the socket, so that
    // later peer.Write calls reach this session. A failed QVERIFY here only returns from this
    // helper, but the test is still marked as failed.
    QVERIFY(QTest::qWaitFor([&] { return events.log.contains("connected 0"); }, 5000));
    QVERIFY(peer.WaitAccepted());
}

} // namespace

// QTest runs the private slots in the order they are declared, and each name_data slot supplies
// the rows for the slot of the same name.
class TestTelnetTerminal : public QObject {
    Q_OBJECT
private slots:
    void defaults_data();
    void defaults();
    void propertiesReachTheirOwners();
    void connectWithoutHostDoesNothing();
    void refusedConnection();
    void serverClose();
    void hostDataShownAfterHook();
    void protocolEventSenders();
    void typedKeys_data();
    void typedKeys();
    void functionKeyWithLocalEcho();
    void keysWithoutSessionAreDropped();
    void sendWithoutSessionRaises();
    void selection_data();
    void selection();
    void clickWithoutDragSelectsNothing();
    void pressClearsSelection();
    void serverClosesDuringLoginWait();
    void destroyWhileConnected();
    void realTelnetdLogin();
};

// The published properties and their defaults, read through the property system.
void TestTelnetTerminal::defaults_data() {
    // Each row holds a property name and its expected value as text. Non-string properties are
    // compared through QVariant::toString, so the number 0 reads "0" and the boolean false reads
    // "false".
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    QTest::newRow("IniFilename") << "IniFilename"
                                 << "TERMINAL.INI";
    QTest::newRow("SectionName") << "SectionName"
                                 << "Windows";
    QTest::newRow("KeyName") << "KeyName"
                             << "TelnetTerminal";
    QTest::newRow("Error") << "Error"
                           << "0";
    QTest::newRow("HostName") << "HostName"
                              << "";
    QTest::newRow("Port") << "Port"
                          << "telnet";
    QTest::newRow("Location") << "Location"
                              << "RXMGR";
    QTest::newRow("UpperLock") << "UpperLock"
                               << "false";
    QTest::newRow("LocalEcho") << "LocalEcho"
                               << "false";
}

void TestTelnetTerminal::defaults() {
    QFETCH(QString, property);
    QFETCH(QString, value);
    TTelnetTerminal terminal;
    // An invalid QVariant means the name is not a declared property of the terminal.
    const QVariant read = terminal.property(qPrintable(property));
    QVERIFY2(read.isValid(), "not a published property");
    QCOMPARE(read.toString(), value);
    // The connection is a child of the terminal, so Qt deletes it together with the terminal.
    QCOMPARE(terminal.Connection()->parent(), &terminal);
}

// Location is the connection's; LocalEcho is the component's own, and the view's stays off.
void TestTelnetTerminal::propertiesReachTheirOwners() {
    TTelnetTerminal terminal;
    // setProperty returns true only for a declared property. For an unknown name it would add a
    // dynamic property and return false.
    QVERIFY(terminal.setProperty("Location", QStringLiteral("DEN")));
    QCOMPARE(terminal.Connection()->Location(), QStringLiteral("DEN"));
    QVERIFY(terminal.setProperty("LocalEcho", true));
    QCOMPARE(terminal.LocalEcho(), true);
    // Read through the base view, the view's own echo flag stays false even though the component's
    // LocalEcho was set to true.
    QCOMPARE(static_cast<TTerminalView&>(terminal).LocalEcho(), false);
}

void TestTelnetTerminal::connectWithoutHostDoesNothing() {
    auto terminal = MakeTerminal();
    terminal->Display(QStringLiteral("kept"));
    // With an empty HostName, Connect neither clears the screen nor opens the socket. Row 0 still
    // shows "kept" and the socket stays wsClosed.
    terminal->Connect();
    QCOMPARE(Row(*terminal, 0), QStringLiteral("kept"));
    QCOMPARE(terminal->Connection()->Socket()->State(), wsClosed);
}

void TestTelnetTerminal::refusedConnection() {
    auto terminal = MakeTerminal();
    TEvents events;
    events.Attach(*terminal);
    terminal->Display(QStringLiteral("old text"));
    terminal->SetHostName(QStringLiteral("127.0.0.1"));
    // UnusedPort gives a port with no listener, so the connect is refused rather than left
    // unanswered.
    terminal->SetPort(QString::number(TLoopbackPeer::UnusedPort()));
    terminal->Connect();
    // The screen was cleared and the cursor waits at the start of the second line.
    QCOMPARE(Row(*terminal, 0), QStringLiteral("Connecting to '127.0.0.1'"));
    QCOMPARE(terminal->Screen().Row(), 1);
    QCOMPARE(terminal->Screen().Col(), 0);
    QVERIFY(QTest::qWaitFor([&] { return events.log.size() == 2; }, 5000));
    // OnSessionConnected fires even for a failed connect and carries the nonzero error. The close
    // that follows reports 0, and Error() stays 0 afterwards.
    QCOMPARE(events.log, (QStringList{"connected 10061", "closed 0"}));
    QCOMPARE(Rows(*terminal).mid(0, 5),
             (QStringList{"Connecting to '127.0.0.1'", "Connection failed: Connection refused", "",
                          "*** Server has closed ***", ""}));
    QCOMPARE(terminal->Error(), quint16(0));
}

void TestTelnetTerminal::serverClose() {
    TLoopbackPeer peer;
    auto terminal = MakeTerminal();
    TEvents events;
    events.Attach(*terminal);
    Open(*terminal, events, peer);
    // The CR LF after "bye" leaves row 3 empty, and the close message lands on row 4.
    peer.Write("bye\r\n");
    peer.Close();
    QVERIFY(QTest::qWaitFor([&] { return events.log.contains("closed 0"); }, 5000));
    QCOMPARE(Rows(*terminal).mid(0, 5), (QStringList{"Connecting to '127.0.0.1'", "Connected",
                                                     "bye", "", "*** Server has closed ***"}));
    QCOMPARE(terminal->Connection()->Socket()->State(), wsClosed);
}

// The data hook sees each block first; a length it changes is not used.
void TestTelnetTerminal::hostDataShownAfterHook() {
    TLoopbackPeer peer;
    auto terminal = MakeTerminal();
    TEvents events;
    events.Attach(*terminal);
    QByteArray seen;
    // The hook sets len to 0, yet the screen still shows the text. This proves the terminal
    // ignores a length that the hook changes.
    terminal->OnDataAvailable = [&seen](TTelnetTerminal*, char* buffer, int& len) {
        seen.append(buffer, len);
        len = 0;
    };
    Open(*terminal, events, peer);
    // The trailing "\xff\xff" is a doubled telnet IAC, and the hook sees a single 0xff. So the
    // hook gets the data after telnet unescaping but before the escape sequences are interpreted;
    // on screen they become plain "bold plain".
    peer.Write(QByteArray("\x1b[1mbold\x1b[0m plain\xff\xff"));
    QVERIFY(QTest::qWaitFor([&] { return ScreenShows(*terminal, "bold plain"); }, 5000));
    QCOMPARE(seen, QByteArray("\x1b[1mbold\x1b[0m plain\xff"));
}

// IAC EOR goes to the connection's own event, whose sender is the connection; the location,
// terminal-type and echo events are forwarded with the view as sender.
void TestTelnetTerminal::protocolEventSenders() {
    TLoopbackPeer peer;
    auto terminal = MakeTerminal();
    TEvents events;
    events.Attach(*terminal);
    QStringList seen;
    // Sorts each sender pointer into the view, the connection or anything else, so the expected
    // list states who sent each event.
    const auto note = [&](const char* event, const QObject* sender) {
        const char* who = sender == terminal.get()           ? "view"
                          : sender == terminal->Connection() ? "connection"
                                                             : "other";
        seen << QStringLiteral("%1 from %2").arg(QLatin1String(event), QLatin1String(who));
    };
    // The end-of-record handler takes the connection type, while the other three handlers take the
    // terminal.
    terminal->SetOnEndOfRecord([&](TTelnetConnection* c) { note("eor", c); });
    terminal->OnSendLoc = [&](TTelnetTerminal* t) { note("sendloc", t); };
    terminal->OnTermType = [&](TTelnetTerminal* t) { note("termtype", t); };
    terminal->OnLocalEcho = [&](TTelnetTerminal* t) { note("localecho", t); };
    Open(*terminal, events, peer);
    // IAC EOR, IAC DO SEND-LOCATION, IAC SB TERMINAL-TYPE SEND IAC SE, IAC WILL ECHO, "$"
    peer.Write(QByteArray("\xff\xef\xff\xfd\x17\xff\xfa\x18\x01\xff\xf0\xff\xfb\x01$"));
    // The "$" comes after all the commands in the same write, so once it is on screen all four
    // events have already fired.
    QVERIFY(QTest::qWaitFor([&] { return ScreenShows(*terminal, "$"); }, 5000));
    QCOMPARE(seen, (QStringList{"eor from connection", "sendloc from view", "termtype from view",
                                "localecho from view"}));
}

void TestTelnetTerminal::typedKeys_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("upperLock");
    QTest::addColumn<bool>("cancelX");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("handlerSaw");
    // Each row gives the keys typed, UpperLock, whether the handler cancels 'x', the bytes the
    // peer must receive, and what the key handler was shown.
    QTest::newRow("plain") << "ls -l" << false << false << QByteArray("ls -l") << "ls -l";
    QTest::newRow("upper lock sends upper case, handler sees lower")
        << "ls" << true << false << QByteArray("LS") << "ls";
    QTest::newRow("upper lock leaves digits and signs")
        << "a1-z" << true << false << QByteArray("A1-Z") << "a1-z";
    // Typing "xyx" while cancelling 'x' means the handler still sees all three keys, but only "y"
    // reaches the peer.
    QTest::newRow("handler cancels a key") << "xyx" << false << true << QByteArray("y") << "xyx";
}

void TestTelnetTerminal::typedKeys() {
    QFETCH(QString, typed);
    QFETCH(bool, upperLock);
    QFETCH(bool, cancelX);
    QFETCH(QByteArray, sent);
    QFETCH(QString, handlerSaw);
    TLoopbackPeer peer;
    auto terminal = MakeTerminal();
    TEvents events;
    events.Attach(*terminal);
    terminal->SetUpperLock(upperLock);
    QString saw;
    // The key arrives by reference, and setting it to 0 drops it. The handler sees the key before
    // UpperLock raises its case, which is why the upper-lock rows expect lower case here.
    terminal->OnKeyPress = [&](TCustomTerminalView*, char& key) {
        saw += QChar(key);
        if (cancelX && key == 'x')
            key = 0;
    };
    Open(*terminal, events, peer);
    QTest::keyClicks(terminal.get(), typed);
    // The "!" goes through Send and not the key path, so the handler never sees it. Waiting for
    // sent.size() + 1 bytes proves that every typed key arrived first; "xyx" with cancel, for
    // example, waits for 2 bytes.
    terminal->Send(QStringLiteral("!"));
    QVERIFY(peer.WaitReceived(sent.size() + 1));
    QCOMPARE(peer.Received(), sent + "!");
    QCOMPARE(saw, handlerSaw);
}

// F1 of key table 1 sends ESC O P; with local echo the screen shows "OP" (ESC O is not a
// sequence the interpreter knows).
void TestTelnetTerminal::functionKeyWithLocalEcho() {
    TLoopbackPeer peer;
    auto terminal = MakeTerminal();
    TEvents events;
    events.Attach(*terminal);
    terminal->SetLocalEcho(true);
    Open(*terminal, events, peer);
    QTest::keyClick(terminal.get(), Qt::Key_F1);
    QTest::keyClicks(terminal.get(), "k");
    QVERIFY(peer.WaitReceived(4));
    QCOMPARE(peer.Received(), QByteArray("\x1bOPk"));
    QCOMPARE(Row(*terminal, 2), QStringLiteral("OPk"));
}

void TestTelnetTerminal::keysWithoutSessionAreDropped() {
    auto terminal = MakeTerminal();
    terminal->SetLocalEcho(true);
    // With no session the keys reach no peer, yet local echo still writes them. F2 appears as "OQ"
    // on row 0, since no connect status lines were written.
    QTest::keyClicks(terminal.get(), "ab");
    QTest::keyClick(terminal.get(), Qt::Key_F2);
    QCOMPARE(Row(*terminal, 0), QStringLiteral("abOQ"));
}

void TestTelnetTerminal::sendWithoutSessionRaises() {
    TTelnetTerminal terminal;
    // Unlike typed keys, Send with no session throws an ESocketException instead of dropping the
    // data.
    QVERIFY_THROWS_EXCEPTION(ESocketException, terminal.Send(QStringLiteral("ls\r")));
}

// A drag from one cell to another; the pointer is kept inside the cells while dragging, so a
// drag past the edge ends at the last column or row.
void TestTelnetTerminal::selection_data() {
    // Cells are given as QPoint(column, row); CellRect takes the row first.
    QTest::addColumn<QPoint>("fromCell"); // column, row
    QTest::addColumn<QPoint>("toCell");
    QTest::addColumn<QPoint>("endCell"); // the cell the selection ends in; (-1, -1) = none
    QTest::newRow("drag over several cells") << QPoint(2, 1) << QPoint(10, 3) << QPoint(10, 3);
    QTest::newRow("drag within one row") << QPoint(0, 0) << QPoint(5, 0) << QPoint(5, 0);
    QTest::newRow("drag inside one cell selects it")
        << QPoint(4, 4) << QPoint(4, 4) << QPoint(4, 4);
    // Dragging up and to the left of the start cell leaves no selection, which shows as Top == -1.
    QTest::newRow("drag up and left") << QPoint(10, 5) << QPoint(2, 1) << QPoint(-1, -1);
    QTest::newRow("drag past the right edge") << QPoint(70, 2) << QPoint(120, 3) << QPoint(79, 3);
    QTest::newRow("drag past the bottom right corner")
        << QPoint(70, 15) << QPoint(120, 40) << QPoint(79, 19);
}

void TestTelnetTerminal::selection() {
    QFETCH(QPoint, fromCell);
    QFETCH(QPoint, toCell);
    QFETCH(QPoint, endCell);
    auto terminal = MakeTerminal();
    // Every press, move and release uses a cell's centre pixel, so rounding at cell edges plays no
    // part.
    const auto centre = [&](QPoint cell) {
        return terminal->CellRect(cell.y(), cell.x()).center();
    };
    int downs = 0;
    // Counts mouse-down callbacks; the moves and the release must not add to the single press.
    terminal->OnMouseDown = [&downs](TCustomTerminalView*, Qt::MouseButton, TShiftState, int, int) {
        ++downs;
    };
    QTest::mousePress(terminal.get(), Qt::LeftButton, {}, centre(fromCell));
    // This first move of one pixel stays inside the start cell, because cells are 8 pixels wide.
    QTest::mouseMove(terminal.get(), centre(fromCell) + QPoint(1, 0));
    QTest::mouseMove(terminal.get(), centre(toCell));
    QTest::mouseRelease(terminal.get(), Qt::LeftButton, {}, centre(toCell));
    QCOMPARE(downs, 1);
    const TCustomTerminalView::TSelection s = terminal->SelectionRect();
    if (endCell.x() < 0) {
        QCOMPARE(s.Top, -1);
        return;
    }
    const QRect from = terminal->CellRect(fromCell.y(), fromCell.x());
    const QRect end = terminal->CellRect(endCell.y(), endCell.x());
    // The selection starts at the start cell's top-left corner. Right is the end cell's left edge
    // plus CharWidth (8), and Bottom is the end cell's top plus LineHeight (15) plus 4. For "drag
    // past the right edge", Right is CellRect(3, 79).left() + 8.
    QCOMPARE(s.Left, from.left());
    QCOMPARE(s.Top, from.top());
    QCOMPARE(s.Right, end.left() + terminal->CharWidth());
    QCOMPARE(s.Bottom, end.top() + terminal->LineHeight() + 4);
}

void TestTelnetTerminal::clickWithoutDragSelectsNothing() {
    auto terminal = MakeTerminal();
    const QPoint at = terminal->CellRect(3, 3).center();
    QTest::mousePress(terminal.get(), Qt::LeftButton, {}, at);
    // A press and release on the same pixel, with no move between them, selects nothing.
    QTest::mouseRelease(terminal.get(), Qt::LeftButton, {}, at);
    QCOMPARE(terminal->SelectionRect().Top, -1);
}

void TestTelnetTerminal::pressClearsSelection() {
    auto terminal = MakeTerminal();
    terminal->SetSelectionRect({10, 10, 100, 60});
    // The press alone already clears the selection set above, and the release does not bring it
    // back.
    QTest::mousePress(terminal.get(), Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(terminal->SelectionRect().Top, -1);
    QTest::mouseRelease(terminal.get(), Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(terminal->SelectionRect().Top, -1);
}

// The login waits run the event loop inside OnSessionConnected; a server that talks and hangs
// up meanwhile is shown and reported in order, and the sends after it fail quietly for keys
// but raise for Send.
void TestTelnetTerminal::serverClosesDuringLoginWait() {
    TLoopbackPeer peer;
    auto terminal = MakeTerminal();
    TEvents events;
    events.Attach(*terminal);
    bool sendRaised = false;
    // This replaces the handler that Attach installed, so the lambda logs the connected entry
    // itself. Its qWaitFor runs the event loop, so the close is handled and logged while this
    // callback is still running.
    terminal->OnSessionConnected = [&](TTelnetTerminal* t) {
        events.log << QStringLiteral("connected %1").arg(t->Error());
        QVERIFY(peer.WaitAccepted());
        peer.Write("login: ");
        peer.Close();
        QVERIFY(QTest::qWaitFor([&] { return events.log.contains("closed 0"); }, 5000));
        try {
            t->Send(QStringLiteral("root\r"));
        } catch (const ESocketException&) {
            sendRaised = true;
        }
        // This key goes to a closed socket and is dropped without an exception; the test reaching
        // its checks afterwards shows this.
        QTest::keyClicks(t, "x");
    };
    terminal->SetHostName(QStringLiteral("127.0.0.1"));
    terminal->SetPort(peer.PortText());
    terminal->Connect();
    QVERIFY(QTest::qWaitFor([&] { return events.log.size() >= 2; }, 5000));
    // Lets the events still queued after the callback returns run before the log and the screen
    // are checked.
    QTest::qWait(0);
    QCOMPARE(events.log, (QStringList{"connected 0", "closed 0"}));
    QVERIFY(sendRaised);
    QCOMPARE(Rows(*terminal).mid(0, 5), (QStringList{"Connecting to '127.0.0.1'", "Connected",
                                                     "login:", "*** Server has closed ***", ""}));
    // The "login: " the server wrote stays on row 2, and the close message follows directly on row
    // 3.
    QCOMPARE(terminal->Connection()->Socket()->State(), wsClosed);
}

void TestTelnetTerminal::destroyWhileConnected() {
    TLoopbackPeer peer;
    auto terminal = MakeTerminal();
    TEvents events;
    events.Attach(*terminal);
    Open(*terminal, events, peer);
    // Destroying the terminal while connected closes the socket, so the peer sees the disconnect.
    // No closed event is logged, and only "connected 0" remains.
    terminal.reset();
    QVERIFY(QTest::qWaitFor(
        [&] { return peer.Client()->state() == QAbstractSocket::UnconnectedState; }, 5000));
    QCOMPARE(events.log, QStringList{"connected 0"});
}

// The login sequence as the program runs it from OnSessionConnected: wait, user name and CR,
// wait, password and CR, wait, the command and CR. The waits keep the event loop (and so the
// socket) running but take no user input; the program waits 3000 ms, the test much less.
void TestTelnetTerminal::realTelnetdLogin() {
    TPeerServer telnetd(pkTelnet);
    QVERIFY2(telnetd.IsRunning(), qPrintable(telnetd.ErrorString()));
    auto terminal = MakeTerminal();
    TEvents events;
    events.Attach(*terminal);
    int termTypeAsked = 0;
    int echoNegotiated = 0;
    terminal->OnTermType = [&termTypeAsked](TTelnetTerminal*) { ++termTypeAsked; };
    terminal->OnLocalEcho = [&echoNegotiated](TTelnetTerminal*) { ++echoNegotiated; };
    // Runs a nested event loop for the given time, leaving out user input events, so the socket
    // keeps working while the login waits.
    const auto wait = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    };
    terminal->OnSessionConnected = [&](TTelnetTerminal* t) {
        events.log << QStringLiteral("connected %1").arg(t->Error());
        if (t->Error() != 0)
            return;
        // The first wait gives telnetd time to negotiate and print "login: " before the user name
        // is sent.
        wait(400);
        t->Send(telnetd.User() + u'\r');
        wait(200);
        t->Send(telnetd.Password() + u'\r');
        wait(200);
        t->Send(QStringLiteral("echo hello-vexo\r"));
    };
    // With AutoWrap on, a line longer than 80 columns continues on the next row.
    terminal->Screen().AutoWrap = true;
    terminal->SetHostName(telnetd.Host());
    terminal->SetPort(QString::number(telnetd.Port()));
    terminal->Connect();
    // On a timeout the failure message prints the whole screen, so the reason is visible.
    QVERIFY2(QTest::qWaitFor([&] { return Rows(*terminal).contains("hello-vexo"); }, 20000),
             qPrintable(Rows(*terminal).join(u'\n')));
    const QStringList rows = Rows(*terminal);
    QCOMPARE(rows.mid(0, 3), (QStringList{QStringLiteral("Connecting to '127.0.0.1'"), "Connected",
                                          "login: root"}));
    // The password is never echoed, so row 3 holds only the "Password:" prompt.
    QCOMPARE(rows.at(3), QStringLiteral("Password:"));
    const qsizetype output = rows.indexOf("hello-vexo");
    // The row just above "hello-vexo" is the shell prompt followed by the echoed command.
    QVERIFY(rows.at(output - 1).endsWith("# echo hello-vexo"));
    QCOMPARE(telnetd.LoginLog(), QStringList{"login root ok"});
    // telnetd asks for the terminal type exactly once, while echo can be negotiated more than
    // once, hence the check for at least one.
    QCOMPARE(termTypeAsked, 1);
    QVERIFY(echoNegotiated > 0);

    // The shell's exit ends the session from the server's side.
    terminal->Send(QStringLiteral("exit\r"));
    // After "exit" the shell ends and telnetd closes the connection, which the terminal reports as
    // "closed 0".
    QVERIFY(QTest::qWaitFor([&] { return events.log.contains("closed 0"); }, 15000));
    QVERIFY(ScreenShows(*terminal, "*** Server has closed ***"));
    QCOMPARE(events.log, (QStringList{"connected 0", "closed 0"}));
}

QTEST_MAIN(TestTelnetTerminal)
#include "TestTelnetTerminal.moc"
