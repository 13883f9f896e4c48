#include "dialogue/program.h"

#include <cstdlib>
#include <memory>
#include <new>

#include "alpha/alpha_file.h"
#include "dialogue/census_options.h"
#include "dialogue/dialogue.h"
#include "dialogue/dialogue_screen.h"
#include "dialogue/menu.h"
#include "dialogue/open_files.h"
#include "export/export.h"
#include "host/out_of_memory.h"
#include "import/import_steps.h"
#include "import/store_note.h"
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

// From here to the commit every change is undone if the import does not complete.
void BeginImport(Conversion& c, const ImportOptions& options) {
  std::string error;
  // Every file the import may change is looked at first: one it could not
  // change would stop it part way, and could stop its undo too.
  if (!CanChangeDatabase(c.db_dir, error) || !CanChangeMessageTextFiles(c, options, error)) {
    throw ProgramEnd{1, "Error - the import cannot change " + error + " - nothing was changed."};
  }
  if (!c.db.BeginImport(c.db_dir, error)) {
    throw ProgramEnd{1, "Error - cannot begin the import in " +
                            (c.db.path.empty() ? std::string("this directory") : c.db.path) + ": " +
                            error};
  }
}

void Dispatch(Conversion& c, const ConversionOptions& options, const Converters& run) {
  if (c.direction == Direction::kExport) {
    run.export_gedcom(c, options);
    return;
  }
  const Dialect dialect = options.import_options.dialect;
  PrepareImport(c.db);
  c.console.WriteLine();
  c.console.WriteLine();
  if (dialect == Dialect::kMyRoots) {
    ShowMyRootsNotice(c.console);
    return;
  }
  BeginImport(c, options.import_options);
  if (dialect == Dialect::kPaf20) {
    run.import_paf20(c, options);
  } else {
    run.import_paf21(c, options);
  }
  run.build_alpha_file(c, options);
}

// After the end's own report: an import begun is undone, an export leaves
// any earlier GEDCOM file as it was.
int EndRun(Conversion& c, int status) {
  const bool importing = c.db.journal.active();
  std::string error;
  if (!c.AbandonRun(error)) {
    c.status.ImportNotUndone(error);
    return status == 0 ? 1 : status;
  }
  if (importing) {
    c.status.ImportUndone();
    if (status == 0) status = 1;
  }
  return status;
}

}  // namespace

Converters StandardConverters() {
  return Converters{
      [](Conversion& c, const ConversionOptions& o) { ExportGedcom(c, o.export_options); },
      [](Conversion& c, const ConversionOptions& o) { ImportPaf21(c, o.import_options); },
      [](Conversion& c, const ConversionOptions& o) { ImportPaf20(c, o.import_options); },
      [](Conversion& c, const ConversionOptions&) { BuildAlphaFile(c); }};
}

namespace {

// Ends the run with the report of what ended it, as the dialogue shows it.
int EndOnReport(Conversion& c, const ProgramEnd& end, bool converting) {
  // An interrupt may come in the middle of a row (a half-typed answer).
  if (end.status == 130 && !converting) c.console.WriteLine();
  if (!end.message.empty()) c.status.RunStopped(end.message);
  return EndRun(c, end.status);
}

int EndOutOfMemory(Conversion& c) {
  c.status.OutOfMemory();
  return EndRun(c, 1);
}

void Convert(Conversion& c, const ConversionOptions& options, const Converters& converters) {
  Dispatch(c, options, converters);
  c.CommitImport();  // done by the alpha file step; here for a converter that ends early
  c.CloseFiles();
}

}  // namespace

namespace {

// Runs the steps of one run; whatever ends it early is reported as the
// dialogue reports it, and an import begun is undone. The steps say when
// the converting begins, after which a report starts a row of its own.
int Guarded(Conversion& c, const std::function<void(bool& converting)>& steps) {
  // Given back when memory runs out, so that the report and the undo have room.
  constexpr size_t kReserve = 1 << 20;
  auto reserve = std::make_unique_for_overwrite<char[]>(kReserve);
  bool converting = false;
  try {
    steps(converting);
  } catch (const ProgramEnd& end) {
    return EndOnReport(c, end, converting);
  } catch (const std::bad_alloc&) {
    reserve.reset();
    return EndOutOfMemory(c);
  }
  return 0;
}

}  // namespace

int RunDialogue(Console& console, const Converters& converters) {
  DialogueScreen screen(console);
  Conversion c(console, screen);
  ConversionOptions options;
  const CodePage code_page = DatabaseCodePage(std::getenv("RWGEDCOM_CODEPAGE"));
  options.import_options.code_page = code_page;
  options.export_options.code_page = code_page;
  return Guarded(c, [&](bool& converting) {
    c.direction = MainMenu(console);
    ExplanatoryScreen(console, c.direction);
    OpenFiles(c);
    TakeCensus(c);
    AskOptions(c, options.import_options);
    converting = true;
    Convert(c, options, converters);
  });
}

int RunAnswered(Conversion& c, const ConversionOptions& options, const Converters& converters,
                const std::function<void(Conversion&)>& after_census) {
  return Guarded(c, [&](bool& converting) {
    OpenNamedFiles(c);
    TakeCensus(c);
    if (after_census) after_census(c);
    converting = true;
    Convert(c, options, converters);
  });
}

int RunProgram(Console& console) { return RunDialogue(console, StandardConverters()); }

}  // namespace rw
