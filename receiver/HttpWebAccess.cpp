/*
 * Forwards the reload to ReloadServiceLists with the stored receiver's address, its web port as
 * text, user and password.
 */
#include "receiver/HttpWebAccess.h"

#include <utility>

THttpWebAccess::THttpWebAccess(TReceiver receiver)
    : m_receiver(std::move(receiver)) {}

TReloadResult THttpWebAccess::ReloadChannelLists() {
    return ReloadServiceLists({m_receiver.address, QString::number(m_receiver.webPort),
                               m_receiver.user, m_receiver.password});
}
