// Fuzz entry: a listing parsed by the Unitree parser, whether or not it would be chosen for it.

#include "FuzzListing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzOneParser("Unitree", data, size, true, false);
    return 0;
}
