// The run of one conversion, under both front-ends: the hand-over to exactly
// one converter, the guard that reports whatever ends a run early, and the
// end of the run (an import begun and not complete is undone). The
// converters are passed in so that a test can watch what a run hands them.
#pragma once

#include <functional>

#include "host/console.h"
#include "host/program_end.h"
#include "run/conversion.h"
#include "run/options.h"

namespace rw {

// Each converter is handed the run and its options.
using Converter = std::function<void(Conversion&, const ConversionOptions&)>;
struct Converters {
  Converter export_gedcom;
  Converter import_paf21;
  Converter import_paf20;
  Converter build_alpha_file;
};

// The program's own converters.
Converters StandardConverters();

// Runs the steps of one run; whatever ends it early (the program's end, a
// lack of memory, any other exception) is reported to the run's status (its
// message as one line), and an import begun is undone. The steps say when
// the converting begins, after which a report starts a row of its own;
// steps that return before it were stopped by the user's choice (status 0).
// Returns the status.
ExitStatus Guarded(Conversion& c, Console& console,
                   const std::function<void(bool& converting)>& steps);

// The chosen converter with its options, then the commit of an import and
// the closing of every file of the run.
void Convert(Conversion& c, Console& console, const ConversionOptions& options,
             const Converters& converters);

// The run with every answer already given (direction, database location
// and GEDCOM name in c, and the options), as a command line gives them: the
// files opened, the census taken (after_census then sees it), the converter
// run, and an import undone if it does not complete. Returns the status.
ExitStatus RunAnswered(Conversion& c, Console& console, const ConversionOptions& options,
                       const Converters& converters,
                       const std::function<void(Conversion&)>& after_census);

}  // namespace rw
