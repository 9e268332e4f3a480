#pragma once

// The IPK Installer panel: a package file uploaded to the receiver's /tmp and installed there
// by the package manager, typed into the panel's terminal.

#include <QObject>

class TForm1;

class TIpkPanel : public QObject {
public:
    explicit TIpkPanel(TForm1& form);

private:
    TForm1& m_form;
};
