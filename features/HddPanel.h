#pragma once

// The Hard Disk Drive Manager panel: the receiver's disk unmounted, formatted with ext4,
// mounted on the recording folder, by shell commands typed into the panel's terminal.

#include <QObject>

class TForm1;

class THddPanel : public QObject {
public:
    explicit THddPanel(TForm1& form);

private:
    TForm1& m_form;
};
