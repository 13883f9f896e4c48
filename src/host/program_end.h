// How the program ends: its exit statuses, and the one way a converter or
// the dialogue ends a run early on a failure or an interrupt. The run's
// guard catches the end, shows its message (if any) as one line and exits
// with its status. A run that ends normally returns; it never throws.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace rw {

enum class ExitStatus : int {
  kDone = 0,                 // a conversion finished, or the user chose to stop
  kFailed = 1,               // something failed; an import begun is undone
  kUsage = 2,                // a bad argument or option on the command line
  kImportedNotReported = 3,  // an import kept, whose report or summary could not be written
  kInterrupted = 130,        // Ctrl-C, SIGTERM or the terminal closing
};

// The number the process exits with.
constexpr int ExitCode(ExitStatus status) { return static_cast<int>(status); }

struct ProgramEnd : std::exception {
  ProgramEnd(ExitStatus end_status, std::string end_message)
      : status(end_status), message(std::move(end_message)) {}
  const char* what() const noexcept override { return message.c_str(); }

  ExitStatus status;
  std::string message;  // shown as one line before the end; may be empty
};

}  // namespace rw
