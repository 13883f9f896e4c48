#include "db/database.h"

#include <optional>

#include "host/program_end.h"

namespace rw {

void Database::Flush() {
  std::optional<ProgramEnd> failed;
  for (RecordFile* file : {&names, &marriages, &messages, &locations}) {
    try {
      file->Flush();
    } catch (const ProgramEnd& end) {
      if (!failed) failed = end;
    }
  }
  if (failed) throw *failed;
}

void Database::Close() {
  std::optional<ProgramEnd> failed;
  for (RecordFile* file : {&names, &marriages, &messages, &locations}) {
    try {
      file->Close();
    } catch (const ProgramEnd& end) {
      if (!failed) failed = end;
    }
  }
  if (failed) throw *failed;
}

void ClearPerson(Database& db) {
  ClearNameRecord(db.names);
  SetRecordEnd(db.messages, MessageRecord::record_mark, MessageRecord::record_end);
  SetRecordEnd(db.locations, LocationRecord::record_mark, LocationRecord::record_end);
}

void ClearMarriage(Database& db) { ClearMarriageRecord(db.marriages); }

}  // namespace rw
