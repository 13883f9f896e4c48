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
  // Stored text is written as it is, so a field that itself holds a line
  // end and a link line would show up here; only the export's own links count.
  bool planted = bytes.find("FAMS @F") != std::string_view::npos ||
                 bytes.find("FAMC @F") != std::string_view::npos ||
                 bytes.find("HUSB @I") != std::string_view::npos ||
                 bytes.find("WIFE @I") != std::string_view::npos ||
                 bytes.find("CHIL @I") != std::string_view::npos;
  for (rw::ExportFormat format :
       {rw::ExportFormat::kPaf21, rw::ExportFormat::kModern, rw::ExportFormat::kGedcom7}) {
    std::string out;
    {
      rw::ScriptedConsole console;
      auto c = rw::test::OpenDatabase(console, dir.path());
      if (c->people_census > 32767 || c->next_marriage_number > 32767) return 0;  // refused earlier
      c->gedcom_name = dir / "OUT.GED";
      std::string error;
      if (!c->gedcom_out.Create(c->gedcom_name, error)) __builtin_trap();
      rw::ExportOptions options;
      options.format = format;
      try {
        rw::ExportGedcom(*c, options);
      } catch (const rw::ProgramEnd&) {
        __builtin_trap();  // nothing in a readable database may stop an export
      }
    }
    out = rw::fuzz::ReadFile(dir / "OUT.GED");
    if (out.rfind("0 HEAD\r\n", 0) != 0) __builtin_trap();
    if (out.size() < 8 || out.compare(out.size() - 8, 8, "0 TRLR\r\n") != 0) __builtin_trap();
    // Links as (person, family) pairs, seen from the person and from the family.
    std::set<std::string> families, links;
    std::set<std::pair<std::string, std::string>> child_of, parent_in, listed, named;
    std::string record;
    size_t at = 0;
    while (at < out.size()) {
      size_t end = out.find("\r\n", at);
      if (end == std::string::npos) break;
      std::string_view line(out.data() + at, end - at);
      at = end + 2;
      if (line.starts_with("0 ")) record.clear();
      if (line.starts_with("0 @F") && line.ends_with("@ FAM")) {
        families.emplace(line.substr(4, line.size() - 9));
        record = line.substr(2, line.size() - 6);
      } else if (line.starts_with("0 @I") && line.ends_with("@ INDI")) {
        record = line.substr(2, line.size() - 7);
      } else if (line.starts_with("1 FAMS @F") || line.starts_with("1 FAMC @F")) {
        links.emplace(line.substr(9, line.size() - 10));
        (line[5] == 'C' ? child_of : parent_in).emplace(record, line.substr(7));
      } else if (line.starts_with("1 CHIL @I")) {
        listed.emplace(line.substr(7), record);
      } else if (line.starts_with("1 HUSB @I") || line.starts_with("1 WIFE @I")) {
        named.emplace(line.substr(7), record);
      }
    }
    for (const std::string& link : links) {
      if (!planted && !families.count(link)) __builtin_trap();
    }
    // Every link of a modern file has its way back.
    if (format != rw::ExportFormat::kPaf21 && !planted &&
        (child_of != listed || parent_in != named)) {
      __builtin_trap();
    }
  }
  return 0;
}
