// The qtkeychain store: one job per call, waited for with a time limit.

#include "receiver/passwords/KeychainPasswordStore.h"

#include "receiver/passwords/KeychainErrors.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

// What a finished job left behind, taken while it still exists.
struct TJobEnd {
    bool finished = false;
    QKeychain::Error error = QKeychain::NoError;
    QString errorText;
    QString password;
};

TPasswordResult ResultOf(const TJobEnd& end) {
    if (end.error == QKeychain::NoError) {
        return {TPasswordOutcome::poDone, end.password, {}};
    }
    const TPasswordOutcome outcome = KeychainErrorOutcome(end.error, end.errorText);
    return {outcome, {}, outcome == TPasswordOutcome::poNotFound ? QString() : end.errorText};
}

} // namespace

TKeychainPasswordStore::TKeychainPasswordStore(std::chrono::milliseconds timeLimit)
    : m_timeLimit(timeLimit) {}

TPasswordResult TKeychainPasswordStore::Read(const QString& account) {
    auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(PasswordServiceName));
    return Run(job, account);
}

TPasswordResult TKeychainPasswordStore::Write(const QString& account, const QString& password) {
    auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(PasswordServiceName));
    job->setTextData(password);
    return Run(job, account);
}

TPasswordResult TKeychainPasswordStore::Remove(const QString& account) {
    auto* job = new QKeychain::DeletePasswordJob(QString::fromLatin1(PasswordServiceName));
    TPasswordResult result = Run(job, account);
    // Some backends call a missing entry an error; gone is gone.
    if (result.outcome == TPasswordOutcome::poNotFound) {
        result.outcome = TPasswordOutcome::poDone;
    }
    return result;
}

TPasswordResult TKeychainPasswordStore::Run(QKeychain::Job* job, const QString& account) {
    if (m_silent) {
        job->deleteLater();
        return {TPasswordOutcome::poUnavailable,
                {},
                QStringLiteral("The keyring did not answer before")};
    }
    job->setAutoDelete(true);
    // Never the plain-text file qtkeychain could fall back to: that is the settings file's
    // job, and the caller decides about it.
    job->setInsecureFallback(false);
    job->setKey(account);

    TJobEnd end;
    QEventLoop loop;
    // The loop is the context of both connections: a job that ends after the time limit
    // finds them gone and touches nothing of this call.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&end, &loop](QKeychain::Job* done) {
        end.finished = true;
        end.error = done->error();
        end.errorText = done->errorString();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done)) {
            end.password = read->textData();
        }
        loop.quit();
    });
    QTimer::singleShot(m_timeLimit, &loop, &QEventLoop::quit);
    job->start();
    if (!end.finished) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!end.finished) {
        m_silent = true;
        return {TPasswordOutcome::poUnavailable,
                {},
                QStringLiteral("The keyring did not answer within %1 s")
                    .arg(static_cast<double>(m_timeLimit.count()) / 1000.0)};
    }
    return ResultOf(end);
}
