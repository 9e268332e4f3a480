#pragma once

// The receiver's web interface over HTTP: the reload request of ServiceListReload, sent to the
// receiver's WebControl port with its user and password.

#include "receiver/Receiver.h"
#include "receiver/WebAccess.h"

class THttpWebAccess : public TWebAccess {
public:
    explicit THttpWebAccess(TReceiver receiver);

    TReloadResult ReloadChannelLists() override;

private:
    TReceiver m_receiver;
};
