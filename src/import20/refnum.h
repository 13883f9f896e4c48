// Record numbers of the PAF 2.0 dialect. A record or reference holds its
// number between two "@" signs (‹0 @12@INDI›, ‹@7@›), and that number
// indexes the import's number arrays directly.
#pragma once

#include <cstdint>
#include <string_view>

namespace rw::paf20 {

// The number that follows position at (the first "@" of the line, counted
// from 1; 0 when the line has none, so that the number is read from column
// 1), up to the next "@" or the end of the line. It is read as BASIC's VAL
// reads it: blanks anywhere are skipped, then a sign, digits and one decimal
// point; the value is rounded half to even, and a text that does not begin
// with a number reads 0. Values too large for any table saturate at
// +-kRefnumSaturation, so that range checks still catch them.
int64_t ReferenceNumber(std::string_view line, int at);

constexpr int64_t kRefnumSaturation = 1'000'000'000;

}  // namespace rw::paf20
