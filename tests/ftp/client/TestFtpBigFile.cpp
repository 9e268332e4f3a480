// A file above 4 GiB through a real server, both ways: sizes, offsets and progress counts
// must all be 64-bit. The file is sparse: zeros with marks at the offsets where 32-bit
// counters would wrap.

#include "PeerSession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

namespace {

constexpr qint64 kSize = (4LL << 30) + 123457; // 4 GiB and a bit
const QList<qint64> kMarks = {0, (2LL << 30) - 4, (4LL << 30) - 2, (4LL << 30) + 100000, kSize - 8};
const QByteArray kMark = "VEXOmark";

// Writes a sparse file of kSize bytes with kMark at each of kMarks (clipped at the end).
bool MakeSparseFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(kSize))
        return false;
    for (const qint64 at : kMarks) {
        if (!file.seek(at) || file.write(kMark.left(kSize - at)) < 0)
            return false;
    }
    return true;
}

// The expected byte at an offset.
char ExpectedAt(qint64 offset) {
    for (const qint64 at : kMarks) {
        if (offset >= at && offset < at + kMark.size())
            return kMark[offset - at];
    }
    return 0;
}

// Checks a stream of kSize bytes against the sparse layout as it is written.
class TVerifyingSink : public QIODevice {
public:
    TVerifyingSink() { open(QIODevice::WriteOnly); }
    qint64 Received() const { return m_received; }
    qint64 FirstMismatch() const { return m_mismatch; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        // Zeros are the rule: a piece away from every mark is compared as a block.
        bool nearMark = false;
        for (const qint64 at : kMarks)
            nearMark |= at < m_received + size && at + kMark.size() > m_received;
        static const QByteArray zeros(64 * 1024, 0);
        const bool blockOk =
            !nearMark && size <= zeros.size() && std::memcmp(data, zeros.constData(), size) == 0;
        for (qint64 i = 0; !blockOk && i < size && m_mismatch < 0; ++i) {
            if (data[i] != ExpectedAt(m_received + i))
                m_mismatch = m_received + i;
        }
        m_received += size;
        return size;
    }

private:
    qint64 m_received = 0;
    qint64 m_mismatch = -1;
};

} // namespace

class TestFtpBigFile : public QObject {
    Q_OBJECT

private slots:
    void above4GiBBothWays();
};

void TestFtpBigFile::above4GiBBothWays() {
    TPeerServer server(pkVsftpd);
    QVERIFY2(server.IsRunning(), qPrintable(server.ErrorString()));
    QVERIFY(MakeSparseFile(server.Root() + "/tmp/big.bin"));

    TFtpClient client;
    PointAtPeer(client, server, 60000);
    client.SetTransferType(ftBinary);
    client.OpenSession();
    QCOMPARE(client.RemoteFileSize("/tmp/big.bin"), kSize);

    qint64 lastCount = 0;
    qint64 countMax = -1;
    client.OnWorkBegin = [&](TFtpClient*, TWorkMode, qint64 max) { countMax = max; };
    client.OnWork = [&](TFtpClient*, TWorkMode, qint64 count) { lastCount = count; };

    QElapsedTimer phase;
    phase.start();
    TVerifyingSink sink;
    client.DownloadToStream("/tmp/big.bin", sink);
    qInfo("download: %lld ms", phase.restart());
    QCOMPARE(sink.Received(), kSize);
    QCOMPARE(sink.FirstMismatch(), -1);
    QCOMPARE(lastCount, kSize);
    QFile::remove(server.Root() + "/tmp/big.bin");

    QTemporaryDir local;
    const QString source = local.filePath("big-up.bin");
    QVERIFY(MakeSparseFile(source));
    qInfo("sparse source: %lld ms", phase.restart());
    client.UploadFile(source, "/tmp/big-up.bin");
    qInfo("upload: %lld ms", phase.restart());
    QFile::remove(source);
    QCOMPARE(countMax, kSize);
    QCOMPARE(lastCount, kSize);
    QFile stored(server.Root() + "/tmp/big-up.bin");
    QCOMPARE(stored.size(), kSize);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    for (const qint64 at : kMarks) {
        QVERIFY(stored.seek(at));
        QCOMPARE(stored.read(kMark.size()), kMark.left(kSize - at));
    }
    stored.close();
    client.DeleteRemoteFile("/tmp/big-up.bin");
    client.CloseSession();
}

QTEST_GUILESS_MAIN(TestFtpBigFile)
#include "TestFtpBigFile.moc"
