// "vexo-cli find": the receivers on the local network, one line each as it is confirmed
// (name, address, model, image, separated by tabs), through the same search as the window's
// "Find receivers". --subnet asks the given range instead of the PC's own subnets, --web-port
// another port than 80; the multicast DNS browse runs either way. Needs no settings and no
// receiver.

#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "cli/Terminal.h"
#include "cli/TerminalHost.h"
#include "receiver/discovery/ReceiverFinder.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QTimer>

namespace {

// The upper bound for --timeout, one hour: 3600 s gives 3 600 000 ms.
constexpr int kMaxTimeoutSeconds = 3600;

// Starts from TSearchScope's defaults and overrides only what was given.
TSearchScope ScopeOf(const TCommandContext& context) {
    const CommonOptions::TValues& options = context.options;
    TSearchScope scope;
    // Only when given: the settings' web port is one receiver's, not the network's.
    if (options.IsSet(QStringLiteral("web-port")))
        scope.webPort = context.setup.receiver.webPort;
    if (options.IsSet(QStringLiteral("subnet"))) {
        const QString text = options.Value(QStringLiteral("subnet"));
        const std::optional<TSubnet> subnet = ParseSubnet(text);
        if (!subnet)
            throw ECliFailure(esUsage, QStringLiteral("\"%1\" is no IPv4 subnet such as "
                                                      "192.168.1.0/24")
                                           .arg(text));
        // A range larger than kMaxSearchAddresses is refused before anything is probed.
        if (subnet->HostCount() > kMaxSearchAddresses)
            throw ECliFailure(esUsage, QStringLiteral("%1 holds %2 addresses; at most %3 are "
                                                      "searched (a /20)")
                                           .arg(subnet->ToString())
                                           .arg(subnet->HostCount())
                                           .arg(kMaxSearchAddresses));
        // Only the given range is probed, not the PC's own subnets.
        scope.localSubnets = false;
        scope.subnets = {*subnet};
    }
    if (options.IsSet(QStringLiteral("timeout"))) {
        bool isNumber = false;
        const int seconds = options.Value(QStringLiteral("timeout")).toInt(&isNumber);
        // "0", "5s" and "4000" are refused; "30" becomes 30000 ms.
        if (!isNumber || seconds < 1 || seconds > kMaxTimeoutSeconds)
            throw ECliFailure(
                esUsage,
                QStringLiteral("--timeout takes seconds from 1 to %1").arg(kMaxTimeoutSeconds));
        scope.searchLimitMs = seconds * 1000;
    }
    return scope;
}

// An empty field still keeps its tab, so the columns stay aligned for tools that split on tabs.
QString Line(const TFoundReceiver& receiver) {
    return QStringList{receiver.name, receiver.address, receiver.model, receiver.image}.join(
        QLatin1Char('\t'));
}

// Runs the search to its end; Ctrl-C cancels it.
void Search(TReceiverFinder& finder, const TSearchScope& scope) {
    QEventLoop loop;
    QObject::connect(&finder, &TReceiverFinder::finished, &loop, &QEventLoop::quit);
    // Polls for Ctrl-C every 100 ms. Cancel is expected to end the search, which emits finished
    // and quits the loop.
    QTimer interruptWatch;
    QObject::connect(&interruptWatch, &QTimer::timeout, &finder, [&finder] {
        if (Terminal::Interrupted())
            finder.Cancel();
    });
    interruptWatch.start(100);
    finder.Start(scope);
    // If Start already finished, finished has fired and the loop is never entered, because no quit
    // would come to end it.
    if (finder.IsRunning())
        loop.exec();
}

class TFindCommand : public TCommand {
public:
    QString Name() const override { return QStringLiteral("find"); }
    QString Summary() const override {
        return QStringLiteral("List the receivers on the local network.");
    }
    QString Description() const override {
        return QStringLiteral(
            "List the receivers on the local network: those that announce themselves over "
            "multicast DNS, and those whose web interface answers on port 80 in the PC's own "
            "subnets (each at most a /24). One line per receiver: name, address, model and "
            "image, separated by tabs. Exit status 6 when none is found.");
    }
    void AddOptions(QCommandLineParser& parser) const override {
        parser.addOptions({
            {QStringLiteral("subnet"),
             QStringLiteral("Search this IPv4 range (at most 4096 addresses) instead of the "
                            "PC's own subnets."),
             QStringLiteral("CIDR")},
            {QStringLiteral("timeout"), QStringLiteral("End the search after this many seconds."),
             QStringLiteral("SECONDS")},
        });
    }
    // Returning false means a run without settings or a receiver address still works, and no
    // password is ever asked for.
    bool NeedsReceiver(const CommonOptions::TValues&) const override { return false; }

    int Run(TCommandContext& context) override {
        const TSearchScope scope = ScopeOf(context);
        TReceiverFinder finder;
        // Both connections use the finder as context, so the lambdas stop with it. Log lines go to
        // the host, while found receivers go to standard output as each is confirmed, hidden by
        // --quiet.
        QObject::connect(&finder, &TReceiverFinder::log, &finder,
                         [&context](const QString& line) { context.host.Log(line); });
        QObject::connect(
            &finder, &TReceiverFinder::found, &finder,
            [&context](const TFoundReceiver& receiver) { Say(context, Line(receiver)); });
        Search(finder, scope);
        // A cancelled search with no results therefore returns success, not esNoneFound.
        if (!finder.Found().isEmpty() || finder.WasCancelled())
            return esSuccess; // a Ctrl-C is reported by the caller
        // Under --quiet these lines are hidden, but status 6 still reports that none was found.
        Say(context, QStringLiteral("No receiver found."));
        Say(context, QStringLiteral("Type the receiver's IP address instead (the receiver shows "
                                    "it in its menu under the network settings), or search "
                                    "another range with --subnet."));
        return esNoneFound;
    }
};

} // namespace

// Returns a new command object on each call.
std::unique_ptr<TCommand> MakeFindCommand() {
    return std::make_unique<TFindCommand>();
}
