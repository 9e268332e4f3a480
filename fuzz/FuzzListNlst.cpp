// Fuzz entry: a listing parsed by the NLST parser, whether or not it would be chosen for it.

#include "FuzzListing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzOneParser("NLST", data, size, false, false);
    return 0;
}
