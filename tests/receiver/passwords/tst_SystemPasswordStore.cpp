// The system's password store for real: on Linux qtkeychain against a Secret Service of the
// test's own (gnome-keyring on a private session bus, tests/peers/secret-service), on Windows
// the Credential Manager. Written passwords come back unchanged, whatever their characters;
// overwrite, rename and removal do what they say; two names never share an entry. On Linux
// secret-tool, a client of its own, sees the entry under the expected attributes.

#include "receiver/passwords/SystemPasswordStore.h"

#include <QProcess>
#include <QTest>
#include <memory>

Q_DECLARE_METATYPE(TPasswordOutcome)

class TestSystemPasswordStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void writtenComesBack_data();
    void writtenComesBack();
    void overwrite();
    void renameMovesIt();
    void removeLeavesNothing();
    void namesNeverShare_data();
    void namesNeverShare();
#ifndef _WIN32
    void seenByAnotherClient();
#endif

private:
    // The account is recorded before it is written, so cleanup removes it even when the write or a
    // later check fails.
    TPasswordResult Write(const QString& account, const QString& password);

    // Created once in initTestCase and shared by every test.
    std::unique_ptr<TPasswordStore> m_store;
    QStringList m_written; // accounts to remove after each test
};

TPasswordResult TestSystemPasswordStore::Write(const QString& account, const QString& password) {
    m_written << account;
    return m_store->Write(account, password);
}

// Reading an account that was never written must give poNotFound. Any other outcome means the
// store does not answer, and the whole test case stops with the store's error text.
void TestSystemPasswordStore::initTestCase() {
    m_store = MakeSystemPasswordStore();
    const TPasswordResult probe = m_store->Read(QStringLiteral("VEXO test: nobody"));
    QVERIFY2(probe.outcome == TPasswordOutcome::poNotFound, qPrintable(probe.error));
}

// Runs after each test function and after each data row. Removing an entry that is already gone
// still counts as done (see removeLeavesNothing), so accounts renamed or removed by the test do
// not fail here.
void TestSystemPasswordStore::cleanup() {
    for (const QString& account : std::as_const(m_written)) {
        QVERIFY(m_store->Remove(account).Done());
    }
    m_written.clear();
}

void TestSystemPasswordStore::writtenComesBack_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");

    // Each password must come back unchanged when read, whatever its characters.
    QTest::newRow("plain") << "Living room"
                           << "vexo-test";
    QTest::newRow("non-ASCII password") << "Living room"
                                        << "pässwört ✓ 密码 €";
    QTest::newRow("non-ASCII name") << "Wohnzimmer Ö3 ✓"
                                    << "secret";
    // An empty password must read back as an empty password, not as not-found.
    QTest::newRow("empty password") << "Living room"
                                    << "";
    // Slashes, backslashes, colons, percent signs, quotes and shell syntax in the name and the
    // password.
    QTest::newRow("spaces, quotes, separators") << "a/b\\c:d%e"
                                                << " \"it's\" ; $(x) \t ";
    // The Windows build stores at most 512 bytes (mingw-w64's limit of a generic credential).
    QTest::newRow("long password") << "Living room" << QString(500, QLatin1Char('p'));
}

void TestSystemPasswordStore::writtenComesBack() {
    QFETCH(QString, account);
    QFETCH(QString, password);
    const TPasswordResult written = Write(account, password);
    QVERIFY2(written.Done(), qPrintable(written.error));
    const TPasswordResult read = m_store->Read(account);
    QCOMPARE(read.outcome, TPasswordOutcome::poDone);
    QCOMPARE(read.password, password);
}

void TestSystemPasswordStore::overwrite() {
    // A second write to the same account replaces the first.
    QVERIFY(Write("Living room", "first").Done());
    QVERIFY(Write("Living room", "second").Done());
    QCOMPARE(m_store->Read("Living room").password, QStringLiteral("second"));
}

void TestSystemPasswordStore::renameMovesIt() {
    QVERIFY(Write("Living room", "secret").Done());
    // Recorded by hand because Rename, not Write, creates this entry.
    m_written << "Bedroom";
    const TPasswordResult renamed = m_store->Rename("Living room", "Bedroom");
    QVERIFY2(renamed.Done(), qPrintable(renamed.error));
    QCOMPARE(m_store->Read("Bedroom").password, QStringLiteral("secret"));
    QCOMPARE(m_store->Read("Living room").outcome, TPasswordOutcome::poNotFound);
    // Onto itself: still there.
    QVERIFY(m_store->Rename("Bedroom", "Bedroom").Done());
    QCOMPARE(m_store->Read("Bedroom").password, QStringLiteral("secret"));
}

void TestSystemPasswordStore::removeLeavesNothing() {
    QVERIFY(Write("Living room", "secret").Done());
    QVERIFY(m_store->Remove("Living room").Done());
    QCOMPARE(m_store->Read("Living room").outcome, TPasswordOutcome::poNotFound);
    // Removing an entry that is no longer there still reports done.
    QVERIFY(m_store->Remove("Living room").Done());
}

// Pairs that would collide if the store ignored case, trimmed spaces, decoded escapes or matched
// by prefix.
void TestSystemPasswordStore::namesNeverShare_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("letter case") << "Living room"
                                 << "living room";
    QTest::newRow("non-ASCII letter case") << "Öffi"
                                           << "öffi";
    QTest::newRow("trailing space") << "Box"
                                    << "Box ";
    QTest::newRow("escape-like text") << "%4Civing room"
                                      << "Living room";
    QTest::newRow("prefix") << "Box"
                            << "Box 2";
}

void TestSystemPasswordStore::namesNeverShare() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QVERIFY(Write(first, "one").Done());
    QVERIFY(Write(second, "two").Done());
    QCOMPARE(m_store->Read(first).password, QStringLiteral("one"));
    QCOMPARE(m_store->Read(second).password, QStringLiteral("two"));
    // Removing the second entry must leave the first one in place.
    QVERIFY(m_store->Remove(second).Done());
    QCOMPARE(m_store->Read(first).password, QStringLiteral("one"));
}

#ifndef _WIN32
// secret-tool looks the entry up by the attributes server=VEXO and user=<account>; it must exit
// with 0 and print exactly the password, with no newline after it.
void TestSystemPasswordStore::seenByAnotherClient() {
    QVERIFY(Write("Wohnzimmer Ö3", "pässwort").Done());
    QProcess lookup;
    lookup.start("secret-tool", {"lookup", "server", "VEXO", "user", "Wohnzimmer Ö3"});
    QVERIFY(lookup.waitForFinished(30000));
    QCOMPARE(lookup.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(lookup.readAllStandardOutput()), QStringLiteral("pässwort"));
}
#endif

QTEST_GUILESS_MAIN(TestSystemPasswordStore)
#include "tst_SystemPasswordStore.moc"
