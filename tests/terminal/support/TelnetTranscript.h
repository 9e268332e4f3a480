#pragma once

// Renders telnet byte streams and parser actions as readable text for test comparisons and
// logs: "IAC DO TERMINAL-TYPE", "data 'login: '", "SB TERMINAL-TYPE IS 'VT100' SE".

#include "terminal/telnet/TelnetParser.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

namespace transcript {

// A byte string from byte values: Bytes({255, 253, 24}) is IAC DO TERMINAL-TYPE.
QByteArray Bytes(std::initializer_list<int> values);
QString OptionName(unsigned char option);
// The commands in a byte stream, one entry each; plain data runs become "data '...'".
QStringList Describe(const QByteArray& bytes);
// Parser actions, data blocks left out (they are compared separately).
QStringList DescribeEvents(const std::vector<TelnetAction>& actions);
// All data bytes of the actions, concatenated.
QByteArray DataOf(const std::vector<TelnetAction>& actions);

} // namespace transcript
