// The small parts of the session: data-port replies, progress counting, one-time passwords,
// FEAT reading, text encodings, and line reading off a real socket.

#include "ftp/client/ByteQueue.h"
#include "ftp/client/FtpDataAddress.h"
#include "ftp/client/FtpFeatures.h"
#include "ftp/client/FtpProgress.h"
#include "ftp/client/OneTimePassword.h"
#include "ftp/client/SocketIO.h"
#include "ftp/client/StallWatch.h"
#include "ftp/client/TextEncoding.h"
#include "net/NetExceptions.h"

#include <QBuffer>
#include <QMap>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>
#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A connected socket pair: the far end plays the server.
struct TSocketPair {
    // fds[0] is the near end handed to TSocketIO in each test; fds[1] is the end the test writes
    // to or reads from as the server.
    TSocketPair() { socketpair(AF_UNIX, SOCK_STREAM, 0, fds); }
    // Only fds[1] is closed here; the -1 check lets a test call CloseFar first without closing the
    // descriptor twice.
    ~TSocketPair() {
        if (fds[1] >= 0)
            ::close(fds[1]);
    }
    // QCOMPARE returns from this helper on a short write, so the failure is recorded but the
    // calling test carries on.
    void Send(const QByteArray& bytes) const {
        QCOMPARE(::write(fds[1], bytes.data(), bytes.size()), bytes.size());
    }
    // Closing the far end makes reads on fds[0] see end of stream once buffered data is used up,
    // which is how the ReceiveStream and ReadLn tests reach their end.
    void CloseFar() {
        ::close(fds[1]);
        fds[1] = -1;
    }
    int fds[2] = {-1, -1};
};

// Records the work events as text.
struct TWorkLog {
    // Entries read "begin M N", "work M N" and "end M", with M the work mode as an integer; tests
    // compare this list whole.
    QStringList events;
    // The handlers capture this, so the log must outlive any call on progress that fires them.
    void Attach(TFtpProgress& progress) {
        progress.OnWorkBegin = [this](TFtpClient*, TWorkMode mode, qint64 max) {
            events << QStringLiteral("begin %1 %2").arg(int(mode)).arg(max);
        };
        progress.OnWork = [this](TFtpClient*, TWorkMode mode, qint64 count) {
            events << QStringLiteral("work %1 %2").arg(int(mode)).arg(count);
        };
        progress.OnWorkEnd = [this](TFtpClient*, TWorkMode mode) {
            events << QStringLiteral("end %1").arg(int(mode));
        };
    }
};

} // namespace

// Data-driven QtTest: each slot ending in _data builds a table with addColumn and newRow, and the
// slot of the same name runs once per row, reading values with QFETCH and checking against a
// column with QTEST.
class TestFtpPieces : public QObject {
    Q_OBJECT

private slots:
    void byteQueueKeepsOrder_data();
    void byteQueueKeepsOrder();
    void pasvReply_data();
    void pasvReply();
    void pasvReplyErrors_data();
    void pasvReplyErrors();
    void epsvReply_data();
    void epsvReply();
    void portArgument();
    void progressSequence_data();
    void progressSequence();
    void receiveStreamReportsPieces_data();
    void receiveStreamReportsPieces();
    void sendStreamReportsTotal();
    void stallWatch_data();
    void stallWatch();
    void sendStreamShortSourceRaises();
    void oneTimePassword_data();
    void oneTimePassword();
    void otpChallenge_data();
    void otpChallenge();
    void features_data();
    void features();
    void encodings_data();
    void encodings();
    void readLineOffSocket_data();
    void readLineOffSocket();
    void lineLengthIsCapped();
    void peerCloseIsGraceful();
    void signalDuringReadIsNoError();
};

void TestFtpPieces::byteQueueKeepsOrder_data() {
    // Operations: "+N" appends N counted bytes, "-N" takes N from the front.
    QTest::addColumn<QStringList>("operations");
    QTest::newRow("append and take") << QStringList{"+10", "-4", "+3", "-9"};
    QTest::newRow("growth past the first block") << QStringList{"+40000", "+300000", "-340000"};
    QTest::newRow("compaction with a tail left")
        << QStringList{"+300000", "-299990", "+300000", "-5", "+100000", "-400005"};
    QTest::newRow("take more than held") << QStringList{"+5", "-8", "+2", "-2"};
}

// Because 251 is prime, the byte pattern does not repeat at any power-of-two distance. A block
// copied to the wrong offset during growth or compaction therefore changes the compared bytes.
void TestFtpPieces::byteQueueKeepsOrder() {
    QFETCH(QStringList, operations);
    TByteQueue queue;
    QByteArray model; // what the queue must hold
    int counter = 0;
    for (const QString& operation : operations) {
        const int count = operation.mid(1).toInt();
        if (operation.startsWith('+')) {
            QByteArray bytes(count, Qt::Uninitialized);
            for (char& byte : bytes)
                byte = char(counter++ % 251);
            queue.append(bytes.constData(), bytes.size());
            model += bytes;
        } else {
            // model.left returns only what the model holds, so the "take more than held" row
            // expects take(8) on 5 bytes to give those 5 bytes.
            QCOMPARE(queue.take(count), model.left(count));
            // The remove length is clamped to the model size, so the model drops exactly what the
            // queue is expected to have dropped.
            model.remove(0, std::min<qsizetype>(count, model.size()));
        }
        QCOMPARE(queue.size(), model.size());
        // Comparing data() against the model after every step checks that the held bytes stay
        // contiguous and in order, not only the size.
        QCOMPARE(QByteArray(queue.data(), queue.size()), model);
    }
    // indexOf positions count from the queue's front: with model.size() bytes held, the newlines
    // land at +2 and +5, a search from +3 finds the second, and a search from +6 gives -1.
    queue.append("ab\ncd\n", 6);
    QCOMPARE(queue.indexOf('\n'), model.size() + 2);
    QCOMPARE(queue.indexOf('\n', model.size() + 3), model.size() + 5);
    QCOMPARE(queue.indexOf('\n', model.size() + 6), -1);
}

void TestFtpPieces::pasvReply_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    // The port is the fifth field times 256 plus the sixth: 4*256+1 = 1025.
    QTest::newRow("parentheses") << "Entering Passive Mode (127,0,0,1,4,1)."
                                 << "127.0.0.1" << 1025;
    // Without parentheses the fields are taken after the last space: 195*256+80 = 50000.
    QTest::newRow("no parentheses: after last space") << "Entering Passive Mode 10,0,0,2,195,80"
                                                      << "10.0.0.2" << 50000;
    // 300*256+1 = 76801, and the expected 11265 is that value modulo 65536, the same as taking 300
    // modulo 256 = 44 as the high byte.
    QTest::newRow("port fields wrap at 256") << "PASV (192,168,1,5,300,1)"
                                             << "192.168.1.5" << 11265;
    // Spaces around the port fields are expected to be ignored: 4*256+2 = 1026.
    QTest::newRow("spaces around port fields") << "x (127,0,0,1, 4 , 2 )"
                                               << "127.0.0.1" << 1026;
}

void TestFtpPieces::pasvReply() {
    QFETCH(QString, line);
    const TFtpDataAddress address = ParsePasvReply(line);
    QTEST(address.host, "host");
    QTEST(int(address.port), "port");
}

void TestFtpPieces::pasvReplyErrors_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");
    // The messages are compared exactly, quotes included, so the wording of the ENetException from
    // ParsePasvReply is part of what is tested.
    QTest::newRow("letters in port") << "(127,0,0,1,x,1)"
                                     << "''x'' is not a valid integer value";
    QTest::newRow("missing fields") << "(127,0,0,1)"
                                    << "'''' is not a valid integer value";
    // 0*256+0 gives port 0, which is refused rather than returned.
    QTest::newRow("port zero") << "(127,0,0,1,0,0)"
                               << "Server sent invalid port number (0)";
}

void TestFtpPieces::pasvReplyErrors() {
    QFETCH(QString, line);
    QFETCH(QString, message);
    try {
        ParsePasvReply(line);
        QFAIL("no exception");
    } catch (const ENetException& error) {
        QCOMPARE(error.message(), message);
    }
}

void TestFtpPieces::epsvReply_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("valid");
    // The delimiter is whatever character follows the opening parenthesis; an empty host field
    // comes back as an empty host.
    QTest::newRow("usual") << "Entering Extended Passive Mode (|||6446|)"
                           << "" << 6446 << true;
    QTest::newRow("other delimiter") << "ok (!!127.0.0.1!21000!)"
                                     << "127.0.0.1" << 21000 << true;
    // 70000 is past the 16-bit port range 0..65535, so EFtpInvalidPort is expected, as it is when
    // no port is present at all.
    QTest::newRow("port out of range") << "(|||70000|)"
                                       << "" << 0 << false;
    QTest::newRow("no port") << "Entering Extended Passive Mode"
                             << "" << 0 << false;
}

void TestFtpPieces::epsvReply() {
    QFETCH(QString, line);
    QFETCH(bool, valid);
    if (!valid) {
        QVERIFY_THROWS_EXCEPTION(EFtpInvalidPort, ParseEpsvReply(line));
        return;
    }
    const TFtpDataAddress address = ParseEpsvReply(line);
    QTEST(address.host, "host");
    QTEST(int(address.port), "port");
}

void TestFtpPieces::portArgument() {
    // 50001 = 195*256+81, so the port becomes the last two comma-separated fields after the host
    // with its dots turned to commas.
    QCOMPARE(PortArgument("127.0.0.1", 50001), QStringLiteral("127,0,0,1,195,81"));
}

void TestFtpPieces::progressSequence_data() {
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("events");
    // DoWork takes an increment and the reported value is the running total since BeginWork: 4,
    // then 4+6 = 10.
    QTest::newRow("plain pair") << QStringList{"b0 10", "w0 4", "w0 6", "e0"}
                                << QStringList{"begin 0 10", "work 0 4", "work 0 10", "end 0"};
    // A BeginWork for a mode already begun is not reported and resets neither count nor maximum;
    // only the outer EndWork is reported, so 50+50 from both levels reaches 100.
    QTest::newRow("nested pair is silent")
        << QStringList{"b1 100", "b1 5", "w1 50", "e1", "w1 50", "e1"}
        << QStringList{"begin 1 100", "work 1 50", "work 1 100", "end 1"};
    // DoWork before any BeginWork produces no event, and its 7 is not carried into the later
    // count.
    QTest::newRow("work outside a pair is ignored")
        << QStringList{"w0 7", "b0 0", "w0 1", "e0"}
        << QStringList{"begin 0 0", "work 0 1", "end 0"};
    // Modes 0 and 1 keep separate nesting and totals, so interleaved calls report each mode's own
    // count.
    QTest::newRow("modes count apart")
        << QStringList{"b0 0", "b1 3", "w1 3", "w0 2", "e1", "e0"}
        << QStringList{"begin 0 0", "begin 1 3", "work 1 3", "work 0 2", "end 1", "end 0"};
    QTest::newRow("count restarts at each begin")
        << QStringList{"b0 0", "w0 5", "e0", "b0 0", "w0 1", "e0"}
        << QStringList{"begin 0 0", "work 0 5", "end 0", "begin 0 0", "work 0 1", "end 0"};
}

void TestFtpPieces::progressSequence() {
    QFETCH(QStringList, calls);
    TFtpProgress progress(nullptr);
    TWorkLog log;
    log.Attach(progress);
    for (const QString& call : calls) {
        // Each call is a letter, a one-digit mode, a space and a value, so "w1 50" gives mode 1
        // and 50; for "e0" mid(3) is empty and the value is 0, which EndWork does not take.
        const auto mode = static_cast<TWorkMode>(call.mid(1, 1).toInt());
        const qint64 value = call.mid(3).toLongLong();
        if (call.startsWith('b'))
            progress.BeginWork(mode, value);
        else if (call.startsWith('w'))
            progress.DoWork(mode, value);
        else
            progress.EndWork(mode);
    }
    QTEST(log.events, "events");
}

void TestFtpPieces::receiveStreamReportsPieces_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("toFile"); // a local file (moved inside the kernel where it can be)
    QTest::addColumn<QStringList>("events");
    for (const bool toFile : {false, true}) {
        const char* target = toFile ? ", into a file" : ", into memory";
        // An empty stream still brings a begin and an end with no work event between; the begin's
        // maximum is 0 in every row here.
        QTest::addRow("empty file%s", target) << 0 << toFile << QStringList{"begin 0 0", "end 0"};
        // With 32 KiB reporting steps, 100000 = 3*32768 + 1696 gives reports at 32768, 65536 and
        // 98304, then one for the final total.
        QTest::addRow("100000 bytes%s", target)
            << 100000 << toFile << QStringList{"begin 0 0",    "work 0 32768",  "work 0 65536",
                                               "work 0 98304", "work 0 100000", "end 0"};
        // 65536 is exactly two steps, so the second step's report is already the final total and
        // no extra work event follows.
        QTest::addRow("exactly two pieces%s", target)
            << 65536 << toFile << QStringList{"begin 0 0", "work 0 32768", "work 0 65536", "end 0"};
    }
}

void TestFtpPieces::receiveStreamReportsPieces() {
    QFETCH(int, size);
    TSocketPair pair;
    TSocketIO io(pair.fds[0]);
    TFtpProgress progress(nullptr);
    TWorkLog log;
    log.Attach(progress);
    io.WorkTarget = &progress;
    // A read size of 256 KiB, far above the 32 KiB step, shows that work events follow the byte
    // count rather than the size of each read.
    io.SocketReadSize = 256 * 1024;
    QByteArray payload(size, Qt::Uninitialized);
    // i*7 truncated to a char changes from byte to byte, so a lost, doubled or reordered stretch
    // fails the payload comparison.
    for (int i = 0; i < size; ++i)
        payload[i] = char(i * 7);
    // Sent in odd-sized pieces so the reads never line up with the 32 KiB pieces.
    for (int at = 0; at < size; at += 10007)
        pair.Send(payload.mid(at, 10007));
    // Closing the far end after all data is written is what ends ReceiveStream.
    pair.CloseFar();
    QFETCH(bool, toFile);
    if (!toFile) {
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        io.ReceiveStream(sink);
        QCOMPARE(sink.data(), payload);
        QTEST(log.events, "events");
        return;
    }
    // The file holds a few bytes already: the stream goes after them, and the file's position
    // is after the stream, so what is written next follows it.
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("head");
    io.ReceiveStream(file);
    QCOMPARE(file.pos(), 4 + size);
    file.write("tail");
    file.close();
    // Reopening a QTemporaryFile opens the same file again, so readAll sees everything written
    // before the close.
    QVERIFY(file.open());
    QCOMPARE(file.readAll(), "head" + payload + "tail");
    QTEST(log.events, "events");
}

void TestFtpPieces::sendStreamReportsTotal() {
    TSocketPair pair;
    TSocketIO io(pair.fds[0]);
    TFtpProgress progress(nullptr);
    TWorkLog log;
    log.Attach(progress);
    io.WorkTarget = &progress;
    QByteArray payload(100000, 'x');
    QBuffer source(&payload);
    source.open(QIODevice::ReadOnly);
    // The far end must drain while we send: a socketpair buffer is smaller than the payload.
    QByteArray received;
    // Besides stopping once every byte has arrived, the loop also stops on end of stream or a read
    // error.
    std::thread reader([&] {
        char chunk[65536];
        while (received.size() < payload.size()) {
            const auto got = ::read(pair.fds[1], chunk, sizeof chunk);
            if (got <= 0)
                break;
            received.append(chunk, got);
        }
    });
    // SendStream is given the total up front, which becomes the maximum in the begin event checked
    // below.
    io.SendStream(source, payload.size());
    reader.join();
    QCOMPARE(received, payload);
    QCOMPARE(log.events.first(), QStringLiteral("begin 1 100000"));
    // The events in the middle are not checked; the work event just before the end must carry the
    // full 100000.
    QCOMPARE(log.events.at(log.events.size() - 2), QStringLiteral("work 1 100000"));
    QCOMPARE(log.events.last(), QStringLiteral("end 1"));
}

void TestFtpPieces::stallWatch_data() {
    // The limit; the bytes moved as "at-ms:bytes" (repeated every `every` ms up to the time
    // asked when given as "from-ms:bytes/every"); when the watch is asked; its answer.
    QTest::addColumn<int>("limitMs");
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<int>("askedAtMs");
    QTest::addColumn<bool>("stalled");
    // With nothing moved the watch stalls once the limit is reached: at 2999 ms it is still fine,
    // at 3000 ms it is not.
    QTest::newRow("nothing moved, just before the limit") << 3000 << QStringList{} << 2999 << false;
    QTest::newRow("nothing moved, at the limit") << 3000 << QStringList{} << 3000 << true;
    // 20000 bytes every 100 ms is 200000 bytes a second, far above the minimum.
    QTest::newRow("a steady stream") << 3000 << QStringList{"0:20000/100"} << 10000 << false;
    // Ten million bytes at the start, then 500 bytes every 500 ms: at 3000 ms the burst is
    // expected to keep the watch quiet, while by 10000 ms the trickle of 1000 bytes a second
    // stalls it.
    QTest::newRow("a fast start, then drops: too early to tell")
        << 3000 << QStringList{"0:10000000", "100:500/500"} << 3000 << false;
    QTest::newRow("a fast start, then drops")
        << 3000 << QStringList{"0:10000000", "100:500/500"} << 10000 << true;
    // 4096 bytes every 3000 ms is about 1365 bytes a second, below the 4096 bytes a second that
    // the MinBytes check below shows.
    QTest::newRow("drops of 4 KiB every 3 s: below 4 KiB a second")
        << 3000 << QStringList{"0:4096/3000"} << 20000 << true;
    // 1100 bytes every 250 ms is 4400 bytes a second, just above 4096.
    QTest::newRow("a little over 4 KiB a second")
        << 3000 << QStringList{"0:1100/250"} << 20000 << false;
    // A 100 ms limit sees 100 bytes every 50 ms, about 200 bytes per window, below the 1024-byte
    // floor that MinBytes(100) returns.
    QTest::newRow("a short limit still wants 1 KiB")
        << 100 << QStringList{"0:100/50"} << 1000 << true;
    // A limit of 0 turns the watch off, so no amount of silence stalls it.
    QTest::newRow("no limit") << 0 << QStringList{} << 100000 << false;
}

// The watch on a clock of the test's own: what the stall rule says for a pattern of moves.
void TestFtpPieces::stallWatch() {
    QFETCH(int, limitMs);
    QFETCH(QStringList, moves);
    QFETCH(int, askedAtMs);
    qint64 now = 0;
    // The watch reads the time through this lambda, so setting now is the only way time passes in
    // this test.
    TStallWatch watch(limitMs, [&now] { return now; });
    QMap<qint64, qint64> timeline; // ms -> bytes
    for (const QString& move : moves) {
        const qint64 at = move.section(':', 0, 0).toLongLong();
        const QString rest = move.section(':', 1);
        const qint64 bytes = rest.section('/', 0, 0).toLongLong();
        const qint64 every = rest.contains('/') ? rest.section('/', 1).toLongLong() : 0;
        // Without a period the loop adds one entry at `at` and stops, because the second pass
        // fails both t == at and every > 0; with a period the entries repeat up to and including
        // askedAtMs.
        for (qint64 t = at; t <= askedAtMs && (t == at || every > 0); t += every ? every : 1)
            timeline[t] += bytes;
    }
    // A transfer asks the watch after every move and at the end of every wait slice.
    const qint64 slice = std::max(watch.WaitSliceMs(), 1);
    for (qint64 t = 0; t < askedAtMs; t += slice)
        timeline.insert(t, timeline.value(t));
    bool stalledBefore = false;
    // Entries at or past askedAtMs are not replayed, so a move scheduled exactly at the asking
    // time does not count.
    for (auto it = timeline.cbegin(); it != timeline.cend() && it.key() < askedAtMs; ++it) {
        now = it.key();
        if (it.value() > 0)
            watch.Moved(it.value());
        // A stall seen at any earlier check counts, since a transfer would have given up at that
        // point.
        stalledBefore = stalledBefore || watch.Stalled();
    }
    now = askedAtMs;
    QFETCH(bool, stalled);
    QCOMPARE(watch.Stalled() || stalledBefore, stalled);
    // 60000 ms needs 245760 = 60*4096 bytes, 4 KiB a second; 100 ms would need about 410 bytes at
    // that rate but is raised to 1024.
    QCOMPARE(TStallWatch::MinBytes(60000), 245760);
    QCOMPARE(TStallWatch::MinBytes(100), 1024);
}

void TestFtpPieces::sendStreamShortSourceRaises() {
    TSocketPair pair;
    TSocketIO io(pair.fds[0]);
    TFtpProgress progress(nullptr);
    TWorkLog log;
    log.Attach(progress);
    io.WorkTarget = &progress;
    QByteArray payload("abc");
    QBuffer source(&payload);
    source.open(QIODevice::ReadOnly);
    // The source holds 3 bytes while 10 are promised, so SendStream runs out of input and raises
    // ENoDataToRead.
    QVERIFY_THROWS_EXCEPTION(ENoDataToRead, io.SendStream(source, 10));
    QCOMPARE(log.events.last(), QStringLiteral("end 1")); // the end fires on errors too
}

void TestFtpPieces::oneTimePassword_data() {
    // The test vectors of RFC 2289, appendix C.
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QString>("passPhrase");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("hex");
    QTest::newRow("md4 0") << "md4"
                           << "This is a test."
                           << "TeSt" << 0 << "D1854218EBBB0B51";
    QTest::newRow("md4 1") << "md4"
                           << "This is a test."
                           << "TeSt" << 1 << "63473EF01CD0B444";
    QTest::newRow("md4 99") << "md4"
                            << "This is a test."
                            << "TeSt" << 99 << "C5E612776E6C237A";
    QTest::newRow("md5 0") << "md5"
                           << "This is a test."
                           << "TeSt" << 0 << "9E876134D90499DD";
    QTest::newRow("md5 1") << "md5"
                           << "This is a test."
                           << "TeSt" << 1 << "7965E05436F5029F";
    QTest::newRow("md5 99") << "md5"
                            << "This is a test."
                            << "TeSt" << 99 << "50FE1962C4965880";
    QTest::newRow("md5 alpha1") << "md5"
                                << "AbCdEfGhIjK"
                                << "alpha1" << 0 << "87066DD9644BF206";
    QTest::newRow("sha1 0") << "sha1"
                            << "This is a test."
                            << "TeSt" << 0 << "BB9E6AE1979D8FF4";
    QTest::newRow("sha1 1") << "sha1"
                            << "This is a test."
                            << "TeSt" << 1 << "63D936639734385B";
    QTest::newRow("sha1 99") << "sha1"
                             << "This is a test."
                             << "TeSt" << 99 << "87FEC7768B73CCF9";
}

void TestFtpPieces::oneTimePassword() {
    QFETCH(QString, algorithm);
    QFETCH(QString, passPhrase);
    QFETCH(QString, seed);
    QFETCH(int, count);
    // OtpResponse takes algorithm, sequence count and seed as one challenge, and its answer is
    // compared as 16 upper-case hex digits.
    QTEST(OtpResponse({algorithm, count, seed}, passPhrase), "hex");
}

void TestFtpPieces::otpChallenge_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<int>("sequence");
    QTest::addColumn<QString>("seed");
    // The challenge can sit inside other text, and the words after the seed are ignored.
    QTest::newRow("md5") << "Response to otp-md5 499 ke1234 ext required" << true << "md5" << 499
                         << "ke1234";
    // The prefix and hash name match in any case and come back lower-case, but the seed keeps its
    // case.
    QTest::newRow("sha1, upper case") << "OTP-SHA1 12 Seed9" << true << "sha1" << 12 << "Seed9";
    QTest::newRow("plain password") << "Password required for root." << false << "" << 0 << "";
    // The sha256 hash here and the sequence 999999999 in the next row both give no challenge
    // rather than an error.
    QTest::newRow("unknown hash") << "otp-sha256 5 seed" << false << "" << 0 << "";
    QTest::newRow("absurd sequence") << "otp-md5 999999999 seed" << false << "" << 0 << "";
}

void TestFtpPieces::otpChallenge() {
    QFETCH(QString, text);
    QFETCH(bool, found);
    const auto challenge = FindOtpChallenge(text);
    QCOMPARE(challenge.has_value(), found);
    if (!found)
        return;
    QTEST(challenge->algorithm, "algorithm");
    QTEST(challenge->sequence, "sequence");
    QTEST(challenge->seed, "seed");
}

void TestFtpPieces::features_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("announced");
    // These are FEAT body lines: most start with a space, the last does not, and the LANG list
    // holds padding and an empty entry.
    const QStringList feat{
        " SIZE", " mlst type*;size*;modify*;", " UTF8", " LANG EN*;de ; ;fr", " SITE CHMOD;ZONE",
        "EPSV"};
    QTest::newRow("plain") << feat << "SIZE" << true;
    // Names match the first word of a line regardless of case, so "mlst" matches MLST; the
    // arguments after that word are not names.
    QTest::newRow("any case, with arguments") << feat << "MLST" << true;
    QTest::newRow("first word only") << feat << "type" << false;
    QTest::newRow("prefix is not a name") << feat << "UTF" << false;
    QTest::newRow("not indented") << feat << "EPSV" << true;
    QTest::newRow("absent") << feat << "EPRT" << false;
}

void TestFtpPieces::features() {
    QFETCH(QStringList, lines);
    QFETCH(QString, name);
    QTEST(IsFeatureAnnounced(lines, name), "announced");
    // The LANG entries are split on ';', trimmed and emptied of blanks, giving EN*, de and fr with
    // the * kept.
    QCOMPARE(AnnouncedLanguages(lines), (QStringList{"EN*", "de", "fr"}));
    // SITE ZONE counts when ZONE is among the ';'-separated SITE arguments; CHMOD;UMASK holds no
    // ZONE.
    QVERIFY(IsSiteZoneAnnounced(lines));
    QVERIFY(!IsSiteZoneAnnounced({" SITE CHMOD;UMASK"}));
}

void TestFtpPieces::encodings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("decoded");
    const QString umlaut = QString::fromUtf8("Börse vor acht.ts");
    // 8-bit writes each character as its Latin-1 byte, one byte for the umlaut, and reads it back
    // unchanged.
    QTest::newRow("8-bit keeps Latin-1 bytes")
        << umlaut << int(TTextEncoding::teEightBit) << QByteArray("B\xf6rse vor acht.ts") << umlaut;
    // UTF-8 writes the umlaut as two bytes and decodes back to the same text.
    QTest::newRow("UTF-8") << umlaut << int(TTextEncoding::teUtf8)
                           << QByteArray("B\xc3\xb6rse vor acht.ts") << umlaut;
    // 7-bit writes '?' for the character it cannot hold, so decoding gives the replaced text, not
    // the original.
    QTest::newRow("7-bit replaces")
        << umlaut << int(TTextEncoding::teAscii7) << QByteArray("B?rse vor acht.ts")
        << QStringLiteral("B?rse vor acht.ts");
}

void TestFtpPieces::encodings() {
    QFETCH(QString, text);
    QFETCH(int, encoding);
    QFETCH(QByteArray, bytes);
    const auto form = static_cast<TTextEncoding>(encoding);
    QCOMPARE(EncodeText(text, form), bytes);
    QTEST(DecodeText(bytes, form), "decoded");
}

void TestFtpPieces::readLineOffSocket_data() {
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << QList<QByteArray>{"220 a\r\n230 b\r\n"}
                           << QStringList{"220 a", "230 b"};
    QTest::newRow("LF alone") << QList<QByteArray>{"220 a\n"} << QStringList{"220 a"};
    QTest::newRow("split inside a line")
        << QList<QByteArray>{"22", "0 a", "\r", "\n"} << QStringList{"220 a"};
    // Only the CR right before the LF is removed, so a second CR stays in the line.
    QTest::newRow("only one CR dropped") << QList<QByteArray>{"x\r\r\n"} << QStringList{"x\r"};
    // An empty line is returned as an empty string, not skipped.
    QTest::newRow("empty line") << QList<QByteArray>{"\r\n200 ok\r\n"} << QStringList{"", "200 ok"};
}

void TestFtpPieces::readLineOffSocket() {
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QStringList, lines);
    TSocketPair pair;
    TSocketIO io(pair.fds[0]);
    // The timeout keeps a lost piece from hanging the test; each piece is sent within 20 ms of the
    // last.
    io.ReadTimeout = 5000;
    // Each piece is written only after the reader has asked for more, so it is a separate read.
    std::thread writer([&] {
        for (const QByteArray& piece : pieces) {
            pair.Send(piece);
            QThread::msleep(20);
        }
    });
    QStringList read;
    // ReadLn is called exactly once per expected line, so an extra or missing line shows up as a
    // mismatch or a timeout.
    for (qsizetype i = 0; i < lines.size(); ++i)
        read << io.ReadLn();
    writer.join();
    QCOMPARE(read, lines);
}

void TestFtpPieces::lineLengthIsCapped() {
    TSocketPair pair;
    TSocketIO io(pair.fds[0]);
    // The cap counts the text without its CR LF, so 100 'a' followed by CR LF still passes.
    io.MaxLineLength = 100;
    pair.Send(QByteArray(100, 'a') + "\r\n");
    QCOMPARE(io.ReadLn().size(), 100);
    // 1000 bytes with no line end exceed the cap of 100; the bytes are sent from a thread while
    // ReadLn waits for input.
    std::thread writer([&] { pair.Send(QByteArray(1000, 'b')); });
    QVERIFY_THROWS_EXCEPTION(EMaxLineLengthExceeded, io.ReadLn());
    writer.join();
    QVERIFY(!io.IsOpen()); // the stream can no longer be split into replies
}

void TestFtpPieces::peerCloseIsGraceful() {
    TSocketPair pair;
    TSocketIO io(pair.fds[0]);
    pair.Send("221 bye\r\npartial");
    pair.CloseFar();
    // Connected stays true while input is buffered, even though the far end has closed.
    QVERIFY(io.Connected()); // unread input remains
    QCOMPARE(io.ReadLn(), QStringLiteral("221 bye"));
    // The unterminated "partial" is not returned as a line; the closed peer raises
    // EConnClosedGracefully instead.
    QVERIFY_THROWS_EXCEPTION(EConnClosedGracefully, io.ReadLn());
    QVERIFY(io.Connected()); // "partial" is still unread
}

void TestFtpPieces::signalDuringReadIsNoError() {
    // A signal handled while a read waits (installed without SA_RESTART, so the waiting call
    // returns "interrupted") must not break the connection: the read goes on.
    struct sigaction action {};
    // The handler does nothing; sa_flags is zero from the value-initialised struct, so SA_RESTART
    // is off.
    action.sa_handler = [](int) {};
    struct sigaction previous {};
    // The previous action is saved so it can be put back below for later tests.
    QCOMPARE(sigaction(SIGUSR1, &action, &previous), 0);
    TSocketPair pair;
    TSocketIO io(pair.fds[0]);
    io.ReadTimeout = 0; // a plain blocking read
    // pthread_kill targets this thread, the one blocked in ReadLn, so the signal lands on that
    // read.
    const pthread_t reader = pthread_self();
    std::thread writer([&] {
        for (int i = 0; i < 5; ++i) {
            QThread::msleep(20);
            pthread_kill(reader, SIGUSR1);
        }
        // MSG_NOSIGNAL: a reader that gave up has closed its end.
        const QByteArray line = "200 still here\r\n";
        ::send(pair.fds[1], line.constData(), size_t(line.size()), MSG_NOSIGNAL);
    });
    QString line;
    // Catching turns a failed read into a mismatched line in the comparison below instead of an
    // unhandled exception.
    try {
        line = io.ReadLn();
    } catch (const ENetException& error) {
        line = error.message();
    }
    writer.join();
    // The handler is restored only after the writer has sent all signals; a SIGUSR1 arriving under
    // the default action would end the process.
    sigaction(SIGUSR1, &previous, nullptr);
    QCOMPARE(line, QStringLiteral("200 still here"));
    // After the interrupted waits the connection must still be open.
    QVERIFY(io.IsOpen());
}

QTEST_GUILESS_MAIN(TestFtpPieces)
#include "TestFtpPieces.moc"
