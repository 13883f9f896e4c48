// Fuzz target: an export of arbitrary database bytes. The input holds the
// four database files and one message text file, separated by lines "=====".
// The GEDCOM written must be complete and every family link must name a
// family record that is in the file.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "export/export.h"
#include "fuzz_support.h"
#include "host/program_end.h"
#include "support/scripted_console.h"
#include "support/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts = rw::fuzz::Split(bytes, "=====\n");
  rw::fuzz::Scratch dir;
  for (size_t i = 0; i < 4; ++i) {
    rw::fuzz::WriteFile(dir / rw::fuzz::kDatabaseFiles[i], i < parts.size() ? parts[i] : "");
  }
  // "$$" references in the message file may name this one (any case).
  rw::fuzz::WriteFile(dir / "F1N1.TXT", parts.size() > 4 ? parts[4] : "");
  std::string out;
  {
    rw::ScriptedConsole console;
    auto c = rw::test::OpenDatabase(console, dir.path());
    if (c->people_census > 32767 || c->next_marriage_number > 32767) return 0;  // refused earlier
    c->gedcom_name = dir / "OUT.GED";
    std::string error;
    if (!c->gedcom_out.Create(c->gedcom_name, error)) __builtin_trap();
    try {
      rw::ExportGedcom(*c, rw::ExportOptions{});
    } catch (const rw::ProgramEnd&) {
      __builtin_trap();  // nothing in a readable database may stop an export
    }
  }
  out = rw::fuzz::ReadFile(dir / "OUT.GED");
  if (out.rfind("0 HEAD\r\n", 0) != 0) __builtin_trap();
  if (out.size() < 8 || out.compare(out.size() - 8, 8, "0 TRLR\r\n") != 0) __builtin_trap();
  std::set<std::string> families, links;
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find("\r\n", at);
    if (end == std::string::npos) break;
    std::string_view line(out.data() + at, end - at);
    if (line.starts_with("0 @F") && line.ends_with("@ FAM")) {
      families.emplace(line.substr(4, line.size() - 9));
    } else if (line.starts_with("1 FAMS @F") || line.starts_with("1 FAMC @F")) {
      links.emplace(line.substr(9, line.size() - 10));
    }
    at = end + 2;
  }
  // Stored text is written as it is, so a field that itself holds a line
  // end and a link line would show up here; only the export's own links count.
  bool planted = bytes.find("FAMS @F") != std::string_view::npos ||
                 bytes.find("FAMC @F") != std::string_view::npos;
  for (const std::string& link : links) {
    if (!planted && !families.count(link)) __builtin_trap();
  }
  return 0;
}
