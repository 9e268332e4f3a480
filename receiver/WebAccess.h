#pragma once

// The receiver's web interface, as a job reaches it: today the reload of its channel lists
// after a new list was uploaded. Implemented over Qt Network (HttpWebAccess).

#include "receiver/ServiceListReload.h"

class TWebAccess {
public:
    virtual ~TWebAccess() = default;

    virtual TReloadResult ReloadChannelLists() = 0;
};
