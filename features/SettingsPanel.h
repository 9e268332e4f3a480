#pragma once

// The Settings Backup panel: the receiver's channel and key files copied into the local
// enigma2, tuxbox and cfg folders, and restored from them.

#include <QObject>

class TForm1;

class TSettingsPanel : public QObject {
public:
    explicit TSettingsPanel(TForm1& form);

private:
    TForm1& m_form;
};
