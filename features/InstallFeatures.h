#pragma once

// Builds every feature panel, the launchers and the About window's button into the main
// window. Passed to TMainWindow as its feature installer.

class TMainWindow;

void InstallFeatures(TMainWindow& form);
