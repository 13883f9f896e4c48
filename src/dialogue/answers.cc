#include "dialogue/answers.h"

#include <charconv>
#include <cmath>

#include "db/num_codes.h"
#include "host/program_end.h"

namespace rw {
namespace {

constexpr std::string_view kRedo = "Redo from start";

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Length of the longest prefix made of an optional sign, digits and one point
// with at least one digit; 0 when there is none.
size_t NumberLength(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    size_t after_point = i + 1;
    while (after_point < text.size() && IsDigit(text[after_point])) ++after_point, ++digits;
    if (digits > 0) i = after_point;
  }
  return digits > 0 ? i : 0;
}

double ToDouble(std::string_view number) {
  if (!number.empty() && number[0] == '+') number.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Too many digits for a double: huge when any whole digit is not 0, else tiny.
    size_t whole_end = number.find('.');
    bool huge = number.substr(0, whole_end).find_first_of("123456789") != std::string_view::npos;
    bool negative = number[0] == '-';
    value = huge ? (negative ? -HUGE_VAL : HUGE_VAL) : 0;
  }
  return value;
}

// Whole number in the 16-bit range, rounded half to even; no value outside it.
std::optional<int> RoundTo16Bit(double value) {
  if (!(value >= -32768.5 && value <= 32767.5)) return std::nullopt;
  int64_t whole = RoundHalfEven(value);
  if (whole < -32768 || whole > 32767) return std::nullopt;
  return static_cast<int>(whole);
}

std::string ReadAnswerLine(Console& console) {
  std::string line;
  if (!console.ReadLine(line)) {
    console.WriteLine();
    throw ProgramEnd{1, "Input ended - program stopped."};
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
    if (close == std::string_view::npos) return std::string(line);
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
  if (length == 0 || length != line.size()) return std::nullopt;
  return RoundTo16Bit(ToDouble(line));
}

double LeadingNumber(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  text.remove_prefix(start);
  return ToDouble(text.substr(0, NumberLength(text)));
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
