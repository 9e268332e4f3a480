#pragma once

// "Find receivers" in the Network panel: the search dialog, and the receiver the user picked
// turned into a new entry of the list (its host name as its name, its address and web port).
//
// VEXO_FIND_SUBNET (a CIDR such as 127.0.0.0/24) narrows the search to that range without
// multicast DNS: the demo sets it, so a search there never leaves the machine.

class TMainWindow;

void InstallReceiverSearch(TMainWindow& window);
