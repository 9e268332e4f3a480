#pragma once

// The Media Files Management panel: a local file browser on the left, the receiver's
// recording folder on the right, transfers and deletions between them.

#include <QObject>

class TForm1;

class TMediaPanel : public QObject {
public:
    explicit TMediaPanel(TForm1& form);

private:
    TForm1& m_form;
    int m_lastPercentage = 0; // the percentage last shown for an FTP3 transfer
};
