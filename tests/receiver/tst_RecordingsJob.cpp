// The recordings job without a window, against pyftpdlib and vsftpd (the latter as receivers
// run it, announcing no UTF8) serving a fake receiver tree: the sets listed with their titles,
// sizes and dates; sets downloaded, uploaded and deleted byte-exact; a cancelled download and
// upload continued later (REST, APPE); the replace question; hostile names; a server that
// stops in the middle, or sends less than it announced, and names with umlauts.

#include "RecordingJobHost.h"
#include "ftp/client/FtpClient.h"
#include "receiver/FtpFileAccess.h"
#include "receiver/Receiver.h"
#include "receiver/jobs/RecordingsJob.h"
#include "support/FtpServerRows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(TEachAnswer)

namespace {

const QString kMovie = QStringLiteral("/media/hdd/movie");
const QString kBoerse = QString::fromUtf8("Börse vor acht.ts");
const QString kTagesschau = QStringLiteral("20231213 2015 - Das Erste HD - Tagesschau.ts");
const QString kKoeln = QString::fromUtf8("20231215 2015 - ORF2 - Schöne Grüße aus Köln.ts");
constexpr qint64 kFirstPiece = 32 * 1024;

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Bytes that differ from one offset to the next, so a part in the wrong place shows.
QByteArray Pattern(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7919 + i / 4096) & 0xff);
    return bytes;
}

// A recording's files as the test tree makes them, in the order they are written.
QStringList SetMembers(const QString& recording) {
    const QString base = recording.chopped(3);
    return {base + ".eit", recording + ".ap", recording + ".meta", recording};
}

TRecordingSet SetOf(const QString& recording) {
    QStringList members = SetMembers(recording);
    members.move(members.size() - 1, 0);
    std::sort(members.begin() + 1, members.end());
    return {recording, members};
}

// The peer, the two sessions the window lends a job (listings in ASCII type, transfers in
// binary), the job over them and a local folder.
class TJobRig {
public:
    explicit TJobRig(TPeerKind kind, const TPeerOptions& options = {})
        : peer(kind, AsReceivers(kind, options)) {
        if (!peer.IsRunning())
            return;
        const TReceiver receiver{peer.Host(), peer.User(), peer.Password(), peer.Port()};
        listingSession = OpenFtpSession(receiver);
        transferSession = OpenFtpSession(receiver);
        transferSession->SetTransferType(ftBinary);
        listing = std::make_unique<TFtpFileAccess>(*listingSession);
        transfers = std::make_unique<TFtpFileAccess>(*transferSession);
        job = std::make_unique<TRecordingsJob>(*listing, *transfers, host);
    }

    // vsftpd as receivers run it, without UTF8 in FEAT.
    static TPeerOptions AsReceivers(TPeerKind kind, TPeerOptions options) {
        options.AnnounceUtf8 = kind != pkVsftpd;
        return options;
    }

    QString Remote(const QString& name) const { return peer.Root() + kMovie + "/" + name; }
    QString Local(const QString& name) const { return local.filePath(name); }
    QString Prefix() const { return LocalFolderPrefix(local.path()); }
    QStringList Commands(const QString& verb) const {
        QStringList found;
        for (const QString& command : peer.FtpCommands()) {
            if (command.startsWith(verb + " "))
                found << command.mid(verb.size() + 1).section('/', -1);
        }
        return found;
    }
    bool Download(const QStringList& recordings) {
        QList<TRecordingSet> sets;
        for (const QString& name : recordings)
            sets << SetOf(name);
        return job->Download(sets, kMovie, local.path());
    }
    bool DownloadFile(const QString& name) {
        return job->Download({{name, {name}}}, kMovie, local.path());
    }
    bool UploadFile(const QString& name) {
        return job->Upload({{name, {name}}}, local.path(), kMovie);
    }
    // The names as the server's command log shows them: vsftpd writes "?" for each byte
    // beyond ASCII.
    QStringList Logged(const QStringList& names) const {
        if (peer.Kind() != pkVsftpd)
            return names;
        QStringList logged;
        for (const QString& name : names) {
            QByteArray bytes = name.toUtf8();
            std::replace_if(
                bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; }, '?');
            logged << QString::fromLatin1(bytes);
        }
        return logged;
    }
    QStringList LocalFiles() const {
        return QDir(local.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    TPeerServer peer;
    std::unique_ptr<TFtpClient> listingSession;
    std::unique_ptr<TFtpClient> transferSession;
    std::unique_ptr<TFtpFileAccess> listing;
    std::unique_ptr<TFtpFileAccess> transfers;
    TRecordingJobHost host;
    std::unique_ptr<TRecordingsJob> job;
    QTemporaryDir local;
};

// The user cancels once a file's first piece has moved.
std::function<void(const TJobProgress&)> CancelAfterFirstPiece(TRecordingJobHost& host) {
    return [&host](const TJobProgress& progress) {
        if (progress.done - progress.offset >= kFirstPiece)
            host.cancelled = true;
    };
}

} // namespace

class TestRecordingsJob : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { m_rig.reset(); }

    // Each recording one row with its title, the sum of its files and the recording's date;
    // folders are left out; the .meta files are fetched once, also over a second listing.
    void listsSetsWithTitlesSizesDates_data() { AddFtpServerRows(); }
    void listsSetsWithTitlesSizesDates() {
        Start();
        const QDateTime recorded(QDate(2023, 12, 13), QTime(12, 0), Qt::UTC);
        QFile recording(m_rig->Remote(kBoerse));
        QVERIFY(recording.open(QIODevice::ReadWrite) &&
                recording.setFileTime(recorded, QFileDevice::FileModificationTime));
        recording.close();

        const QList<TRecordingRow> rows = m_rig->job->List(kMovie);
        QStringList names;
        for (const TRecordingRow& row : rows)
            names << row.set.name;
        QCOMPARE(names, (QStringList{kTagesschau, kBoerse, "empty.ts", "latest.ts", "news.ts",
                                     QString::fromUtf8("Ö3 Märchen.ts")}));
        const TRecordingRow& boerse = rows.at(1);
        QCOMPARE(boerse.set.members, SetOf(kBoerse).members);
        QCOMPARE(boerse.title, QString::fromUtf8("Börse vor acht"));
        qint64 bytes = 0;
        for (const QString& name : SetMembers(kBoerse))
            bytes += QFileInfo(m_rig->Remote(name)).size();
        QCOMPARE(boerse.bytes, bytes);
        QCOMPARE(boerse.modified.toUTC().date(), recorded.date());
        QCOMPARE(rows.at(0).title, QStringLiteral("Tagesschau"));
        QCOMPARE(rows.at(2).title, QString()); // empty.ts has no .meta file
        QCOMPARE(rows.at(2).bytes, qint64(0));

        const QStringList fetched = m_rig->Commands("RETR");
        QCOMPARE(fetched.size(), 4);
        QVERIFY(fetched.contains(m_rig->Logged({kBoerse + ".meta"}).first()));
        m_rig->job->List(kMovie);
        QCOMPARE(m_rig->Commands("RETR"), fetched);
    }

    // The USB stick's recording, with umlauts in its name and title, on vsftpd without UTF8
    // announced: listed and downloaded under its name.
    void umlautsListedAndDownloaded_data() { AddFtpServerRows(); }
    void umlautsListedAndDownloaded() {
        Start();
        const QString usb = QStringLiteral("/media/usb/movie");
        const QList<TRecordingRow> rows = m_rig->job->List(usb);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().set.name, kKoeln);
        QCOMPARE(rows.first().title, QString::fromUtf8("Schöne Grüße aus Köln"));
        QVERIFY(m_rig->job->Download({rows.first().set}, usb, m_rig->local.path()));
        for (const QString& name : SetMembers(kKoeln))
            QCOMPARE(ReadBytes(m_rig->Local(name)),
                     ReadBytes(m_rig->peer.Root() + usb + "/" + name));
    }

    // A set comes down byte-exact, the side files first and the recording last, each under
    // its name only once whole; the progress of each file begins at 0 and ends with a report
    // of no file.
    void downloadsASetByteExact_data() { AddFtpServerRows(); }
    void downloadsASetByteExact() {
        Start();
        QVERIFY(m_rig->Download({kBoerse}));
        QStringList expected;
        for (const QString& name : SetMembers(kBoerse)) {
            QCOMPARE(ReadBytes(m_rig->Local(name)), ReadBytes(m_rig->Remote(name)));
            expected << m_rig->Prefix() + name + " download complete";
        }
        QCOMPARE(m_rig->host.log, expected);
        QCOMPARE(m_rig->Commands("RETR"), m_rig->Logged(SetMembers(kBoerse)));
        QStringList written = SetMembers(kBoerse);
        written.sort();
        QCOMPARE(m_rig->LocalFiles(), written);
        QVERIFY(m_rig->host.statuses.contains("Please Wait Downloading " + kBoerse + " to " +
                                              m_rig->Prefix()));
        QCOMPARE(m_rig->host.statuses.last(), QString());

        const QList<TJobProgress>& reports = m_rig->host.progress;
        QCOMPARE(reports.first().file, SetMembers(kBoerse).first());
        QCOMPARE(reports.first().done, qint64(0));
        QCOMPARE(reports.last().file, QString());
        const TJobProgress lastOfRecording = reports.at(reports.size() - 2);
        QCOMPARE(lastOfRecording.file, kBoerse);
        QCOMPARE(lastOfRecording.done, QFileInfo(m_rig->Remote(kBoerse)).size());
        QCOMPARE(lastOfRecording.total, lastOfRecording.done);
    }

    // Cancel ends the download: no file under the final name, the bytes that came are kept as
    // "NAME.part"; the next download continues from the part (REST) after asking, byte-exact.
    void cancelledDownloadContinues_data() { AddFtpServerRows(); }
    void cancelledDownloadContinues() {
        Start();
        const QByteArray payload = Pattern(24 << 20);
        WriteBytes(m_rig->Remote("big.ts"), payload);
        m_rig->host.onProgress = CancelAfterFirstPiece(m_rig->host);
        QVERIFY(!m_rig->DownloadFile("big.ts"));

        QVERIFY(!QFile::exists(m_rig->Local("big.ts")));
        const QByteArray part = ReadBytes(m_rig->Local("big.ts.part"));
        QVERIFY(part.size() > 0 && part.size() < payload.size());
        QCOMPARE(part, payload.left(part.size()));
        QCOMPARE(m_rig->host.log,
                 QStringList{m_rig->Prefix() + QString("big.ts download cancelled: %1 bytes kept "
                                                       "in big.ts.part to continue later")
                                                   .arg(part.size())});
        QCOMPARE(m_rig->host.progress.last().file, QString());

        m_rig->host.onProgress = {};
        m_rig->host.cancelled = false;
        m_rig->host.yesNoAnswers.enqueue(true);
        QVERIFY(m_rig->DownloadFile("big.ts"));
        QCOMPARE(m_rig->host.questions,
                 QStringList{"big.ts was partly downloaded. Continue where it stopped?"});
        QCOMPARE(ReadBytes(m_rig->Local("big.ts")), payload);
        QVERIFY(!QFile::exists(m_rig->Local("big.ts.part")));
        QVERIFY(m_rig->peer.FtpCommands().contains(QString("REST %1").arg(part.size())));
        QCOMPARE(m_rig->host.log.last(), m_rig->Prefix() + "big.ts download complete");
    }

    // Cancel ends the upload; the part on the receiver stays, as both servers can continue it,
    // and the next upload appends the rest (APPE) after asking; the upload is checked against
    // the size the receiver gives.
    void cancelledUploadContinues_data() { AddFtpServerRows(); }
    void cancelledUploadContinues() {
        Start();
        const QByteArray payload = Pattern(24 << 20);
        WriteBytes(m_rig->Local("up.ts"), payload);
        m_rig->host.onProgress = CancelAfterFirstPiece(m_rig->host);
        QVERIFY(!m_rig->UploadFile("up.ts"));
        QCOMPARE(m_rig->host.log,
                 QStringList{kMovie + "/up.ts upload cancelled: the part on the receiver can be "
                                      "continued later"});
        const QByteArray part = ReadBytes(m_rig->Remote("up.ts"));
        QVERIFY(part.size() < payload.size());
        QCOMPARE(part, payload.left(part.size()));

        m_rig->host.onProgress = {};
        m_rig->host.cancelled = false;
        m_rig->host.yesNoAnswers.enqueue(true);
        QVERIFY(m_rig->UploadFile("up.ts"));
        if (!part.isEmpty()) {
            QCOMPARE(
                m_rig->host.questions,
                QStringList{"up.ts is incomplete on the receiver. Continue where it stopped?"});
            QCOMPARE(m_rig->Commands("APPE"), QStringList{"up.ts"});
        }
        QCOMPARE(ReadBytes(m_rig->Remote("up.ts")), payload);
        QCOMPARE(m_rig->host.log.last(), kMovie + "/up.ts upload complete");
        QCOMPARE(m_rig->peer.FtpCommands().last(), "SIZE " + kMovie + "/up.ts");
    }

    // A set goes up byte-exact, the recording last.
    void uploadsASet_data() { AddFtpServerRows(); }
    void uploadsASet() {
        Start();
        QStringList expected;
        for (const QString& name : SetMembers("new.ts")) {
            WriteBytes(m_rig->Local(name), Pattern(1000 + name.size()));
            expected << kMovie + "/" + name + " upload complete";
        }
        QVERIFY(m_rig->job->Upload({SetOf("new.ts")}, m_rig->local.path(), kMovie));
        QCOMPARE(m_rig->host.log, expected);
        QCOMPARE(m_rig->Commands("STOR"), SetMembers("new.ts"));
        for (const QString& name : SetMembers("new.ts"))
            QCOMPARE(ReadBytes(m_rig->Remote(name)), Pattern(1000 + name.size()));
    }

    // The recording first, so a set broken off half way no longer shows as one.
    void deletesASet_data() { AddFtpServerRows(); }
    void deletesASet() {
        Start();
        m_rig->job->Delete({SetOf(kBoerse), SetOf("news.ts")}, kMovie);
        QStringList expected;
        for (const QString& recording : {kBoerse, QStringLiteral("news.ts")}) {
            for (const QString& name : SetOf(recording).members) {
                QVERIFY(!QFile::exists(m_rig->Remote(name)));
                expected << kMovie + "/" + name + " deleted";
            }
        }
        QCOMPARE(m_rig->host.log, expected);
        QVERIFY(QFile::exists(m_rig->Remote(kTagesschau)));
    }

    // A remote name that would leave the local folder, or name it, is skipped with a line
    // saying so; nothing is asked of the server for it and nothing written.
    void unsafeRemoteNamesAreNotWritten_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << "..";
        QTest::newRow("this folder") << ".";
        QTest::newRow("climbs out") << "../escaped.ts";
        QTest::newRow("backslash") << "sub\\escaped.ts";
        QTest::newRow("absolute") << "/tmp/escaped.ts";
    }
    void unsafeRemoteNamesAreNotWritten() {
        QFETCH(QString, name);
        Start(pkPyftpdlib);
        QVERIFY(m_rig->DownloadFile(name));
        QCOMPARE(m_rig->host.log,
                 QStringList{kMovie + "/" + name + " skipped: not a plain file name"});
        QCOMPARE(m_rig->Commands("RETR"), QStringList());
        QCOMPARE(m_rig->Commands("SIZE"), QStringList());
        QVERIFY(QDir(m_rig->local.path()).isEmpty());
        QVERIFY(!QFile::exists(m_rig->local.filePath("../escaped.ts")));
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
        QList<TRecordingSet> sets;
        for (const QString& name : names) {
            WriteBytes(m_rig->Remote(name), "new " + name.toUtf8());
            WriteBytes(m_rig->Local(name), "old");
            sets.append({name, {name}});
        }
        for (const TEachAnswer answer : answers)
            m_rig->host.eachAnswers.enqueue(answer);
        QVERIFY(m_rig->job->Download(sets, kMovie, m_rig->local.path()));

        QCOMPARE(m_rig->host.questions.size(), answers.size());
        QCOMPARE(m_rig->host.questions.first(),
                 QString("a.ts already exists. Do you want to replace it?"));
        QStringList got;
        for (const QString& name : names) {
            if (ReadBytes(m_rig->Local(name)) != "old")
                got << name.left(1);
            else
                QVERIFY(m_rig->host.log.contains(m_rig->Prefix() + name + " kept: not downloaded"));
        }
        QCOMPARE(got.join(' '), replaced);
        QCOMPARE(m_rig->LocalFiles(), names);
    }

    // A server that refuses REST cannot continue a part: the download starts over without
    // asking (a part of wrong bytes shows a misplaced resume), the upload asks to replace the
    // short copy and sends it whole.
    void serverWithoutRestMovesWholeFiles() {
        TPeerOptions options;
        options.OffersRest = false;
        Start(pkPyftpdlib, options);
        const QByteArray payload = Pattern(4 << 20);
        WriteBytes(m_rig->Remote("big.ts"), payload);
        WriteBytes(m_rig->Local("big.ts.part"), QByteArray(1 << 20, 'x'));
        WriteBytes(m_rig->Local("up.ts"), payload);
        WriteBytes(m_rig->Remote("up.ts"), payload.left(1 << 20));

        QVERIFY(m_rig->DownloadFile("big.ts"));
        QCOMPARE(ReadBytes(m_rig->Local("big.ts")), payload);
        QVERIFY(!QFile::exists(m_rig->Local("big.ts.part")));

        m_rig->host.eachAnswers.enqueue(TEachAnswer::Yes);
        QVERIFY(m_rig->UploadFile("up.ts"));
        QCOMPARE(ReadBytes(m_rig->Remote("up.ts")), payload);

        // Only the replace question: none about continuing.
        QCOMPARE(m_rig->host.questions,
                 QStringList{"up.ts already exists. Do you want to replace it?"});
        QCOMPARE(m_rig->host.unanswered, 0);
        QCOMPARE(m_rig->Commands("APPE"), QStringList());
    }

    // The server stops while the recording comes (its side file came before it): the error
    // ends the job, the local copy it would have replaced is as it was, what came is kept in
    // the part, and the line says the set is not whole.
    void serverThatStopsLosesNothing() {
        TPeerOptions options;
        options.ThrottleBytesPerSecond = 512 * 1024;
        Start(pkPyftpdlib, options);
        const QByteArray payload = Pattern(8 << 20);
        WriteBytes(m_rig->Remote("big.ts"), payload);
        WriteBytes(m_rig->Remote("big.ts.meta"), "ref\nBig\n");
        WriteBytes(m_rig->Local("big.ts"), "the local copy");
        m_rig->host.eachAnswers.enqueue(TEachAnswer::Yes);
        m_rig->host.onProgress = [this](const TJobProgress& progress) {
            if (progress.file == "big.ts" && progress.done >= kFirstPiece)
                m_rig->peer.Stop();
        };
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 m_rig->job->Download({{"big.ts", {"big.ts", "big.ts.meta"}}},
                                                      kMovie, m_rig->local.path()));

        QCOMPARE(ReadBytes(m_rig->Local("big.ts")), QByteArray("the local copy"));
        const QByteArray part = ReadBytes(m_rig->Local("big.ts.part"));
        QVERIFY(part.size() < payload.size());
        QCOMPARE(part, payload.left(part.size()));
        QCOMPARE(ReadBytes(m_rig->Local("big.ts.meta")), QByteArray("ref\nBig\n"));
        QCOMPARE(m_rig->host.log.last(),
                 QString("big.ts incomplete: done big.ts.meta; not done big.ts"));
    }

    // The server sends fewer bytes than the size it gave (the file shrank meanwhile): the part
    // is kept, nothing goes under the final name, and the job says what came.
    void shortDownloadIsNotTakenForWhole_data() { AddFtpServerRows(); }
    void shortDownloadIsNotTakenForWhole() {
        Start();
        const QByteArray payload = Pattern(1 << 20);
        WriteBytes(m_rig->Remote("shrinks.ts"), payload);
        bool shrunk = false;
        m_rig->host.onProgress = [&](const TJobProgress& progress) {
            if (progress.file == "shrinks.ts" && !shrunk) {
                WriteBytes(m_rig->Remote("shrinks.ts"), payload.left(1000));
                shrunk = true;
            }
        };
        try {
            m_rig->DownloadFile("shrinks.ts");
            QFAIL("a short download was taken for whole");
        } catch (const ETransferIncomplete& error) {
            QCOMPARE(error.message(), kMovie + QString("/shrinks.ts came incomplete: 1000 of "
                                                       "%1 bytes, kept in shrinks.ts.part to "
                                                       "continue later")
                                                   .arg(payload.size()));
        }
        QVERIFY(!QFile::exists(m_rig->Local("shrinks.ts")));
        QCOMPARE(ReadBytes(m_rig->Local("shrinks.ts.part")), payload.left(1000));
    }

    // The receiver's file is not what was sent (something else wrote to it at the end): the
    // upload is not reported complete.
    void uploadCheckedAgainstTheReceiversSize() {
        Start(pkPyftpdlib);
        WriteBytes(m_rig->Local("sent.ts"), Pattern(100000));
        m_rig->host.onProgress = [this](const TJobProgress& progress) {
            if (progress.file.isEmpty()) { // the transfer has ended
                QFile remote(m_rig->Remote("sent.ts"));
                QVERIFY(remote.open(QIODevice::Append) && remote.write("x") == 1);
            }
        };
        try {
            m_rig->UploadFile("sent.ts");
            QFAIL("an upload of the wrong size was taken for whole");
        } catch (const ETransferIncomplete& error) {
            QCOMPARE(error.message(),
                     kMovie + "/sent.ts arrived incomplete: the receiver has 100001 of 100000 "
                              "bytes");
        }
        QVERIFY(!m_rig->host.log.contains(kMovie + "/sent.ts upload complete"));
    }

private:
    void Start(TPeerKind kind, TPeerOptions options = {}) {
        m_rig = std::make_unique<TJobRig>(kind, options);
        QVERIFY2(m_rig->peer.IsRunning(), qPrintable(m_rig->peer.ErrorString()));
        QVERIFY(m_rig->job);
    }
    void Start() {
        QFETCH(TPeerKind, kind);
        Start(kind);
    }

    std::unique_ptr<TJobRig> m_rig;
};

QTEST_GUILESS_MAIN(TestRecordingsJob)
#include "tst_RecordingsJob.moc"
