#pragma once

#include "terminal/screen/TerminalLine.h"

#include <memory>
#include <utility>
#include <vector>

// The screen's lines: the screen rows and the history behind them, addressed by row number
// from -BackRows (oldest history) to Rows - 1.
//
// The history is a ring, so that aging it (every scroll of a full screen) costs the same
// whatever its length: only the ring's start moves. Row -BackRows lies outside the ring:
// the history keeps at most BackRows - 1 lines, so that row never ages.
//
// One vector owns the lines; the rows are plain pointers into it, so that moving rows (a
// scroll rotates the screen's rows by one) moves pointers and not owners.
class TLineStore {
public:
    TLineStore() = default;
    TLineStore(const TLineStore&) = delete;
    TLineStore& operator=(const TLineStore&) = delete;

    // Keeps the lines in their order, oldest first; blank ones are added, or surplus ones
    // freed, at the oldest end. Rows must be at least 1 and backRows at least 0.
    void Resize(int rows, int backRows);

    // The line at row, -BackRows() <= row < Rows().
    TLine& At(int row) { return *Slot(row); }
    const TLine& At(int row) const { return *const_cast<TLineStore*>(this)->Slot(row); }

    int Rows() const { return int(m_screen.size()); }
    int BackRows() const { return m_oldest != nullptr ? int(m_ring.size()) + 1 : 0; }

    // Every history row in the ring moves count rows older; the oldest ones come round to
    // rows -count .. -1 (count below the ring's size).
    void AgeHistory(int count);

    // Exchanges the lines of two rows.
    void Swap(int rowA, int rowB) { std::swap(Slot(rowA), Slot(rowB)); }

    // std::rotate over the screen rows first .. last - 1: row middle becomes row first.
    void RotateScreen(int first, int middle, int last);

private:
    TLine*& Slot(int row) {
        if (row >= 0)
            return m_screen[size_t(row)];
        return HistorySlot(row);
    }
    TLine*& HistorySlot(int row);
    std::vector<TLine*> OldestFirst() const;

    std::vector<std::unique_ptr<TLine>> m_lines; // owns the lines the rows point to, any order
    std::vector<TLine*> m_screen;                // rows 0 .. Rows - 1
    std::vector<TLine*> m_ring;                  // rows -(BackRows - 1) .. -1, from m_start
    TLine* m_oldest = nullptr;                   // row -BackRows, when BackRows > 0
    size_t m_start = 0;                          // the ring slot of the oldest ring row
};
