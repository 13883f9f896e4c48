/*
 * Writes the whole export in a fixed order: header, individuals, families, trailer. The ExportRun
 * built at the start loads what the two record passes share, and the steps append to its one
 * writer, so the order of the calls is the order in the file.
 */
#include "export/export.h"

#include "base/text.h"
#include "export/export_run.h"
#include "export/format_lines.h"

namespace rw {
namespace {

void WriteHeader(ExportRun& run) {
  if (IsModern(run)) {
    WriteModernHeader(run);
    return;
  }
  run.out.Line({"0 HEAD"});
  run.out.Line({"1 SOUR Rootwell 4.5"});
  run.out.Line({"1 DEST PAF"});
  run.out.Line({"1 DATE ", HeaderDateText(Today())});
  const std::string& name =
      run.c.gedcom_file_line.empty() ? run.c.gedcom_name : run.c.gedcom_file_line;
  run.out.Line({"1 FILE ", Capitals(Trim(name))});
}

void WriteTrailer(ExportRun& run) {
  run.out.Line({"0 TRLR"});
  // The file is closed before the finish is told.
  run.out.Close();
  run.c.status.ExportFinished();
}

// The identities of the files that are there.
std::vector<FileIdentity> IdentitiesOf(const std::vector<std::string>& paths) {
  std::vector<FileIdentity> identities;
  for (const std::string& path : paths) {
    const FileIdentity identity = path.empty() ? FileIdentity{} : IdentityOf(path);
    if (identity.known()) identities.push_back(identity);
  }
  return identities;
}

}  // namespace

// Members are initialised in the order ExportRun declares them, not as listed here: in_use reads
// marriages and names, so both must stay declared before it. The record counts are the next number
// less one, so a next number of 1 gives an empty table.
ExportRun::ExportRun(Conversion& conversion, const ExportOptions& export_options)
    : c(conversion),
      options(export_options),
      names(conversion.db.names, conversion.people_census - 1),
      marriages(conversion.db.marriages, conversion.next_marriage_number - 1),
      places(conversion.db.locations, conversion.next_location_number - 1),
      in_use(MarriagesInUse(marriages, names)),
      out(conversion.gedcom_out, conversion.gedcom_name),
      database_files(IdentitiesOf(DatabaseFilesIn(conversion.db.location.dir))),
      output_files(
          IdentitiesOf({conversion.gedcom_out.target(), conversion.gedcom_out.temporary()})) {
  if (IsModern(*this)) links = FamilyLinks(names, marriages, in_use);
}

void ExportGedcom(Conversion& c, const ExportOptions& options) {
  c.status.PassStarted(Pass::kExportNames);
  ExportRun run(c, options);
  WriteHeader(run);
  WriteIndividuals(run);
  WriteFamilies(run);
  WriteTrailer(run);
  c.message_text_in.Close();
}

}  // namespace rw
