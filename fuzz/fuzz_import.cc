// Fuzz target: an import of arbitrary bytes as a GEDCOM file, into an empty
// database or (first byte odd) a small filled one. Every record that was
// there before must be kept, and the import must end by returning or by
// the program's own orderly end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "alpha/alpha_file.h"
#include "fuzz_support.h"
#include "host/program_end.h"
#include "import20/import20.h"
#include "import21/import21.h"
#include "support/scripted_console.h"
#include "support/test_support.h"

#ifndef RW_FUZZ_DIALECT
#define RW_FUZZ_DIALECT 1
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bool filled = (data[0] & 1) != 0;
  std::string gedcom(reinterpret_cast<const char*>(data) + 1, size - 1);
  rw::fuzz::Scratch dir;
  if (filled) rw::fuzz::WriteFilledDatabase(dir.path());
  auto before = rw::fuzz::SnapshotDatabase(dir.path());
  rw::fuzz::WriteFile(dir / "IN.GED", gedcom);
  {
    rw::ScriptedConsole console;
    auto c = rw::test::OpenDatabase(console, dir.path());
    c->gedcom_name = dir / "IN.GED";
    rw::ImportOptions options;
    options.message_text_path = dir.path() + "/";
    options.dialect = RW_FUZZ_DIALECT == 1 ? rw::Dialect::kPaf21 : rw::Dialect::kPaf20;
    options.date_format = rw::DateFormat::kDdMonYyyy;
    options.title_placement = static_cast<rw::TitlePlacement>(1 + (data[0] >> 1) % 3);
    std::string error;
    if (!c->gedcom_in.Open(c->gedcom_name, error)) __builtin_trap();
    try {
      if (RW_FUZZ_DIALECT == 1) {
        rw::ImportPaf21(*c, options);
      } else {
        rw::ImportPaf20(*c, options);
      }
      rw::BuildAlphaFile(*c);
    } catch (const rw::ProgramEnd& end) {
      if (end.status != rw::ExitStatus::kFailed)
        __builtin_trap();  // an import only ends early on a failure
    }
  }
  rw::fuzz::CheckExistingRecordsKept(dir.path(), before);
  return 0;
}
