/*
 * Turns typed lines into text or number answers for the rest of the dialogue. AskText and
 * AskNumber each write the prompt, get a line through ReadAnswerLine and hand it to their parser,
 * which keeps no state and signals a refusal with an empty optional. The loops go round until the
 * parser accepts a line or ReadAnswerLine throws at the end of input.
 */
#include "dialogue/answers.h"

#include "base/numbers.h"
#include "db/num_codes.h"
#include "host/program_end.h"

namespace rw {
namespace {

constexpr std::string_view kRedo = "Redo from start";

// Whole number in the 16-bit range, rounded half to even; no value outside it.
std::optional<int> RoundTo16Bit(double value) {
  // The test is negated so that NaN is refused too. The upper bound lets 32767.5 through, which
  // rounds to the even 32768 and is refused below, while -32768.5 rounds to -32768 and is
  // accepted.
  if (!(value >= -32768.5 && value <= 32767.5)) return std::nullopt;
  int64_t whole = RoundHalfEven(value);
  if (whole < -32768 || whole > 32767) return std::nullopt;
  return static_cast<int>(whole);
}

std::string ReadAnswerLine(Console& console) {
  std::string line;
  if (!console.ReadLine(line)) {
    console.WriteLine();
    throw ProgramEnd{ExitStatus::kFailed, "Input ended - program stopped."};
  }
  return line;
}

}  // namespace

std::optional<std::string> ParseTextAnswer(std::string_view line) {
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::string();
  line.remove_prefix(start);
  if (line[0] == '"') {
    line.remove_prefix(1);
    size_t close = line.find('"');
    // Without a closing quote the rest of the line is the answer, trailing blanks included.
    if (close == std::string_view::npos) return std::string(line);
    // Only spaces may follow the closing quote: "A,B" gives A,B with its comma, but "A"B is
    // refused.
    if (line.find_first_not_of(' ', close + 1) != std::string_view::npos) return std::nullopt;
    return std::string(line.substr(0, close));
  }
  if (line.find(',') != std::string_view::npos) return std::nullopt;
  size_t end = line.find_last_not_of(' ');
  return std::string(line.substr(0, end + 1));
}

std::optional<int> ParseNumberAnswer(std::string_view line) {
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return 0;
  line.remove_prefix(start);
  line = line.substr(0, line.find_last_not_of(' ') + 1);
  size_t length = NumberLength(line);
  // The number must fill the whole trimmed line; one followed by other text is refused, not cut
  // short.
  if (length == 0 || length != line.size()) return std::nullopt;
  return RoundTo16Bit(NumberValue(line));
}

std::string AskText(Console& console, std::string_view prompt) {
  for (;;) {
    console.Write(prompt);
    if (std::optional<std::string> answer = ParseTextAnswer(ReadAnswerLine(console))) {
      return *answer;
    }
    console.WriteLine(kRedo);
  }
}

int AskNumber(Console& console, std::string_view prompt) {
  for (;;) {
    console.Write(prompt);
    if (std::optional<int> answer = ParseNumberAnswer(ReadAnswerLine(console))) return *answer;
    console.WriteLine(kRedo);
  }
}

}  // namespace rw
