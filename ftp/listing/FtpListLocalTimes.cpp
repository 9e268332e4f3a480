#include "ftp/listing/FtpListLocalTimes.h"

#include "ftp/listing/FtpListEntry.h"

QDateTime TFtpListLocalTimes::Get(quint64 packed) {
    if (!m_slots)
        m_slots = std::make_unique<TSlot[]>(size_t(1) << kSlotBits);
    // One slot per value, chosen by a multiplicative hash of it.
    TSlot& slot = m_slots[(packed * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits)];
    if (slot.packed != packed) {
        slot.time = TFtpListDateTime::Unpack(packed).ToDateTime(false);
        slot.packed = packed;
    }
    return slot.time;
}
