// The last stage of the dialogue, after the census: the import options
// (message text path, dialect, date format, title placement) or the export
// notice, the dialect shown, and the confirmation.
#pragma once

#include <string>
#include <string_view>

#include "host/console.h"
#include "run/conversion.h"
#include "run/options.h"

namespace rw {

// The dialect of an answer: 0 (PAF 2.0) and 5 (My Roots) as read by
// LeadingNumber and rounded half to even; every other value, an empty answer
// and a number beyond 16 bits is PAF 2.1.
Dialect DialectOf(std::string_view answer);

// Asked on the console. Import: message text path, dialect, date format,
// title placement and the confirmation, into options. Export: its notice and confirmation. False on
// "N", which stops (the program ends with status 0).
bool AskOptions(const Conversion& c, Console& console, ImportOptions& options);

}  // namespace rw
