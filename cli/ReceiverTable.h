#pragma once

// The receivers as "vexo-cli receivers list" prints them: one line each, "*" before the
// current one, then its name, address, ports, user and way in, every column as wide as its
// widest entry so the columns stand under each other.

#include "receiver/ReceiverList.h"

#include <QStringList>

namespace ReceiverTable {

QStringList Lines(const TReceiverList& receivers);

QString WayInText(TWayIn wayIn);

} // namespace ReceiverTable
