#include "run/conversion_status.h"

#include <string>

#include "host/console.h"
#include "host/out_of_memory.h"

namespace rw {

std::string OverLimitText(Limit limit, int person) {
  switch (limit) {
    case Limit::kSpouses: return "This person has over the RW limit of 8 spouses";
    case Limit::kSpousesOfPerson:
      return "PERSON NUMBER" + NumberText(person) + "HAS OVER THE RW LIMIT OF 8 SPOUSES";
    case Limit::kHusbandsOfPerson:
      return "PERSON NUMBER" + NumberText(person) + "HAS OVER THE RW LIMIT OF 8 HUSBANDS";
    case Limit::kChildren: return "This person has over the limit of 24 children";
    case Limit::kKeys: return "TOO MANY TO ADD ";
  }
  return {};
}

std::vector<std::string> WrongDialectLines(FileDialect file_is) {
  return {"ERROR - Please restart this program and specify that the ",
          std::string("GEDCOM file is a ") + (file_is == FileDialect::kPaf20 ? "2.0" : "2.1") +
              " format file."};
}

std::vector<std::string> FamilyWithoutSpousesLines() {
  return {"The marriage number is in the GEDCOM file, but the husband and wife are not!",
          "The marriage will be ignored."};
}

std::string MissingTextFileText(std::string_view name) {
  return "Error trying to open textfile called: " + std::string(name);
}

std::string CannotOpenText(std::string_view name) {
  return "Error trying to open file: " + std::string(name);
}

std::vector<std::string> TooFewFileHandlesLines() {
  return {"Error - you need the line", "FILES=12",
          "in your CONFIG.SYS file. Then reboot and start again."};
}

std::string GedcomFileEmptyText(std::string_view name) { return std::string(name) + " was empty"; }

std::string UnfinishedImportUndoneText() {
  return "An unfinished import was undone - the database is as it was before it.";
}

std::string OutOfMemoryText() { return kOutOfMemory; }

std::string ImportUndoneText() {
  return "The import was undone - the database is as it was before.";
}

std::vector<std::string> ImportNotUndoneLines(std::string_view error) {
  return {"The import could not be undone: " + std::string(error),
          "It will be undone when the program next opens this database."};
}

}  // namespace rw
