/*
 * Runs one dialogue from the menu to the conversion, passing the same Conversion and options
 * through the steps. They run inside Guarded, and a question answered with a stop returns early,
 * so the later steps are not reached.
 */
#include <cstdlib>

#include "convert/census.h"
#include "dialogue/census_options.h"
#include "dialogue/dialogue_screen.h"
#include "dialogue/file_questions.h"
#include "dialogue/menu.h"
#include "dialogue/program.h"

namespace rw {

ExitStatus RunDialogue(Console& console, const Converters& converters) {
  DialogueScreen screen(console);
  Conversion c(screen);
  ConversionOptions options;
  const CodePage code_page = DatabaseCodePage(std::getenv("RWGEDCOM_CODEPAGE"));
  options.import_options.code_page = code_page;
  options.export_options.code_page = code_page;
  return Guarded(c, console, [&](bool& converting) {
    c.direction = MainMenu(console);
    // Each question may stop the run by the user's choice: status 0.
    if (c.direction == Direction::kNone) return;
    if (!ExplanatoryScreen(console, c.direction)) return;
    if (!OpenFiles(c, console)) return;
    TakeCensus(c, console);
    if (!AskOptions(c, console, options.import_options)) return;
    // Guarded shares this flag by reference, so it has to be set before Convert for a report made
    // during the conversion.
    converting = true;
    Convert(c, console, options, converters);
  });
}

ExitStatus RunProgram(Console& console) { return RunDialogue(console, StandardConverters()); }

}  // namespace rw
