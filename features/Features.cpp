#include "features/Features.h"

#include "features/AboutWindow.h"
#include "features/ChannelPanel.h"
#include "features/HddPanel.h"
#include "features/IpkPanel.h"
#include "features/Launchers.h"
#include "features/MediaPanel.h"
#include "features/SettingsPanel.h"
#include "features/TelnetPanel.h"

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
}
