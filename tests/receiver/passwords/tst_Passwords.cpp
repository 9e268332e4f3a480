// The password pieces that need no keyring: the rename every store shares, the move of a
// password out of the settings file (confirmed by reading it back), the Credential Manager's
// target names, and what qtkeychain's errors mean.

#include "receiver/passwords/CredentialAccountKey.h"
#include "receiver/passwords/MemoryPasswordStore.h"
#include "receiver/passwords/PasswordMove.h"

#ifndef _WIN32
#include "receiver/passwords/KeychainErrors.h"
#endif

#include <QTest>

using TEntries = QMap<QString, QString>;

// The enums have to be metatypes before they can be QTest data columns and be read with QFETCH.
Q_DECLARE_METATYPE(TPasswordOutcome)
Q_DECLARE_METATYPE(TPasswordMoveOutcome)

namespace {

// A keyring that says yes to every write and keeps nothing.
class TForgetfulStore : public TMemoryPasswordStore {
public:
    // Reports success without storing anything, so a later read of the same account finds no
    // entry; this lets a test check that a write is not trusted until it reads back.
    TPasswordResult Write(const QString&, const QString&) override {
        return {TPasswordOutcome::poDone, {}, {}};
    }
};

// Which failure Prepare sets up on the memory store. Rows carry it as an int because TFault is not
// declared as a metatype.
enum TFault { fNone, fUnavailable, fWriteFails, fRemoveFails, fReadsOther };

// The entries are written before any fault is set, so a write error or a missing keyring does not
// stop the store from being filled.
void Prepare(TMemoryPasswordStore& store, const TEntries& entries, TFault fault) {
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        store.Write(entry.key(), entry.value());
    }
    // Called for every fault, so the store is unavailable only for fUnavailable.
    store.SetAvailable(fault != fUnavailable);
    if (fault == fWriteFails) {
        store.SetWriteError(QStringLiteral("write refused"));
    }
    if (fault == fRemoveFails) {
        store.SetRemoveError(QStringLiteral("remove refused"));
    }
    if (fault == fReadsOther) {
        store.SetReadOverride(QStringLiteral("something else"));
    }
}

} // namespace

class TestPasswords : public QObject {
    Q_OBJECT

private slots:
    void rename_data();
    void rename();
    void move_data();
    void move();
    void moveToAForgetfulKeyring();
    void credentialTargets_data();
    void credentialTargets();
    void credentialTargetsNeverMeetIgnoringCase();
#ifndef _WIN32
    void keychainErrors_data();
    void keychainErrors();
#endif
};

// Rename is expected to leave exactly the entries in "after", with the outcome given in "outcome".
void TestPasswords::rename_data() {
    QTest::addColumn<TEntries>("before");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<TPasswordOutcome>("outcome");
    QTest::addColumn<TEntries>("after");

    const TEntries one{{"Living room", "secret"}};
    QTest::newRow("moved") << one << int(fNone) << "Living room"
                           << "Bedroom" << TPasswordOutcome::poDone
                           << TEntries{{"Bedroom", "secret"}};
    // Renaming an entry onto its own name must not remove it after writing it.
    QTest::newRow("onto itself keeps it") << one << int(fNone) << "Living room"
                                          << "Living room" << TPasswordOutcome::poDone << one;
    // Names are case-sensitive: the rename leaves only the lower-case entry, not both.
    QTest::newRow("only the case changes")
        << one << int(fNone) << "Living room"
        << "living room" << TPasswordOutcome::poDone << TEntries{{"living room", "secret"}};
    // With no entry under the old name nothing is written, and the outcome is poNotFound, not a
    // failure.
    QTest::newRow("nothing to move") << TEntries{} << int(fNone) << "Living room"
                                     << "Bedroom" << TPasswordOutcome::poNotFound << TEntries{};
    // When the new entry cannot be written, the old one must not be removed.
    QTest::newRow("new one not written: old one stays")
        << one << int(fWriteFails) << "Living room"
        << "Bedroom" << TPasswordOutcome::poFailed << one;
    // The write succeeded but the removal failed, so both entries remain and the outcome is still
    // poFailed.
    QTest::newRow("old one not removed: said so, both there")
        << one << int(fRemoveFails) << "Living room"
        << "Bedroom" << TPasswordOutcome::poFailed
        << TEntries{{"Bedroom", "secret"}, {"Living room", "secret"}};
    // An entry already under the new name is replaced, not kept.
    QTest::newRow("an entry under the new name is replaced")
        << TEntries{{"Living room", "secret"}, {"Bedroom", "stale"}} << int(fNone) << "Living room"
        << "Bedroom" << TPasswordOutcome::poDone << TEntries{{"Bedroom", "secret"}};
    // Without a keyring the rename changes nothing.
    QTest::newRow("no keyring") << one << int(fUnavailable) << "Living room"
                                << "Bedroom" << TPasswordOutcome::poUnavailable << one;
}

void TestPasswords::rename() {
    QFETCH(TEntries, before);
    QFETCH(int, fault);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(TPasswordOutcome, outcome);
    QFETCH(TEntries, after);

    TMemoryPasswordStore store;
    Prepare(store, before, TFault(fault));
    const TPasswordResult result = store.Rename(from, to);
    QCOMPARE(result.outcome, outcome);
    // Exactly the failed and unavailable outcomes must give a reason.
    QCOMPARE(result.error.isEmpty(),
             outcome == TPasswordOutcome::poDone || outcome == TPasswordOutcome::poNotFound);
    QCOMPARE(store.Entries(), after);
}

// "after" is what the store holds at the end, read once it has been made available again.
void TestPasswords::move_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<TPasswordMoveOutcome>("outcome");
    QTest::addColumn<TEntries>("after");

    // The move is confirmed by reading back the password that was written; a non-ASCII one checks
    // that the comparison survives the round trip.
    QTest::newRow("confirmed") << int(fNone) << TPasswordMoveOutcome::pmMoved
                               << TEntries{{"Living room", "pässwort"}};
    QTest::newRow("no keyring") << int(fUnavailable) << TPasswordMoveOutcome::pmUnavailable
                                << TEntries{};
    QTest::newRow("write refused")
        << int(fWriteFails) << TPasswordMoveOutcome::pmFailed << TEntries{};
    // The write goes through but the read-back differs, so the entry stays in the store and the
    // move still counts as failed.
    QTest::newRow("reads back another password")
        << int(fReadsOther) << TPasswordMoveOutcome::pmFailed
        << TEntries{{"Living room", "pässwort"}};
}

void TestPasswords::move() {
    QFETCH(int, fault);
    QFETCH(TPasswordMoveOutcome, outcome);
    QFETCH(TEntries, after);

    TMemoryPasswordStore store;
    Prepare(store, {}, TFault(fault));
    const TPasswordMove moved = MovePassword(store, "Living room", "pässwort");
    QCOMPARE(moved.outcome, outcome);
    QCOMPARE(moved.Moved(), outcome == TPasswordMoveOutcome::pmMoved);
    // The error text is empty exactly when the move succeeded.
    QCOMPARE(moved.error.isEmpty(), moved.Moved());
    // Availability is turned back on before the contents are read, so the rows compare Entries()
    // under the same conditions.
    store.SetAvailable(true);
    QCOMPARE(store.Entries(), after);
}

// A write that is reported done but cannot be read back must count as failed, with a reason.
void TestPasswords::moveToAForgetfulKeyring() {
    TForgetfulStore store;
    const TPasswordMove moved = MovePassword(store, "Living room", "pässwort");
    QCOMPARE(moved.outcome, TPasswordMoveOutcome::pmFailed);
    QVERIFY(!moved.error.isEmpty());
}

// Targets are "VEXO/" plus the account. Lower-case ASCII, spaces and punctuation are kept;
// upper-case letters, "%" and every other byte become %XX of their UTF-8 byte.
void TestPasswords::credentialTargets_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("target");

    QTest::newRow("lower case stays") << "box 1"
                                      << "VEXO/box 1";
    // "L" is byte 0x4C, so "Living" becomes "%4Civing".
    QTest::newRow("upper case escaped") << "Living room"
                                        << "VEXO/%4Civing room";
    // The "%" itself becomes %25, so an account that already looks like an escape cannot produce
    // another account's target.
    QTest::newRow("percent escaped") << "%4civing room"
                                     << "VEXO/%254civing room";
    // "K" becomes %4B and "ü" becomes its two UTF-8 bytes C3 BC.
    QTest::newRow("non-ASCII as UTF-8") << "Küche"
                                        << "VEXO/%4B%C3%BCche";
    QTest::newRow("control character") << "a\tb"
                                       << "VEXO/a%09b";
    QTest::newRow("slash and punctuation") << "a/b:c"
                                           << "VEXO/a/b:c";
    // An empty account gives just the prefix.
    QTest::newRow("empty") << ""
                           << "VEXO/";
}

void TestPasswords::credentialTargets() {
    QFETCH(QString, account);
    QFETCH(QString, target);
    QCOMPARE(CredentialTargetName(account), target);
}

// No two of these names may end up with targets that are equal when case is ignored. The list
// includes case pairs, ß against SS and ss, the dotted and dotless I, the Kelvin sign against K
// and k, a trailing space, and escape-like text against the escaped form.
void TestPasswords::credentialTargetsNeverMeetIgnoringCase() {
    const QStringList names = {"Living room",
                               "living room",
                               "LIVING ROOM",
                               "%4Civing room",
                               "%4civing room",
                               "ö",
                               "Ö",
                               "ß",
                               "SS",
                               "ss",
                               "İ",
                               "i",
                               "I",
                               "ı",
                               "K",
                               "\u212A",
                               "k",
                               "a ",
                               "a"};
    QStringList folded;
    for (const QString& name : names) {
        folded << CredentialTargetName(name).toCaseFolded();
    }
    folded.removeDuplicates();
    // If folding had merged any two targets, removeDuplicates would have shortened the list.
    QCOMPARE(folded.size(), names.size());
}

#ifndef _WIN32
// KeychainErrorOutcome uses the error code and also the text: an OtherError with a message about
// the bus, the Secret Service or a locked collection means unavailable, and any other OtherError
// means failed.
void TestPasswords::keychainErrors_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TPasswordOutcome>("outcome");

    QTest::newRow("no error") << int(QKeychain::NoError) << "" << TPasswordOutcome::poDone;
    QTest::newRow("not found") << int(QKeychain::EntryNotFound) << "Entry not found"
                               << TPasswordOutcome::poNotFound;
    QTest::newRow("no backend") << int(QKeychain::NoBackendAvailable) << "No keychain service"
                                << TPasswordOutcome::poUnavailable;
    // A refusal to unlock counts as unavailable, not as failed.
    QTest::newRow("user refused to unlock")
        << int(QKeychain::AccessDeniedByUser) << "Denied" << TPasswordOutcome::poUnavailable;
    QTest::newRow("no secret service on the bus")
        << int(QKeychain::OtherError)
        << "The name org.freedesktop.secrets was not provided by any .service files"
        << TPasswordOutcome::poUnavailable;
    QTest::newRow("bus switched off")
        << int(QKeychain::OtherError)
        << "Unknown or unsupported transport “disabled” for address “disabled:”"
        << TPasswordOutcome::poUnavailable;
    QTest::newRow("no bus at the address")
        << int(QKeychain::OtherError) << "Could not connect: No such file or directory"
        << TPasswordOutcome::poUnavailable;
    QTest::newRow("no bus address")
        << int(QKeychain::OtherError) << "Cannot autolaunch D-Bus without X11 $DISPLAY"
        << TPasswordOutcome::poUnavailable;
    // This is how a locked keyring shows up, since only a write gets this message.
    QTest::newRow("left locked") << int(QKeychain::OtherError)
                                 << "Cannot create an item in a locked collection"
                                 << TPasswordOutcome::poUnavailable;
    QTest::newRow("other failure")
        << int(QKeychain::OtherError) << "Disk full" << TPasswordOutcome::poFailed;
    QTest::newRow("not deleted") << int(QKeychain::CouldNotDeleteEntry) << "Could not delete"
                                 << TPasswordOutcome::poFailed;
}

void TestPasswords::keychainErrors() {
    QFETCH(int, error);
    QFETCH(QString, text);
    QFETCH(TPasswordOutcome, outcome);
    // The row stores the code as an int, which is cast back to QKeychain::Error here.
    QCOMPARE(KeychainErrorOutcome(QKeychain::Error(error), text), outcome);
}
#endif

QTEST_GUILESS_MAIN(TestPasswords)
#include "tst_Passwords.moc"
