/*
 * Turns the arguments into the check of one database: ParseArgs decides between help, error and
 * run, and only a run reaches CheckDatabase, whose result supplies both the report and the exit
 * status.
 */
#include "cli/check_command.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "check/check.h"
#include "cli/args.h"

namespace rw::cli {

int RunCheckCommand(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  ParsedArgs parsed = ParseArgs(args);
  if (parsed.outcome == ParsedArgs::Outcome::kHelp) {
    std::fputs(parsed.text.c_str(), stdout);
    return 0;
  }
  if (parsed.outcome == ParsedArgs::Outcome::kUsageError || parsed.command != Command::kCheck) {
    std::fprintf(stderr, "%s\n", parsed.text.c_str());
    return 2;
  }
  const std::string& dir = parsed.check_args.db;
  CheckResult result = CheckDatabase(dir);
  std::string report = FormatCheckReport(dir, result);
  std::fputs(report.c_str(), result.error.empty() ? stdout : stderr);
  // A failed flush gives 1 whatever the check found.
  if (std::fflush(stdout) != 0) return 1;
  return result.status();
}

}  // namespace rw::cli
