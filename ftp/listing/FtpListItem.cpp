#include "ftp/listing/FtpListItem.h"

// Out of line so that the class's virtual table lives in one object file.
TFtpListItem::~TFtpListItem() = default;
