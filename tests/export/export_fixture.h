// A database in a temporary directory, filled record by record, and its
// export in any format, for the tests of the modern exports (GEDCOM 5.5.1
// and GEDCOM 7): the lines of a file, the body after the header, and the
// checks that every modern file must pass.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "charset/code_page.h"
#include "db/record.h"
#include "db/record_file.h"
#include "export/export.h"
#include "support/records.h"
#include "support/scripted_console.h"
#include "support/test_support.h"

namespace rw::test {

// The lines of a file ended by CR LF; a last line without one is marked.
std::vector<std::string> LinesOf(const std::string& file);
// Lines joined by "\n", so that a failed comparison shows them one a line.
std::string Joined(const std::vector<std::string>& lines);

// Every link of a modern file that has no way back, one text each: a FAMS
// with no HUSB or WIFE of that family naming the person, a FAMC with no
// CHIL, and the same from the family's side; none for a good file.
std::vector<std::string> OneWayLinks(const std::string& file);

// What a GEDCOM 7 file must be beyond what its validator checks: no CONC,
// CHAR or FORM line, the version at the head, at most one SEX per
// individual and that one M, F, X or U; none for a good file.
std::vector<std::string> Gedcom7Faults(const std::string& file);

// The GEDCOM 7 validator beside the project (../shared/tools/validate7),
// or "" with why_not set when it is missing or cannot run here.
std::string Validate7(std::string& why_not);

class ExportFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  // Person n named name, filled further by fill.
  void Person(int n, std::string_view name, const std::function<void(Record&)>& fill = {});
  // Marriage m of husband and wife (0: none) and the children given.
  void Marriage(int m, int husband, int wife, const std::vector<int>& children,
                const std::function<void(Record&)>& fill = {});
  template <class Layout>
  void Store(RecordFileOf<Layout>& file, int n, const Record& record) {
    file.Write(n, ::rw::Record<Layout>(record.bytes()));
  }

  // The export of the database in dir_ (or db_dir) in the format given.
  std::string Export(ExportFormat format, CodePage page = CodePage::k437,
                     const std::string& db_dir = "", const std::string& submitter = "");
  // The lines of an export from its first record on, without the header.
  std::vector<std::string> Body(const std::string& file);

  TempDir dir_;
  ScriptedConsole unused_;
  std::unique_ptr<Conversion> db_;
  std::string screen_;
  Date day_before_;
  Date day_after_;
};

}  // namespace rw::test
