/*
 * Keeps every line in one oldest-first order, split three ways: the single oldest history line, a
 * ring of the other history lines read from m_start, and the screen rows. Resize rebuilds that
 * split from OldestFirst, AgeHistory only moves the ring's start, and Swap and RotateScreen move
 * pointers, so the lines owned by m_lines never move.
 */
#include "terminal/screen/TerminalLineStore.h"

#include <algorithm>
#include <unordered_set>

// Row -1 maps to the slot just before m_start, the newest: ring 3 and m_start 1 give row -1 slot 0
// and row -3 slot 1. Rows below -ring, which is every negative row when the ring is empty, give
// the oldest line.
TLine*& TLineStore::HistorySlot(int row) {
    const int ring = int(m_ring.size());
    if (row < -ring)
        return m_oldest; // row -BackRows
    return m_ring[(m_start + size_t(row + ring)) % m_ring.size()];
}

std::vector<TLine*> TLineStore::OldestFirst() const {
    std::vector<TLine*> all;
    all.reserve(m_lines.size());
    if (m_oldest != nullptr)
        all.push_back(m_oldest);
    for (size_t i = 0; i < m_ring.size(); ++i)
        all.push_back(m_ring[(m_start + i) % m_ring.size()]);
    all.insert(all.end(), m_screen.begin(), m_screen.end());
    return all;
}

void TLineStore::Resize(int rows, int backRows) {
    // All lines oldest first, as one sequence; resizing only touches its oldest end.
    std::vector<TLine*> all = OldestFirst();
    const size_t wanted = size_t(rows) + size_t(backRows);
    if (wanted < all.size()) {
        // The surplus lines are at the front of the sequence; they are found by pointer because
        // m_lines holds the owners in any order.
        const std::unordered_set<TLine*> surplus(all.begin(),
                                                 all.begin() + std::ptrdiff_t(all.size() - wanted));
        std::erase_if(m_lines, [&](const std::unique_ptr<TLine>& line) {
            return surplus.count(line.get()) != 0;
        });
        all.erase(all.begin(), all.begin() + std::ptrdiff_t(all.size() - wanted));
    } else {
        std::vector<TLine*> fresh;
        for (size_t i = all.size(); i < wanted; ++i) {
            m_lines.push_back(std::make_unique<TLine>());
            fresh.push_back(m_lines.back().get());
        }
        all.insert(all.begin(), fresh.begin(), fresh.end());
    }

    auto next = all.begin();
    m_oldest = backRows > 0 ? *next++ : nullptr;
    const std::ptrdiff_t ringSize = backRows > 0 ? backRows - 1 : 0;
    m_ring.assign(next, next + ringSize);
    m_screen.assign(next + ringSize, all.end());
    // The sequence is now in order from its first element, so the ring starts at slot 0.
    m_start = 0;
}

void TLineStore::AgeHistory(int count) {
    if (!m_ring.empty())
        m_start = (m_start + size_t(count)) % m_ring.size();
}

void TLineStore::RotateScreen(int first, int middle, int last) {
    std::rotate(m_screen.begin() + first, m_screen.begin() + middle, m_screen.begin() + last);
}
