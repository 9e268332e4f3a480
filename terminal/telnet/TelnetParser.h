#pragma once

// The receive side of the telnet protocol as a pure state machine: fed the received blocks in
// order, it returns what the connection has to do, in order: deliver data, answer an option,
// raise an event, send a sub-negotiation. It does no I/O. A command split across blocks is
// continued with the next block.

#include <QByteArray>
#include <optional>
#include <vector>

struct TelnetAction {
    enum Kind {
        Data,         // deliver `bytes` (plain data) to the owner
        Answer,       // send `bytes` (IAC verb option)
        EndOfRecord,  // IAC EOR received
        LocalEcho,    // an ECHO negotiation: set LocalEcho to `localEcho` if given, notify
        SendLocation, // notify, then send IAC SB SEND-LOCATION <location> IAC SE
        SendTermType, // notify, then send IAC SB TERMINAL-TYPE IS <type> IAC SE
    };
    Kind kind;
    QByteArray bytes;
    std::optional<bool> localEcho;

    bool operator==(const TelnetAction&) const = default;
};

class TTelnetParser {
public:
    // Plain data collects up to this many bytes before it is handed on.
    static constexpr int DataBufferSize = 2049;
    // Sub-negotiation bytes kept while waiting for SE; only the first two are ever looked at,
    // the rest of an over-long one is dropped.
    static constexpr int MaxSubnegotiation = 256;

    // Parses one received block. Data still buffered at the end of the block is delivered as
    // the last action.
    std::vector<TelnetAction> Feed(const char* data, int len);
    // Forgets a half-received command (a new session starts clean).
    void Reset();

private:
    void ParseByte(unsigned char b, std::vector<TelnetAction>& out);
    void Command(unsigned char b, std::vector<TelnetAction>& out);
    void Negotiate(unsigned char verb, unsigned char option, std::vector<TelnetAction>& out);
    void EndSubnegotiation(std::vector<TelnetAction>& out);
    void AddData(unsigned char b, std::vector<TelnetAction>& out);
    void AddData(const char* bytes, int count, std::vector<TelnetAction>& out);
    void Flush(std::vector<TelnetAction>& out);

    bool m_command = false;   // the previous byte was IAC
    unsigned char m_verb = 0; // WILL/WONT/DO/DONT waiting for its option; 0 = none
    bool m_inSubnegotiation = false;
    QByteArray m_subnegotiation; // bytes since IAC SB
    QByteArray m_data;
};
