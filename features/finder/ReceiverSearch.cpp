/*
 * Installs the window's receiver search. Each request opens the find dialog with a scope read from
 * the environment, and the receiver picked there becomes a profile holding its name, address and
 * web port. A closed or cancelled dialog gives no profile.
 */
#include "features/finder/ReceiverSearch.h"

#include "app/MainWindow.h"
#include "features/finder/FindReceiversDialog.h"
#include "receiver/discovery/SearchScope.h"

#include <QProcessEnvironment>

namespace {

TSearchScope WindowScope() {
    const QString only =
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("VEXO_FIND_SUBNET"));
    // Without the variable, a default-built scope is searched.
    if (only.isEmpty())
        return {};
    const std::optional<TSubnet> subnet = ParseSubnet(only);
    // A range that is no range searches nothing rather than the whole network.
    return TSearchScope(subnet ? QList<TSubnet>{*subnet} : QList<TSubnet>{}, false);
}

} // namespace

void InstallReceiverSearch(TMainWindow& window) {
    window.SetReceiverSearch([&window]() -> std::optional<TReceiverProfile> {
        // The scope is read anew on every search, not once at install.
        const std::optional<TFoundReceiver> found = ChooseFoundReceiver(&window, WindowScope());
        if (!found)
            return std::nullopt;
        TReceiverProfile profile;
        profile.name = found->name;
        profile.connection.address = found->address;
        profile.connection.webPort = found->webPort;
        return profile;
    });
}
