#pragma once

// Shares equal short texts between the entries of one listing. Long listings repeat the same
// few permission, rights, owner and group texts on every line; keeping one copy of each (Qt
// strings share their data) saves an allocation per field and entry. The pool remembers only
// the most recent texts, so it costs a few comparisons and never grows.

#include <QString>
#include <array>

class TFtpListTextPool {
public:
    // A copy of text that shares its data with a recent equal text, if there was one.
    QString Intern(const QString& text) {
        if (text.isEmpty())
            return text;
        for (const QString& recent : m_recent) {
            if (recent.size() == text.size() && recent == text)
                return recent;
        }
        m_recent[m_next] = text;
        m_next = (m_next + 1) % m_recent.size();
        return text;
    }

private:
    std::array<QString, 32> m_recent;
    size_t m_next = 0;
};
