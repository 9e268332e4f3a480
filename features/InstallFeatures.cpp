#include "features/InstallFeatures.h"

#include "features/about/AboutWindow.h"
#include "features/channels/ChannelPanel.h"
#include "features/console/TelnetPanel.h"
#include "features/disk/HddPanel.h"
#include "features/finder/ReceiverSearch.h"
#include "features/launchers/Launchers.h"
#include "features/media/MediaPanel.h"
#include "features/packages/IpkPanel.h"
#include "features/settings/SettingsPanel.h"

void InstallFeatures(TMainWindow& form) {
    // Each unit is a child of the window and lives as long as it.
    new TTelnetPanel(form);
    new TSettingsPanel(form);
    new TMediaPanel(form);
    new THddPanel(form);
    new TChannelPanel(form);
    new TIpkPanel(form);
    new TAboutFeature(form);
    new TLaunchers(form);
    InstallReceiverSearch(form);
}
