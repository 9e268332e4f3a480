#pragma once

// The ordered collection of a parsed listing's entries. It owns its entries; it can be moved
// but not copied. Entries keep their address while the collection lives.

#include "ftp/listing/FtpListItem.h"

#include <memory>
#include <vector>

class TFtpListItems {
public:
    using Storage = std::vector<std::unique_ptr<TFtpListItem>>;

    TFtpListItems() = default;
    TFtpListItems(TFtpListItems&&) noexcept = default;
    TFtpListItems& operator=(TFtpListItems&&) noexcept = default;

    qsizetype Count() const { return qsizetype(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    // The entry at index (0 .. Count() - 1), in listing order.
    const TFtpListItem& operator[](qsizetype index) const { return *m_items.at(size_t(index)); }
    TFtpListItem& operator[](qsizetype index) { return *m_items.at(size_t(index)); }

    // Appends an entry and returns it.
    TFtpListItem& Add(std::unique_ptr<TFtpListItem> item);
    void Clear() { m_items.clear(); }

    // Range-for over the entries: each element is a std::unique_ptr<TFtpListItem>.
    Storage::const_iterator begin() const { return m_items.begin(); }
    Storage::const_iterator end() const { return m_items.end(); }

private:
    Storage m_items;
};
