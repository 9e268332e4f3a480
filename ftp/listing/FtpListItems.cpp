/*
 * Keeps listing entries compactly and builds TFtpListItem objects when they are read. Add first
 * tries AddRecord, which turns a plain item with no time or an exact UTC time into a TFtpListEntry
 * that locates its texts in its line; any other item is kept whole in m_wholes, with its index in
 * Extra. operator[] returns whole items as stored and builds the rest into a small ring cache,
 * where each build lives until its slot is reused. Take hands the caller a fresh build, or an
 * unowned pointer to a whole item.
 */
#include "ftp/listing/FtpListItems.h"

#include <typeinfo>

TFtpListItems::TFtpListItems()
    : m_texts(1) {}

TFtpListItems::~TFtpListItems() = default;
TFtpListItems::TFtpListItems(TFtpListItems&&) noexcept = default;
TFtpListItems& TFtpListItems::operator=(TFtpListItems&&) noexcept = default;

void TFtpListItems::Clear() {
    *this = TFtpListItems();
}

const TFtpListItem& TFtpListItems::operator[](qsizetype index) const {
    const TFtpListEntry& entry = m_entries.at(size_t(index));
    if (entry.Flags & TFtpListEntry::WholeItem)
        return *m_wholes[entry.Extra];
    // The most recently built entries first: callers read several fields of one entry.
    for (size_t back = 1; back <= m_cache.size(); ++back) {
        // Searches backwards from the slot filled last: with 4 slots and m_nextCached at 1, it
        // reads slots 0, 3, 2 and then 1.
        const Cached& cached = m_cache[(m_nextCached + m_cache.size() - back) % m_cache.size()];
        if (cached.Index == index)
            return *cached.Item;
    }
    // On a miss, the oldest slot gets the new build.
    Cached& slot = m_cache[m_nextCached];
    m_nextCached = (m_nextCached + 1) % m_cache.size();
    slot.Item = Build(index);
    slot.Index = index;
    return *slot.Item;
}

TFtpListItems::Handle TFtpListItems::Take(qsizetype index) const {
    const TFtpListEntry& entry = m_entries.at(size_t(index));
    if (entry.Flags & TFtpListEntry::WholeItem)
        return Handle(nullptr, m_wholes[entry.Extra].get());
    std::unique_ptr<TFtpListItem> item = Build(index);
    const TFtpListItem* pointer = item.get();
    return Handle(std::move(item), pointer);
}

QString TFtpListItems::Text(const TFtpListEntry& entry, TFtpListText text) const {
    if (text.From == TFtpListText::InTable)
        return m_texts[text.Length];
    if (text.From == 0 && text.Length == quint32(entry.Line.size()))
        return entry.Line; // the whole line: shared, not copied
    return entry.Line.mid(text.From, text.Length);
}

std::unique_ptr<TFtpListItem> TFtpListItems::Build(qsizetype index) const {
    const TFtpListEntry& entry = m_entries.at(size_t(index));
    if (entry.Flags & TFtpListEntry::WholeItem) {
        const TFtpListItem& whole = *m_wholes[entry.Extra];
        // A TFtpUnixListItem is copied as one, and any other whole item is copied as a plain
        // TFtpListItem.
        if (auto* unixItem = dynamic_cast<const TFtpUnixListItem*>(&whole))
            return std::make_unique<TFtpUnixListItem>(*unixItem);
        return std::make_unique<TFtpListItem>(whole);
    }
    std::unique_ptr<TFtpListItem> item;
    if (entry.Flags & TFtpListEntry::UnixItem) {
        auto unixItem = std::make_unique<TFtpUnixListItem>();
        unixItem->OwnerField = m_texts[entry.Owner];
        unixItem->GroupField = m_texts[entry.Group];
        unixItem->HardLinks = entry.HardLinks;
        unixItem->LinkTarget = Text(entry, entry.Target);
        // Extra 0 leaves both numbers at 0; otherwise Extra - 1 is the pair's index in m_numbers.
        if (entry.Extra != 0) {
            unixItem->NodeNumber = m_numbers[entry.Extra - 1][0];
            unixItem->AllocatedBlocks = m_numbers[entry.Extra - 1][1];
        }
        item = std::move(unixItem);
    } else {
        item = std::make_unique<TFtpListItem>();
    }
    item->ItemSize = entry.Size;
    item->RawLine = entry.Line;
    item->ItemName = Text(entry, entry.Name);
    item->SizeKnown = entry.Flags & TFtpListEntry::SizeKnown;
    item->ModifiedKnown = entry.Flags & TFtpListEntry::ModifiedKnown;
    // UTC times are unpacked directly, and local ones come from m_localTimes by their packed
    // value.
    if (item->ModifiedKnown && (entry.Flags & TFtpListEntry::UtcTime))
        item->ModifiedTime = TFtpListDateTime::Unpack(entry.Modified).ToDateTime(true);
    else if (item->ModifiedKnown)
        item->ModifiedTime = m_localTimes.Get(entry.Modified);
    item->ItemKind = TFtpListItemKind(entry.Kind);
    item->PermissionText = Text(entry, entry.Permission);
    if (auto* unixItem = dynamic_cast<TFtpUnixListItem*>(item.get())) {
        // The rights are the permission field's three groups of three letters.
        unixItem->OwnerRights = unixItem->PermissionText.mid(1, 3);
        unixItem->GroupRights = unixItem->PermissionText.mid(4, 3);
        unixItem->OtherRights = unixItem->PermissionText.mid(7, 3);
    }
    return item;
}

quint32 TFtpListItems::AddText(QString text) {
    m_texts.push_back(std::move(text));
    return quint32(m_texts.size() - 1);
}

TFtpListText TFtpListItems::Locate(const QString& line, QStringView piece, bool fromEnd) {
    if (piece.isEmpty())
        return {};
    const QStringView whole(line);
    const char16_t* begin = whole.utf16();
    const char16_t* at = piece.utf16();
    qsizetype from = -1;
    // A view into the line itself gets its offset from the pointers, so a word that also appears
    // earlier in the line still maps to its own place. Otherwise the line is searched, and names
    // are searched from the end.
    if (at >= begin && at + piece.size() <= begin + whole.size())
        from = at - begin;
    else
        from = fromEnd ? whole.lastIndexOf(piece) : whole.indexOf(piece);
    if (from < 0)
        return TFtpListText::Table(AddText(piece.toString()));
    return {quint32(from), quint32(piece.size())};
}

quint32 TFtpListItems::Share(QStringView text) {
    if (text.isEmpty())
        return 0;
    // Only the texts remembered in m_recentTexts are compared, with index 0 skipped, so a repeated
    // owner or group is shared only when it recurs soon.
    for (quint32 index : m_recentTexts) {
        if (index != 0 && m_texts[index] == text)
            return index;
    }
    const quint32 index = AddText(text.toString());
    m_recentTexts[m_nextRecent] = index;
    m_nextRecent = (m_nextRecent + 1) % m_recentTexts.size();
    return index;
}

quint32 TFtpListItems::Numbers(qint64 node, qint64 blocks) {
    if (node == 0 && blocks == 0)
        return 0;
    m_numbers.push_back({node, blocks});
    // The returned number is one past the pair's index, which leaves 0 for the all-zero pair.
    return quint32(m_numbers.size());
}

// A plain entry whose time is absent or UTC becomes a record; anything else is kept whole.
bool TFtpListItems::AddRecord(const TFtpListItem& item) {
    // typeid compares dynamic types, so every derived item, Unix ones included, is kept whole.
    if (typeid(item) != typeid(TFtpListItem))
        return false;
    TFtpListEntry entry;
    if (!item.ModifiedTime.isNull()) {
        const QDate date = item.ModifiedTime.date();
        const QTime time = item.ModifiedTime.time();
        const TFtpListDateTime parts{date.year(),   date.month(),  date.day(), time.hour(),
                                     time.minute(), time.second(), time.msec()};
        // The time becomes a record only if rebuilding its parts as UTC gives the same instant and
        // time spec. Local times, years outside 1 to 9999 and times not marked known are therefore
        // kept whole.
        const QDateTime rebuilt = parts.ToDateTime(true);
        if (date.year() < 1 || date.year() > 9999 || rebuilt != item.ModifiedTime ||
            rebuilt.timeSpec() != item.ModifiedTime.timeSpec() || !item.ModifiedKnown)
            return false;
        entry.Modified = parts.Pack();
        entry.Flags |= TFtpListEntry::UtcTime;
    } else if (item.ModifiedKnown) {
        return false;
    }
    entry.Line = item.RawLine;
    entry.Size = item.ItemSize;
    entry.Name = Locate(entry.Line, item.ItemName, true);
    entry.Permission = Locate(entry.Line, item.PermissionText, false);
    entry.Kind = item.ItemKind;
    entry.Flags = quint8((entry.Flags & ~TFtpListEntry::SizeKnown) |
                         (item.SizeKnown ? TFtpListEntry::SizeKnown : 0) |
                         (item.ModifiedKnown ? TFtpListEntry::ModifiedKnown : 0));
    Append(std::move(entry));
    return true;
}

void TFtpListItems::Add(std::unique_ptr<TFtpListItem> item) {
    if (AddRecord(*item))
        return;
    TFtpListEntry entry;
    entry.Flags = TFtpListEntry::WholeItem;
    entry.Extra = quint32(m_wholes.size());
    m_wholes.push_back(std::move(item));
    Append(std::move(entry));
}
