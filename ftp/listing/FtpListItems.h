#pragma once

// The ordered collection of a parsed listing's entries.
//
// A listing can hold many thousand entries, so they are not kept as TFtpListItem objects
// (a dozen strings each) but as compact records: the entry's texts are pieces of its listing
// line (which the raw listing holds already) or indexes into one table of shared texts.
// Reading an entry builds a TFtpListItem from its record:
//   - items[i] returns a reference to a built entry that stays valid while fewer than
//     CachedItems other entries are read after it; copy the entry, or the fields you need,
//     to keep them longer;
//   - the range-for hands out each entry as a small handle that owns the built entry
//     (item->ItemName, item.get()).
// Reading is not thread-safe, even through const: the built entries are cached.

#include "ftp/listing/FtpListEntry.h"
#include "ftp/listing/FtpListItem.h"
#include "ftp/listing/FtpListLocalTimes.h"

#include <QString>
#include <QStringView>
#include <array>
#include <memory>
#include <vector>

class TFtpListItems {
public:
    // How many built entries items[i] keeps at a time.
    static constexpr size_t CachedItems = 64;

    // One entry of the range-for: owns the built entry (or points at a stored one).
    class Handle {
    public:
        Handle(std::unique_ptr<TFtpListItem> owned, const TFtpListItem* item)
            : m_owned(std::move(owned))
            , m_item(item) {}
        const TFtpListItem* get() const { return m_item; }
        const TFtpListItem* operator->() const { return m_item; }
        const TFtpListItem& operator*() const { return *m_item; }

    private:
        std::unique_ptr<TFtpListItem> m_owned;
        const TFtpListItem* m_item;
    };

    class Iterator {
    public:
        Iterator(const TFtpListItems* items, qsizetype index)
            : m_items(items)
            , m_index(index) {}
        Handle operator*() const { return m_items->Take(m_index); }
        Iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_index == other.m_index; }
        bool operator!=(const Iterator& other) const { return m_index != other.m_index; }

    private:
        const TFtpListItems* m_items;
        qsizetype m_index;
    };

    TFtpListItems();
    ~TFtpListItems();
    TFtpListItems(TFtpListItems&&) noexcept;
    TFtpListItems& operator=(TFtpListItems&&) noexcept;

    qsizetype Count() const { return qsizetype(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }

    // The entry at index (0 .. Count() - 1), in listing order (see above for how long the
    // reference lasts).
    const TFtpListItem& operator[](qsizetype index) const;

    // The entry at index as a new object of its class.
    std::unique_ptr<TFtpListItem> Build(qsizetype index) const;

    // Appends a filled entry; it is kept as a record where its fields allow.
    void Add(std::unique_ptr<TFtpListItem> item);
    // Appends a record a parser made (its texts made with the functions below).
    void Append(TFtpListEntry&& entry) { m_entries.push_back(std::move(entry)); }
    void Reserve(qsizetype count) { m_entries.reserve(size_t(count)); }
    void Clear();

    // Texts of a record: piece is found in line (a piece that lies in the line's own
    // characters is taken without a search), or else kept in the table.
    TFtpListText Locate(const QString& line, QStringView piece, bool fromEnd);
    // A text kept in the table; equal texts met shortly before share one copy.
    quint32 Share(QStringView text);
    // Node number and block count, kept only when one of them is not 0.
    quint32 Numbers(qint64 node, qint64 blocks);

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, Count()); }

private:
    struct Cached {
        qsizetype Index = -1;
        std::unique_ptr<TFtpListItem> Item;
    };

    Handle Take(qsizetype index) const;
    QString Text(const TFtpListEntry& entry, TFtpListText text) const;
    quint32 AddText(QString text);
    bool AddRecord(const TFtpListItem& item);

    std::vector<TFtpListEntry> m_entries;
    std::vector<QString> m_texts;                        // [0] is the empty text
    std::vector<std::array<qint64, 2>> m_numbers;        // node number, block count
    std::vector<std::unique_ptr<TFtpListItem>> m_wholes; // entries no record can hold
    std::array<quint32, 16> m_recentTexts{};             // table indexes, for Share
    size_t m_nextRecent = 0;
    mutable std::array<Cached, CachedItems> m_cache;
    mutable size_t m_nextCached = 0;
    mutable TFtpListLocalTimes m_localTimes;
};
