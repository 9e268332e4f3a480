#pragma once

// What the listing fuzz entries share: the input decoded into a raw listing as a session
// stores it, and a parse by one parser of the default registry.

#include <cstddef>
#include <cstdint>

class QDateTime;
struct TFtpRawListing;

// The input as listing text: UTF-8 for even lengths, ISO 8859-1 for odd ones (the two ways a
// session decodes a listing), so the corpus files stay plain listings.
TFtpRawListing FuzzRawListing(const uint8_t* data, size_t size, bool details, bool machine);

// A fixed "now", so one input always parses the same way.
QDateTime FuzzNow();

// Asks the parser named formatName whether it takes the listing, then lets it parse the
// listing whatever the answer, and reads every entry back.
void FuzzOneParser(const char* formatName, const uint8_t* data, size_t size, bool details,
                   bool machine);
