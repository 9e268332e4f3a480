#include "terminal/screen/TerminalLineStore.h"

#include <algorithm>

std::unique_ptr<TLine>& TLineStore::Slot(int row) {
    if (row >= 0)
        return m_screen[size_t(row)];
    const int ring = int(m_ring.size());
    if (row < -ring)
        return m_oldest; // row -BackRows
    return m_ring[(m_start + size_t(row + ring)) % m_ring.size()];
}

void TLineStore::Resize(int rows, int backRows) {
    // All lines oldest first, as one sequence; resizing only touches its oldest end.
    std::vector<std::unique_ptr<TLine>> all;
    all.reserve(m_screen.size() + m_ring.size() + 1);
    if (m_oldest)
        all.push_back(std::move(m_oldest));
    for (size_t i = 0; i < m_ring.size(); ++i)
        all.push_back(std::move(m_ring[(m_start + i) % m_ring.size()]));
    for (auto& line : m_screen)
        all.push_back(std::move(line));

    const size_t wanted = size_t(rows) + size_t(backRows);
    if (wanted < all.size()) {
        all.erase(all.begin(), all.begin() + std::ptrdiff_t(all.size() - wanted));
    } else {
        std::vector<std::unique_ptr<TLine>> fresh(wanted - all.size());
        for (auto& line : fresh)
            line = std::make_unique<TLine>();
        all.insert(all.begin(), std::make_move_iterator(fresh.begin()),
                   std::make_move_iterator(fresh.end()));
    }

    auto next = all.begin();
    m_oldest = backRows > 0 ? std::move(*next++) : nullptr;
    const std::ptrdiff_t ringSize = backRows > 0 ? backRows - 1 : 0;
    m_ring.assign(std::make_move_iterator(next), std::make_move_iterator(next + ringSize));
    m_screen.assign(std::make_move_iterator(next + ringSize), std::make_move_iterator(all.end()));
    m_start = 0;
}

void TLineStore::AgeHistory(int count) {
    if (!m_ring.empty())
        m_start = (m_start + size_t(count)) % m_ring.size();
}

void TLineStore::RotateScreen(int first, int middle, int last) {
    std::rotate(m_screen.begin() + first, m_screen.begin() + middle, m_screen.begin() + last);
}
