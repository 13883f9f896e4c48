#include "db/database.h"

#include <optional>

#include "host/program_end.h"

namespace rw {

namespace {

// Does step for each of the four files; the first failure ends the program
// once every file has had its turn.
template <typename Step>
void EachFile(Database& db, Step step) {
  std::optional<ProgramEnd> failed;
  for (RecordFile* file : {&db.names, &db.marriages, &db.messages, &db.locations}) {
    try {
      step(*file);
    } catch (const ProgramEnd& end) {
      if (!failed) failed = end;
    }
  }
  if (failed) throw *failed;
}

}  // namespace

void Database::Flush() {
  EachFile(*this, [](RecordFile& file) { file.Flush(); });
}

void Database::Close() {
  EachFile(*this, [](RecordFile& file) { file.Close(); });
}

void ClearPerson(Database& db) {
  ClearNameRecord(db.names);
  SetRecordEnd(db.messages, MessageRecord::record_mark, MessageRecord::record_end);
  SetRecordEnd(db.locations, LocationRecord::record_mark, LocationRecord::record_end);
}

void ClearMarriage(Database& db) { ClearMarriageRecord(db.marriages); }

}  // namespace rw
