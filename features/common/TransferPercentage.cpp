#include "features/common/TransferPercentage.h"

#include <algorithm>

int TransferPercentage(qint64 count, qint64 total, int maximum) {
    if (total <= 0 || count <= 0)
        return 0;
    // In floating point: 100 × a count above 4 GiB does not fit 32 bits, and a 64-bit product
    // of a huge count could wrap.
    const double share =
        static_cast<double>(maximum) * static_cast<double>(count) / static_cast<double>(total);
    return static_cast<int>(std::min(share, static_cast<double>(maximum)));
}
