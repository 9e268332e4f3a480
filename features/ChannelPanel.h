#pragma once

// The Upload Channel List panel: a channel list kept in a local folder sent to the receiver.

#include <QObject>

class TForm1;

class TChannelPanel : public QObject {
public:
    explicit TChannelPanel(TForm1& form);

private:
    TForm1& m_form;
};
