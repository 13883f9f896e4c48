#include "export/export.h"

#include <cctype>

#include "db/text.h"
#include "export/export_run.h"

namespace rw {
namespace {

std::string Capitals(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return out;
}

void WriteHeader(ExportRun& run) {
  run.out.Line({"0 HEAD"});
  run.out.Line({"1 SOUR Rootwell 4.5"});
  run.out.Line({"1 DEST PAF"});
  run.out.Line({"1 DATE ", HeaderDateText(Today())});
  run.out.Line({"1 FILE ", Capitals(Trim(run.c.gedcomName))});
}

void WriteTrailer(ExportRun& run) {
  run.out.Line({"0 TRLR"});
  run.out.Close();
  Console& screen = run.c.console;
  screen.WriteLine();
  screen.WriteLine();
  screen.WriteLine("FINISHED");
  screen.Pause(1);
}

}  // namespace

ExportRun::ExportRun(Conversion& conversion)
    : c(conversion),
      names(conversion.db.names, conversion.peopleCensus - 1),
      marriages(conversion.db.marriages, conversion.nextMarriageNumber - 1),
      in_use(MarriagesInUse(marriages, names)),
      out(conversion.gedcomOut, conversion.gedcomName) {}

void EXPORTGED(Conversion& c) {
  Console& screen = c.console;
  screen.WriteLine();
  screen.WriteLine();
  screen.WriteLine("Transfering names");
  screen.WriteLine();
  ExportRun run(c);
  WriteHeader(run);
  WriteIndividuals(run);
  WriteFamilies(run);
  WriteTrailer(run);
  c.messageTextIn.Close();
}

}  // namespace rw
