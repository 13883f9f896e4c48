#include "dialogue/program.h"

#include <cstdlib>

#include "alpha/alpha_file.h"
#include "dialogue/census_options.h"
#include "dialogue/dialogue.h"
#include "dialogue/menu.h"
#include "dialogue/open_files.h"
#include "export/export.h"
#include "import/import_steps.h"
#include "import20/import20.h"
#include "import21/import21.h"

namespace rw {
namespace {

void ShowMyRootsNotice(Console& console) {
  console.ClearScreen();
  console.WriteLine("This version does not include MY ROOTS gedcom (to save space)");
  console.WriteLine("Contact Merrow for MY ROOTS version.");
  console.Pause(8);
}

void Dispatch(Conversion& c, const Converters& run) {
  if (c.direction == Direction::kExport) {
    run.export_gedcom(c);
    return;
  }
  PrepareImport(c.db);
  c.console.WriteLine();
  c.console.WriteLine();
  if (c.dialect == Dialect::kMyRoots) {
    ShowMyRootsNotice(c.console);
    return;
  }
  if (c.dialect == Dialect::kPaf20) {
    run.import_paf20(c);
  } else {
    run.import_paf21(c);
  }
  run.build_alpha_file(c);
}

}  // namespace

Converters StandardConverters() {
  return Converters{ExportGedcom, ImportPaf21, ImportPaf20, BuildAlphaFile};
}

int RunDialogue(Console& console, const Converters& converters) {
  Conversion c(console);
  c.code_page = DatabaseCodePage(std::getenv("RWGEDCOM_CODEPAGE"));
  try {
    c.direction = MainMenu(console);
    ExplanatoryScreen(console, c.direction);
    OpenFiles(c);
    TakeCensus(c);
    AskOptions(c);
    Dispatch(c, converters);
    c.CloseFiles();
  } catch (const ProgramEnd& end) {
    if (!end.message.empty()) console.WriteLine(end.message);
    int status = end.status;
    try {
      c.db.Flush();  // the records written before the end stay in the files
    } catch (const ProgramEnd& store) {
      console.WriteLine(store.message);
      if (status == 0) status = 1;
    }
    return status;
  }
  return 0;
}

int RunProgram(Console& console) { return RunDialogue(console, StandardConverters()); }

}  // namespace rw
