/*
 * Cuts exported files into lines, checks those lines for faults, and gives the tests of the modern
 * exports a database to fill record by record. PartsOf feeds both checkers, which collect fault
 * texts instead of failing, so that a caller can compare the joined list with an empty string.
 * Records go in through db_; Export flushes that handle, opens the directory a second time and
 * reads back OUT.GED. Each Export replaces screen_, day_before_ and day_after_, so they describe
 * the latest run only.
 */
#include "export/export_fixture.h"

#include <filesystem>
#include <map>
#include <set>

namespace rw::test {
namespace {

using N = NameRecord;
using M = MarriageRecord;

// The level, cross-reference, tag and value of a line.
struct Parts {
  // Stays -1 for a line that could not be split, which then counts neither as a record start nor
  // as a level 1 line.
  int level = -1;
  std::string xref;
  std::string tag;
  std::string value;
};

// "0 @I1@ INDI" gives level 0, xref "@I1@" and tag "INDI"; "1 CHIL @I3@" gives level 1, no xref,
// tag "CHIL" and value "@I3@". The text before the first blank must be a number, because std::stoi
// throws on anything else.
Parts PartsOf(const std::string& line) {
  Parts parts;
  size_t at = line.find(' ');
  if (at == std::string::npos || at == 0) return parts;
  parts.level = std::stoi(line.substr(0, at));
  std::string rest = line.substr(at + 1);
  if (!rest.empty() && rest.front() == '@') {
    // The search starts at 1 to pass the opening "@". In "@I1@ INDI" it finds 3, so the xref is
    // the first four characters and the rest starts at 5.
    size_t close = rest.find("@ ", 1);
    if (close == std::string::npos) return parts;
    parts.xref = rest.substr(0, close + 1);
    rest = rest.substr(close + 2);
  }
  // Without a second blank, substr takes all that is left as the tag and the value stays empty, as
  // for "0 HEAD".
  size_t blank = rest.find(' ');
  parts.tag = rest.substr(0, blank);
  if (blank != std::string::npos) parts.value = rest.substr(blank + 1);
  return parts;
}

}  // namespace

std::vector<std::string> LinesOf(const std::string& file) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(file.substr(start, end - start));
  }
  // After a final CR LF start equals the file size. For "a\r\nb" it does not, and the last line
  // becomes "b<no CR LF>", which spoils a comparison with the expected lines.
  if (start != file.size()) lines.push_back(file.substr(start) + "<no CR LF>");
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// Works in two passes, because the line that answers a link may stand later in the file: the first
// gathers the pointers of each record, the second looks up the opposite one.
std::vector<std::string> OneWayLinks(const std::string& file) {
  // record -> tag -> the pointers under it, in order
  std::map<std::string, std::map<std::string, std::vector<std::string>>> links;
  std::string record;
  for (const std::string& line : LinesOf(file)) {
    Parts parts = PartsOf(line);
    // A record without a cross-reference, such as HEAD, empties this, and its level 1 lines are
    // then passed over.
    if (parts.level == 0) record = parts.xref;
    if (parts.level != 1 || record.empty()) continue;
    for (const char* tag : {"FAMS", "FAMC", "HUSB", "WIFE", "CHIL"}) {
      if (parts.tag == tag) links[record][tag].push_back(parts.value);
    }
  }
  std::vector<std::string> faults;
  // Looks up with find, since operator[] would add entries to the maps while the loops below walk
  // them.
  auto has = [&links](const std::string& from, const char* tag, const std::string& to) {
    auto found = links.find(from);
    if (found == links.end()) return false;
    auto list = found->second.find(tag);
    if (list == found->second.end()) return false;
    return std::find(list->second.begin(), list->second.end(), to) != list->second.end();
  };
  for (const auto& [from, tags] : links) {
    for (const auto& [tag, pointers] : tags) {
      std::set<std::string> seen;
      for (const std::string& to : pointers) {
        std::string link = from + " " + tag + " " + to;
        if (!seen.insert(to).second) faults.push_back(link + ": twice");
        // "@I1@ FAMS @F1@" needs a HUSB or WIFE line with @I1@ under @F1@. HUSB and WIFE
        // themselves take the last branch and need a FAMS.
        bool back = tag == "FAMS"   ? has(to, "HUSB", from) || has(to, "WIFE", from)
                    : tag == "FAMC" ? has(to, "CHIL", from)
                    : tag == "CHIL" ? has(to, "FAMC", from)
                                    : has(to, "FAMS", from);
        if (!back) faults.push_back(link + ": no way back");
      }
    }
  }
  return faults;
}

std::vector<std::string> Gedcom7Faults(const std::string& file) {
  std::vector<std::string> faults;
  std::vector<std::string> lines = LinesOf(file);
  if (lines.size() < 3 || lines[0] != "0 HEAD" || lines[1] != "1 GEDC" ||
      lines[2] != "2 VERS 7.0") {
    faults.push_back("does not begin 0 HEAD, 1 GEDC, 2 VERS 7.0");
  }
  std::string record;
  int sexes = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    Parts parts = PartsOf(lines[i]);
    if (parts.level == 0) {
      // Holds the tag here, not the cross-reference, so that SEX is checked in individuals only.
      record = parts.tag;
      sexes = 0;
    }
    if (parts.tag == "CONC" || parts.tag == "CHAR" || parts.tag == "FORM") {
      faults.push_back(where + parts.tag + " line");
    }
    if (record == "INDI" && parts.level == 1 && parts.tag == "SEX") {
      // Testing for exactly 2 reports a third or fourth SEX no further.
      if (++sexes == 2) faults.push_back(where + "a second SEX");
      // The length is tested as well, because find would accept an empty value or "MF" as part of
      // "MFXU".
      if (parts.value.size() != 1 || std::string("MFXU").find(parts.value) == std::string::npos) {
        faults.push_back(where + "SEX " + parts.value);
      }
    }
  }
  return faults;
}

std::string Validate7(std::string& why_not) {
  std::string tool = SamplesDir() + "/../tools/validate7";
  if (!std::filesystem::exists(tool)) {
    why_not = "no GEDCOM 7 validator: " + tool + " is missing";
    return "";
  }
  // Without a file it names its usage and ends with status 2.
  if (RunBinary({tool}, "").status != 2) {
    why_not = tool + " does not run here (it needs Python 3.10 or later)";
    return "";
  }
  return tool;
}

void ExportFixture::SetUp() { db_ = OpenDatabase(unused_, dir_.path()); }

void ExportFixture::Person(int n, std::string_view name, const std::function<void(Record&)>& fill) {
  Record r = Record::Name(n);
  r.Text(N::name, name);
  if (fill) fill(r);
  Store(db_->db.names, n, r);
}

void ExportFixture::Marriage(int m, int husband, int wife, const std::vector<int>& children,
                             const std::function<void(Record&)>& fill) {
  Record r = Record::Marriage(m);
  r.Num2(M::husband, husband).Num2(M::wife, wife);
  // Slots count from 1, and a 0 among the children leaves an empty slot between two others.
  for (size_t slot = 0; slot < children.size(); ++slot) {
    r.Num2(M::children, children[slot], static_cast<int>(slot) + 1);
  }
  if (fill) fill(r);
  Store(db_->db.marriages, m, r);
}

std::string ExportFixture::Export(ExportFormat format, CodePage page, const std::string& db_dir,
                                  const std::string& submitter) {
  // The export reads through its own handles, so the records written so far must be in the files
  // first.
  db_->db.Flush();
  ScriptedConsole console;
  std::unique_ptr<Conversion> c = OpenDatabase(console, db_dir.empty() ? dir_.path() : db_dir);
  c->gedcom_name = "out.ged";
  ExportOptions options;
  options.format = format;
  options.code_page = page;
  if (!submitter.empty()) {
    options.submitter = submitter;
    options.submitter_named = true;
  }
  std::string error;
  EXPECT_TRUE(c->gedcom_out.Create(dir_ / "OUT.GED", error)) << error;
  // The day is taken on both sides of the export, so that a run across midnight can be matched
  // with either.
  day_before_ = Today();
  ExportGedcom(*c, options);
  day_after_ = Today();
  screen_ = console.transcript();
  // The conversion is still open here, so this relies on ExportGedcom having completed the file.
  return ReadFile(dir_ / "OUT.GED");
}

std::vector<std::string> ExportFixture::Body(const std::string& file) {
  std::vector<std::string> lines = LinesOf(file);
  // The search also drops a submitter record; a file with neither a person nor a family gives an
  // empty list.
  auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("0 @I") || line.starts_with("0 @F");
  });
  return std::vector<std::string>(first, lines.end());
}

}  // namespace rw::test
