/*
 * Turns received bytes into a list of TelnetAction. While no command is pending, Feed takes plain
 * data up to the next IAC in one run. It switches to ParseByte, one byte at a time, while an IAC,
 * verb or sub-negotiation is under way. m_command, m_verb and m_inSubnegotiation survive between
 * Feed calls, so a command split over two blocks is finished with the next one. Data bytes gather
 * in m_data and leave as Data actions whenever DataBufferSize bytes are held, and again at the end
 * of every Feed.
 */
#include "terminal/telnet/TelnetParser.h"

#include "terminal/telnet/TelnetCodes.h"
#include "terminal/telnet/TelnetOptions.h"

#include <algorithm>
#include <cstring>
#include <utility>

using namespace telnet;

// Example: IAC WILL 1 'a' 'b' gives Answer(IAC DO 1), then LocalEcho(false), then Data "ab" from
// the final flush.
std::vector<TelnetAction> TTelnetParser::Feed(const char* data, int len) {
    std::vector<TelnetAction> out;
    int i = 0;
    while (i < len) {
        // Any pending command state sends the byte through the state machine instead of the run
        // scan.
        if (m_command || m_verb != 0 || m_inSubnegotiation) {
            ParseByte(static_cast<unsigned char>(data[i++]), out);
            continue;
        }
        // Plain data up to the next IAC is taken as one run.
        const char* run = data + i;
        const auto* iac = static_cast<const char*>(std::memchr(run, IAC, size_t(len - i)));
        const int runLength = iac ? int(iac - run) : len - i;
        AddData(run, runLength, out);
        i += runLength;
        // The run stopped at an IAC, which is consumed here; the byte after it is read as a
        // command.
        if (i < len) {
            m_command = true;
            ++i;
        }
    }
    // m_data is always empty between Feed calls, so no data waits for a later block.
    Flush(out);
    return out;
}

void TTelnetParser::Reset() {
    m_command = false;
    m_verb = 0;
    m_inSubnegotiation = false;
    m_subnegotiation.clear();
    m_data.clear();
}

void TTelnetParser::ParseByte(unsigned char b, std::vector<TelnetAction>& out) {
    if (m_verb != 0) {
        // The byte after a verb is its option; the verb is cleared afterwards, so the next byte is
        // data again.
        Negotiate(m_verb, b, out);
        m_verb = 0;
        m_subnegotiation.clear();
    } else if (m_inSubnegotiation) {
        // SE ends the sub-negotiation with or without IAC before it; the IAC of IAC SE is
        // collected as the last byte.
        if (b == SE)
            EndSubnegotiation(out);
        else if (m_subnegotiation.size() < MaxSubnegotiation)
            m_subnegotiation.append(static_cast<char>(b));
    } else if (!m_command) {
        if (b == IAC)
            m_command = true;
        else
            AddData(b, out);
    } else {
        // The flag is cleared before Command runs, because Command may set the next state itself.
        m_command = false;
        Command(b, out);
    }
}

void TTelnetParser::Command(unsigned char b, std::vector<TelnetAction>& out) {
    switch (b) {
    case EOR:
        out.push_back({TelnetAction::EndOfRecord, {}, {}});
        break;
    case SB:
        // The following bytes up to SE go to m_subnegotiation; IAC SB 24 1 IAC SE collects 24, 1,
        // 255 and then ends on SE.
        m_inSubnegotiation = true;
        break;
    case WILL:
    case WONT:
    case DO:
    case DONT:
        // The verb is held until its option byte arrives, possibly in the next block.
        m_verb = b;
        break;
    case IAC: // IAC IAC is an escaped data byte 255
        AddData(b, out);
        break;
    default: // NOP, DM, BRK, IP, AO, AYT, EC, EL, GA, SE outside a sub-negotiation: ignored
        break;
    }
}

void TTelnetParser::Negotiate(unsigned char verb, unsigned char option,
                              std::vector<TelnetAction>& out) {
    // Example: DO 24 answers IAC WILL 24; DO with an option missing from the table answers IAC
    // WONT option.
    const TelnetResponse response = NegotiationResponse(verb, option);
    if (response.replyVerb != 0) {
        const char answer[] = {static_cast<char>(IAC), static_cast<char>(response.replyVerb),
                               static_cast<char>(option)};
        out.push_back({TelnetAction::Answer, QByteArray(answer, 3), {}});
    }
    switch (response.effect) {
    case TelnetEffect::None:
        break;
    case TelnetEffect::EchoByServer:
        out.push_back({TelnetAction::LocalEcho, {}, false});
        break;
    case TelnetEffect::EchoByClient:
        out.push_back({TelnetAction::LocalEcho, {}, true});
        break;
    case TelnetEffect::EchoNotify:
        out.push_back({TelnetAction::LocalEcho, {}, std::nullopt});
        break;
    case TelnetEffect::SendLocation:
        out.push_back({TelnetAction::SendLocation, {}, {}});
        break;
    }
}

void TTelnetParser::EndSubnegotiation(std::vector<TelnetAction>& out) {
    m_inSubnegotiation = false;
    // The collected bytes are taken out, leaving the buffer empty for the next sub-negotiation.
    const QByteArray text = std::exchange(m_subnegotiation, {});
    // TERMINAL-TYPE SEND; every other sub-negotiation is ignored.
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == TERMINAL_TYPE &&
        static_cast<unsigned char>(text[1]) == SEND)
        out.push_back({TelnetAction::SendTermType, {}, {}});
}

void TTelnetParser::AddData(unsigned char b, std::vector<TelnetAction>& out) {
    const char c = static_cast<char>(b);
    AddData(&c, 1, out);
}

// Example: with 2000 bytes held and count 100, 49 are taken, the buffer reaches 2049 and is
// flushed, then the remaining 51 start a new buffer.
void TTelnetParser::AddData(const char* bytes, int count, std::vector<TelnetAction>& out) {
    while (count > 0) {
        if (m_data.isEmpty())
            m_data.reserve(DataBufferSize);
        const int taken = std::min(count, DataBufferSize - int(m_data.size()));
        m_data.append(bytes, taken);
        bytes += taken;
        count -= taken;
        if (m_data.size() >= DataBufferSize)
            Flush(out);
    }
}

void TTelnetParser::Flush(std::vector<TelnetAction>& out) {
    if (m_data.isEmpty())
        return;
    // The buffer is moved into the action, leaving m_data empty.
    out.push_back({TelnetAction::Data, std::exchange(m_data, {}), {}});
}
