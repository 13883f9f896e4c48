/*
 * Resets the record buffers of c.db in place, so what they hold must be stored before the call.
 */
#include "import21/clear_steps.h"

namespace rw {

void CLEARNAME(Conversion& c) {
  ClearNameRecord(c.db.names);
  SetRecordEnd(c.db.messages, MessageRecord::recordMark, MessageRecord::recordEnd);
  SetRecordEnd(c.db.locations, LocationRecord::recordMark, LocationRecord::recordEnd);
}

void CLEARMARR(Conversion& c) { ClearMarriageRecord(c.db.marriages); }

}  // namespace rw
