// One call to the system's password store, for tests that run it in an environment of their
// own (no session bus, an empty one, a keyring that never answers):
//
//   passwords_probe [--limit MS] read|write|remove ACCOUNT [PASSWORD]
//
// Prints "OUTCOME<TAB>password<TAB>error" on one line, OUTCOME being done, not-found,
// unavailable or failed, and how long the call took on standard error.

#include "receiver/passwords/KeychainPasswordStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>

namespace {

const char* OutcomeName(TPasswordOutcome outcome) {
    switch (outcome) {
    case TPasswordOutcome::poDone:
        return "done";
    case TPasswordOutcome::poNotFound:
        return "not-found";
    case TPasswordOutcome::poUnavailable:
        return "unavailable";
    case TPasswordOutcome::poFailed:
        break;
    }
    return "failed";
}

TPasswordResult Call(TPasswordStore& store, const QStringList& args) {
    const QString& verb = args.at(0);
    if (verb == QLatin1String("read")) {
        return store.Read(args.at(1));
    }
    if (verb == QLatin1String("write")) {
        return store.Write(args.at(1), args.value(2));
    }
    return store.Remove(args.at(1));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    std::chrono::milliseconds limit = DefaultKeychainTimeLimit;
    if (args.size() >= 2 && args.at(0) == QLatin1String("--limit")) {
        limit = std::chrono::milliseconds(args.at(1).toInt());
        args = args.mid(2);
    }
    if (args.size() < 2) {
        std::fputs("usage: passwords_probe [--limit MS] read|write|remove ACCOUNT [PASSWORD]\n",
                   stderr);
        return 2;
    }
    TKeychainPasswordStore store(limit);
    QElapsedTimer clock;
    clock.start();
    const TPasswordResult result = Call(store, args);
    std::fprintf(stderr, "took %lld ms\n", static_cast<long long>(clock.elapsed()));
    std::printf("%s\t%s\t%s\n", OutcomeName(result.outcome), qPrintable(result.password),
                qPrintable(result.error));
    return 0;
}
