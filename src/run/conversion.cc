#include "run/conversion.h"

#include <optional>

namespace rw {

void Conversion::CloseMessageText() {
  std::string error;
  if (!message_text_out.Close(error)) {
    throw ProgramEnd{1, "Error writing message text file " + message_text_out_name + ": " + error};
  }
}

void Conversion::CloseFiles() {
  std::optional<ProgramEnd> failed;
  auto keep_first = [&failed](const ProgramEnd& end) {
    if (!failed) failed = end;
  };
  try {
    CloseMessageText();
  } catch (const ProgramEnd& end) {
    keep_first(end);
  }
  message_text_in.Close();
  try {
    db.Close();
  } catch (const ProgramEnd& end) {
    keep_first(end);
  }
  gedcom_in.Close();
  std::string error;
  if (!gedcom_out.Close(error)) {
    keep_first(ProgramEnd{1, "Error writing GEDCOM file " + gedcom_name + ": " + error});
  }
  if (failed) throw *failed;
}

}  // namespace rw
