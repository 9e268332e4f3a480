// The Credential Manager store and the meaning of its error codes.

#include "receiver/passwords/CredentialPasswordStore.h"

#include "receiver/passwords/CredentialAccountKey.h"

// <wincred.h> needs the types of <windows.h> first.
// clang-format off
#include <windows.h>
#include <wincred.h>
// clang-format on

namespace {

// With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and writes its address into
// text, which is why LocalFree releases it afterwards.
QString SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // A length of 0 means no system text was found for the code, and the bare number stands in its
    // place, e.g. "error 1234".
    QString message = length > 0 ? QString::fromWCharArray(text, static_cast<int>(length))
                                 : QStringLiteral("error %1").arg(code);
    LocalFree(text);
    // System messages end in a line break, which trimmed() removes before the text is shown.
    return message.trimmed();
}

// The last error of a failed call, as an outcome: no entry; no credential store for this
// logon session (a service or network logon); anything else is a failure.
TPasswordResult LastError() {
    // The code is read before any other API call, since SystemMessage's own calls may overwrite
    // the thread's last error.
    const DWORD code = GetLastError();
    // A missing entry is an ordinary answer and carries no error text.
    if (code == ERROR_NOT_FOUND) {
        return {TPasswordOutcome::poNotFound, {}, {}};
    }
    const QString text = SystemMessage(code);
    // These codes mean this session has no store to use, so the caller can fall back instead of
    // reporting a failure.
    if (code == ERROR_NO_SUCH_LOGON_SESSION || code == ERROR_INVALID_FUNCTION ||
        code == ERROR_NOT_SUPPORTED) {
        return {TPasswordOutcome::poUnavailable, {}, text};
    }
    return {TPasswordOutcome::poFailed, {}, text};
}

std::wstring TargetOf(const QString& account) {
    return CredentialTargetName(account).toStdWString();
}

} // namespace

TPasswordResult TCredentialPasswordStore::Read(const QString& account) {
    const std::wstring target = TargetOf(account);
    PCREDENTIALW credential = nullptr;
    // On success the system allocates the credential, and it must be released with CredFree.
    if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
        return LastError();
    }
    // The blob lives inside the credential's memory, so it is copied out before CredFree releases
    // that memory.
    const QByteArray bytes(reinterpret_cast<const char*>(credential->CredentialBlob),
                           static_cast<qsizetype>(credential->CredentialBlobSize));
    CredFree(credential);
    return {TPasswordOutcome::poDone, QString::fromUtf8(bytes), {}};
}

TPasswordResult TCredentialPasswordStore::Write(const QString& account, const QString& password) {
    QByteArray bytes = password.toUtf8();
    // The limit counts bytes, not characters: a non-ASCII character takes two to four UTF-8 bytes.
    if (bytes.size() > CRED_MAX_CREDENTIAL_BLOB_SIZE) {
        return {TPasswordOutcome::poFailed,
                {},
                QStringLiteral("The password is longer than the Credential Manager keeps "
                               "(%1 bytes)")
                    .arg(CRED_MAX_CREDENTIAL_BLOB_SIZE)};
    }
    // These are non-const copies because CREDENTIALW takes non-const pointers, and they must
    // outlive CredWriteW.
    std::wstring target = TargetOf(account);
    // The user name keeps the account's own spelling, case included, while the target name is the
    // case-proof form.
    std::wstring user = account.toStdWString();
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.UserName = user.data();
    credential.CredentialBlobSize = static_cast<DWORD>(bytes.size());
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(bytes.data());
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    if (!CredWriteW(&credential, 0)) {
        return LastError();
    }
    return {TPasswordOutcome::poDone, {}, {}};
}

TPasswordResult TCredentialPasswordStore::Remove(const QString& account) {
    const std::wstring target = TargetOf(account);
    // Deleting an entry that is already missing counts as done, so removing twice succeeds both
    // times.
    if (!CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0) && GetLastError() != ERROR_NOT_FOUND) {
        return LastError();
    }
    return {TPasswordOutcome::poDone, {}, {}};
}
