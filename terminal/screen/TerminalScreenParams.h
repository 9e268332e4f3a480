#pragma once

#include <string_view>

// Reads the numeric parameters of a collected control sequence ("[12;40" ...): spaces are
// skipped, digits read (none gives 0), values capped so a hostile stream cannot overflow.
class TParamReader {
public:
    TParamReader(std::string_view buffer, size_t pos, int cap)
        : m_buffer(buffer)
        , m_pos(pos)
        , m_cap(cap) {}

    int Next() {
        SkipSpaces();
        int value = 0;
        while (m_pos < m_buffer.size() && IsDigit(m_buffer[m_pos])) {
            value = value * 10 + (m_buffer[m_pos++] - '0');
            if (value > m_cap)
                value = m_cap;
        }
        return value;
    }

    // Consumes a ";" that follows (spaces skipped); false when there is none.
    bool Separator() {
        SkipSpaces();
        if (m_pos < m_buffer.size() && m_buffer[m_pos] == ';') {
            ++m_pos;
            return true;
        }
        return false;
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

private:
    void SkipSpaces() {
        while (m_pos < m_buffer.size() && m_buffer[m_pos] == ' ')
            ++m_pos;
    }

    std::string_view m_buffer;
    size_t m_pos;
    int m_cap;
};
