#include "ftp/listing/FtpListItems.h"

TFtpListItem& TFtpListItems::Add(std::unique_ptr<TFtpListItem> item) {
    m_items.push_back(std::move(item));
    return *m_items.back();
}
