#include "convert/conversion_run.h"

#include <memory>
#include <new>

#include "alpha/alpha_file.h"
#include "convert/census.h"
#include "convert/open_files.h"
#include "export/export.h"
#include "host/console.h"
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
  const DatabaseLocation& location = c.db.location;
  if (!CanChangeDatabase(location.dir, error) || !CanChangeMessageTextFiles(c, options, error)) {
    throw ProgramEnd{ExitStatus::kFailed,
                     "Error - the import cannot change " + error + " - nothing was changed."};
  }
  if (!c.db.BeginImport(location.dir, error)) {
    throw ProgramEnd{
        ExitStatus::kFailed,
        "Error - cannot begin the import in " +
            (location.prefix.empty() ? std::string("this directory") : location.prefix) + ": " +
            error};
  }
}

void Dispatch(Conversion& c, Console& console, const ConversionOptions& options,
              const Converters& run) {
  if (c.direction == Direction::kExport) {
    run.export_gedcom(c, options);
    return;
  }
  const Dialect dialect = options.import_options.dialect;
  console.WriteLine();
  console.WriteLine();
  if (dialect == Dialect::kMyRoots) {
    ShowMyRootsNotice(console);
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
// any earlier GEDCOM file as it was. An import that was undone, or could
// not be, is a failure whatever ended it.
ExitStatus EndRun(Conversion& c, ExitStatus status) {
  const bool importing = c.db.journal.active();
  std::string error;
  if (!c.AbandonRun(error)) {
    c.status.ImportNotUndone(error);
    return status == ExitStatus::kDone ? ExitStatus::kFailed : status;
  }
  if (importing) {
    c.status.ImportUndone();
    if (status == ExitStatus::kDone) status = ExitStatus::kFailed;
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
ExitStatus EndOnReport(Conversion& c, Console& console, const ProgramEnd& end, bool converting) {
  // An interrupt may come in the middle of a row (a half-typed answer).
  if (end.status == ExitStatus::kInterrupted && !converting) console.WriteLine();
  if (!end.message.empty()) c.status.RunStopped(end.message);
  return EndRun(c, end.status);
}

ExitStatus EndOutOfMemory(Conversion& c) {
  c.status.OutOfMemory();
  return EndRun(c, ExitStatus::kFailed);
}

}  // namespace

void Convert(Conversion& c, Console& console, const ConversionOptions& options,
             const Converters& converters) {
  Dispatch(c, console, options, converters);
  c.CommitImport();  // done by the alpha file step; here for a converter that ends early
  c.CloseFiles();
}

ExitStatus Guarded(Conversion& c, Console& console,
                   const std::function<void(bool& converting)>& steps) {
  // Given back when memory runs out, so that the report and the undo have room.
  constexpr size_t kReserve = 1 << 20;
  auto reserve = std::make_unique_for_overwrite<char[]>(kReserve);
  bool converting = false;
  try {
    steps(converting);
    // Steps that end before the converting were stopped by the user's choice:
    // whatever was opened is closed, and the lock given up.
    if (!converting) return EndRun(c, ExitStatus::kDone);
  } catch (const ProgramEnd& end) {
    return EndOnReport(c, console, end, converting);
  } catch (const std::bad_alloc&) {
    reserve.reset();
    return EndOutOfMemory(c);
  } catch (const std::exception& failure) {
    // A failure no step foresaw still ends the run in order.
    c.status.RunStopped(std::string("Error - the program stops: ") + failure.what());
    return EndRun(c, ExitStatus::kFailed);
  }
  return ExitStatus::kDone;
}

ExitStatus RunAnswered(Conversion& c, Console& console, const ConversionOptions& options,
                       const Converters& converters,
                       const std::function<void(Conversion&)>& after_census) {
  return Guarded(c, console, [&](bool& converting) {
    OpenNamedFiles(c, console);
    TakeCensus(c, console);
    if (after_census) after_census(c);
    converting = true;
    Convert(c, console, options, converters);
  });
}

}  // namespace rw
