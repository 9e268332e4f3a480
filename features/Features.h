#pragma once

// Builds every feature panel, the launchers and the About window's button into the main
// window. Passed to TForm1 as its feature installer.

class TForm1;

void InstallFeatures(TForm1& form);
