#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string_view>
#include <vector>

#include "host/console.h"
#include "host/files.h"
#include "host/terminal_console.h"
#include "support/scripted_console.h"
#include "support/test_support.h"

namespace rw {
namespace {

TEST(HostPath, DosNamesMapToHostPaths) {
  std::map<std::string, std::string> env = {{"RWGEDCOM_DRIVE_B", "/media/floppy"},
                                            {"RWGEDCOM_DRIVE_C", "/dos/c/"}};
  EnvLookup lookup = [&](const std::string& name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  struct Case {
    const char* dos;
    const char* host;
  };
  const Case cases[] = {
      {"SMITH.GED", "SMITH.GED"},
      {"GEN\\FAMLFILE.DT4", "GEN/FAMLFILE.DT4"},
      {"B:SMITH.GED", "/media/floppy/SMITH.GED"},
      {"b:\\SMITH.GED", "/media/floppy/SMITH.GED"},
      {"C:\\GEN\\NOTES\\F1N57.TXT", "/dos/c/GEN/NOTES/F1N57.TXT"},
      {"B:", "/media/floppy"},
      {"/tmp/x/FAMLFILE.DT4", "/tmp/x/FAMLFILE.DT4"},
  };
  for (const Case& c : cases) {
    auto path = HostPath(c.dos, lookup);
    ASSERT_TRUE(path.has_value()) << c.dos;
    EXPECT_EQ(*path, c.host) << c.dos;
  }
  EXPECT_FALSE(HostPath("A:SMITH.GED", lookup).has_value());  // no variable for drive A
  EXPECT_FALSE(HostPath("", lookup).has_value());
}

TEST(FindFiles, ExactNameFirstThenAnyCase) {
  test::TempDir dir;
  test::WriteFile(dir / "famlfile.dt4", "x");
  EXPECT_EQ(FindExisting(dir / "FAMLFILE.DT4"), dir / "famlfile.dt4");
  EXPECT_EQ(FindExisting(dir / "famlfile.dt4"), dir / "famlfile.dt4");
  EXPECT_FALSE(FindExisting(dir / "MARRFILE.DT4").has_value());
  EXPECT_TRUE(DosFileExists(dir / "FamlFile.Dt4"));
  EXPECT_FALSE(DosFileExists(dir / "nothing\\here.txt"));
  EXPECT_FALSE(DosFileExists("Q:\\NOTES\\F1N1.TXT"));  // a drive without a directory: not there
}

TEST(RandomFiles, OpenFindsAFileCopiedInLowerCase) {
  test::TempDir dir;
  test::WriteFile(dir / "famlfile.dt4", "abc");
  RandomFile file;
  std::string error;
  ASSERT_TRUE(file.Open(dir / "FAMLFILE.DT4", error)) << error;
  int64_t size = 0;
  ASSERT_TRUE(file.Size(size, error));
  EXPECT_EQ(size, 3);
  EXPECT_FALSE(test::FileExists(dir / "FAMLFILE.DT4"));  // no second file was made
}

TEST(RandomFiles, FailuresSayWhy) {
  test::TempDir dir;
  RandomFile file;
  std::string error;
  EXPECT_FALSE(file.Open(dir / "missing/FAMLFILE.DT4", error));
  EXPECT_NE(error, "");
  EXPECT_FALSE(file.Open(dir.path(), error));
  EXPECT_EQ(error, "it is a directory");
  EXPECT_FALSE(file.Open("Q:\\FAMLFILE.DT4", error));
  EXPECT_NE(error.find("RWGEDCOM_DRIVE_Q"), std::string::npos);
}

// The lines of a file, read into a string each; reading them as views into
// the reader's buffer gives the same lines.
std::vector<std::string> ReadAllLines(const std::string& bytes, size_t max_line = SIZE_MAX) {
  test::TempDir dir;
  test::WriteFile(dir / "in.ged", bytes);
  TextReader reader;
  reader.set_max_line(max_line);
  std::string error;
  EXPECT_TRUE(reader.Open(dir / "in.ged", error)) << error;
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  EXPECT_TRUE(reader.Rewind(error)) << error;
  std::vector<std::string> viewed;
  std::string_view view;
  while (reader.ReadLine(view)) viewed.emplace_back(view);
  EXPECT_EQ(viewed, lines);
  return lines;
}

TEST(TextReaders, EveryKindOfLineEnd) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(ReadAllLines("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(ReadAllLines("a\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(ReadAllLines("a\rb\r"), (Lines{"a", "b"}));
  EXPECT_EQ(ReadAllLines("a\r\rb\n\nc"), (Lines{"a", "", "b", "", "c"}));
  EXPECT_EQ(ReadAllLines(""), Lines{});
  EXPECT_EQ(ReadAllLines(std::string("x\0y\xff\r\n", 6)), Lines{std::string("x\0y\xff", 4)});
}

TEST(TextReaders, LongLinesAndLineEndsAcrossReadChunks) {
  std::string big(1 << 20, 'x');
  EXPECT_EQ(ReadAllLines(big + "\r\nend"), (std::vector<std::string>{big, "end"}));
  // A CR LF split at the edge of the reader's 64 KiB chunk is still one line end.
  std::string first(65535, 'a');
  EXPECT_EQ(ReadAllLines(first + "\r\nb"), (std::vector<std::string>{first, "b"}));
  EXPECT_EQ(ReadAllLines(first + "\rb"), (std::vector<std::string>{first, "b"}));
}

// Lines of every length around the reader's 64-byte blocks and 64 KiB
// chunks, with every kind of line end, against a plain splitter of the same
// bytes; with a line cap, and after a seek to each line's start.
TEST(TextReaders, LineEndsAtEveryBlockAndChunkEdge) {
  std::mt19937 random(20261225);
  std::string bytes;
  std::vector<std::string> expected;
  std::vector<int64_t> starts;
  const char* const ends[] = {"\r\n", "\n", "\r"};
  while (bytes.size() < 600000) {
    size_t length = random() % 4 == 0 ? random() % 70000 : 60 + random() % 10;
    if (random() % 7 == 0) length = 0;
    starts.push_back(static_cast<int64_t>(bytes.size()));
    std::string line(length, static_cast<char>('a' + random() % 26));
    expected.push_back(line);
    std::string_view end = ends[random() % 3];
    // A CR alone, then an empty line ended by LF, is one CR LF.
    if (end == "\n" && line.empty() && bytes.ends_with('\r')) end = "\r";
    bytes += line;
    bytes += end;
  }
  // The last line: ended as the others, by a CR the reader must look past,
  // or by nothing.
  starts.push_back(static_cast<int64_t>(bytes.size()));
  expected.push_back("last");
  test::TempDir dir;
  for (const char* last_end : {"\r\n", "\r", ""})
    for (size_t cap : {size_t{SIZE_MAX}, size_t{64}, size_t{65536}}) {
      SCOPED_TRACE("line cap " + std::to_string(cap) + ", last line end " +
                   std::to_string(std::string_view(last_end).size()));
      test::WriteFile(dir / "in.txt", bytes + "last" + last_end);
      std::vector<std::string> capped;
      for (const std::string& line : expected) capped.push_back(line.substr(0, cap));
      TextReader reader;
      reader.set_max_line(cap);
      std::string error;
      ASSERT_TRUE(reader.Open(dir / "in.txt", error)) << error;
      std::vector<std::string> lines;
      std::vector<int64_t> seen_starts;
      std::string_view line;
      while (reader.ReadLine(line)) {
        lines.emplace_back(line);
        seen_starts.push_back(reader.line_start());
      }
      EXPECT_TRUE(lines == capped) << lines.size() << " lines read of " << capped.size();
      EXPECT_EQ(seen_starts, starts);
      for (size_t i = 0; i < starts.size(); i += 97) {
        ASSERT_TRUE(reader.Seek(starts[i], error)) << error;
        ASSERT_TRUE(reader.ReadLine(line));
        EXPECT_EQ(std::string(line), capped[i]) << "line " << i;
      }
      // Passing over the lines up to each that starts with "q" stops at the
      // same lines, and counts those in between.
      ASSERT_TRUE(reader.Rewind(error)) << error;
      size_t next = 0;
      int passed = 0;
      while (reader.ReadLineStartingWith('q', line, passed)) {
        while (next < capped.size() && !capped[next].starts_with('q')) ++next;
        ASSERT_LT(next, capped.size());
        EXPECT_EQ(std::string(line), capped[next]);
        EXPECT_EQ(reader.line_start(), starts[next]);
        EXPECT_EQ(passed, static_cast<int>(next)) << "line " << next;
        ++passed;
        ++next;
      }
      while (next < capped.size() && !capped[next].starts_with('q')) ++next;
      EXPECT_EQ(next, capped.size());
      EXPECT_EQ(passed, static_cast<int>(capped.size()));
    }
}

TEST(TextReaders, RewindStartsAgainAtTheFirstLine) {
  test::TempDir dir;
  test::WriteFile(dir / "in.ged", "0 HEAD\r\n0 TRLR\r\n");
  TextReader reader;
  std::string error, line;
  ASSERT_TRUE(reader.Open(dir / "in.ged", error));
  while (reader.ReadLine(line)) {
  }
  ASSERT_TRUE(reader.Rewind(error));
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "0 HEAD");
}

// A line longer than the reader keeps is cut, its rest passed over, and the
// next line read whole, wherever the chunk edges fall.
TEST(TextReaders, LineCapKeepsTheStartOfALongLineOnly) {
  test::TempDir dir;
  const std::string big(300000, 'x');
  test::WriteFile(dir / "in.txt", "short\r\n" + big + "\r\nnext\n" + big);
  TextReader reader;
  reader.set_max_line(255);
  std::string error;
  std::string_view line;
  ASSERT_TRUE(reader.Open(dir / "in.txt", error)) << error;
  std::vector<std::string> lines;
  std::vector<int64_t> starts;  // the file offsets stay right past a cut line
  while (reader.ReadLine(line)) {
    lines.emplace_back(line);
    starts.push_back(reader.line_start());
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"short", std::string(255, 'x'), "next",
                                             std::string(255, 'x')}));
  EXPECT_EQ(starts, (std::vector<int64_t>{0, 7, 300009, 300014}));
  ASSERT_TRUE(reader.Seek(300009, error)) << error;
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "next");
  // A cut line whose line end falls just past a read chunk, and one that
  // ends the file without one.
  EXPECT_EQ(ReadAllLines(std::string(65535, 'a') + "\r\nb\r" + big, 100),
            (std::vector<std::string>{std::string(100, 'a'), "b", std::string(100, 'x')}));
}

TEST(TextReaders, SeekReturnsToALineByItsStart) {
  test::TempDir dir;
  test::WriteFile(dir / "in.ged", "0 HEAD\r\n0 @N1@ NOTE a\n1 CONT b\r0 TRLR\r\n");
  TextReader reader;
  std::string error, line;
  ASSERT_TRUE(reader.Open(dir / "in.ged", error));
  int64_t note = -1;
  while (reader.ReadLine(line)) {
    if (line.starts_with("0 @N1@")) note = reader.line_start();
  }
  EXPECT_EQ(note, 8);
  ASSERT_TRUE(reader.Seek(note, error));
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "0 @N1@ NOTE a");
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "1 CONT b");
}

TEST(TextWriters, LinesEndInCrLfAndCreatingEmpties) {
  test::TempDir dir;
  test::WriteFile(dir / "out.ged", "old contents that are longer");
  TextWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Create(dir / "out.ged", error));
  ASSERT_TRUE(writer.WriteLine("0 HEAD", error));
  ASSERT_TRUE(writer.WriteLine("", error));
  ASSERT_TRUE(writer.Close(error));
  EXPECT_EQ(test::ReadFile(dir / "out.ged"), "0 HEAD\r\n\r\n");
  EXPECT_FALSE(writer.Create(dir / "no/such/dir/out.ged", error));
}

TEST(Consoles, NumbersAndTranscript) {
  EXPECT_EQ(NumberText(12), " 12 ");
  EXPECT_EQ(NumberText(0), " 0 ");
  EXPECT_EQ(NumberText(-5), "-5 ");
  EXPECT_EQ(NumberText(INT_MAX), " 2147483647 ");
  EXPECT_EQ(NumberText(INT_MIN), "-2147483648 ");
  ScriptedConsole console({"C"});
  console.ClearScreen();
  console.MoveTo(13, 25);
  console.Write("Choose a letter ");
  std::string answer;
  ASSERT_TRUE(console.ReadLine(answer));
  EXPECT_EQ(answer, "C");
  console.Bell();
  console.Pause(3);
  EXPECT_FALSE(console.ReadLine(answer));
  EXPECT_EQ(console.transcript(), "<CLS><AT 13,25>Choose a letter <IN C>\n<BEL><PAUSE 3><EOF>");
}

// What the real console puts out for draw, on a pipe or on a terminal (a
// pseudo-terminal here): every byte it wrote by the time it is gone.
std::string DrawnBytes(bool terminal, const std::function<void(Console&)>& draw) {
  int read_end = -1;
  int write_end = -1;
  if (terminal) {
    read_end = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(read_end, 0);
    EXPECT_EQ(grantpt(read_end), 0);
    EXPECT_EQ(unlockpt(read_end), 0);
    write_end = open(ptsname(read_end), O_RDWR | O_NOCTTY);
  } else {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    read_end = ends[0];
    write_end = ends[1];
  }
  EXPECT_GE(write_end, 0);
  const int input = open("/dev/null", O_RDONLY);
  {
    TerminalConsole console(input, write_end);
    draw(console);
  }
  close(input);
  close(write_end);  // what was written stays to be read, then the reads end
  std::string bytes;
  struct pollfd ready = {read_end, POLLIN, 0};
  char buffer[256];
  while (poll(&ready, 1, 5000) > 0) {
    const ssize_t n = read(read_end, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(read_end);
  return bytes;
}

// A row of text put together in the console's room at a column.
void FillRow(Console& console, int column, std::string_view text) {
  text.copy(console.Row(column, text.size()), text.size());
  console.ShowRow();
}

// A row written at a column is the move there and then its pieces: on a
// terminal the move is a sequence, elsewhere only column 1 has one (a
// carriage return) and no other move shows.
TEST(Consoles, TerminalConsoleMovesAndRows) {
  struct Case {
    const char* what;
    std::function<void(Console&)> draw;
    std::string on_pipe;
    std::string on_terminal;
  };
  const Case cases[] = {
      {"row at column 1", [](Console& c) { FillRow(c, 1, "@I12@   "); }, "\r@I12@   ",
       "\x1b[1G@I12@   "},
      {"row at column 8",
       [](Console& c) { FillRow(c, 8, "new num is " + std::string(NumberChars(12).text())); },
       "new num is  12 ", "\x1b[8Gnew num is  12 "},
      {"empty row", [](Console& c) { FillRow(c, 10, ""); }, "", "\x1b[10G"},
      {"rows put together in place",
       [](Console& c) {
         FillRow(c, 8, "new num is  12 ");
         FillRow(c, 1, "");
         FillRow(c, 1, "@I12@");
       },
       "new num is  12 \r\r@I12@", "\x1b[8Gnew num is  12 \x1b[1G\x1b[1G@I12@"},
      {"moves",
       [](Console& c) {
         c.MoveToColumn(70);
         c.MoveToColumn(1);
         c.MoveTo(13, 25);
         c.MoveToColumn(9);
         c.MoveToColumn(99);
       },
       "\r", "\x1b[70G\x1b[1G\x1b[13;25H\x1b[9G\x1b[99G"},
      {"rows between writes",
       [](Console& c) {
         c.Write("a");
         FillRow(c, 1, "bc");
         c.MoveToColumn(70);
         FillRow(c, 100, "d");
         c.Write("e");
       },
       "a\rbcde", "a\x1b[1Gbc\x1b[70G\x1b[100Gde"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(DrawnBytes(false, test.draw), test.on_pipe) << test.what;
    EXPECT_EQ(DrawnBytes(true, test.draw), test.on_terminal) << test.what;
  }
  // The scripted console shows a row as the move and the writes it stands for.
  ScriptedConsole scripted;
  FillRow(scripted, 8, "new num is " + std::string(NumberChars(-7).text()));
  FillRow(scripted, 10, "new number is  3 ");
  EXPECT_EQ(scripted.transcript(), "<COL 8>new num is -7 <COL 10>new number is  3 ");
}

// Output goes out whole and in order, however the writes meet the room the
// console holds output in (64 KB): one that fills it exactly, one that runs
// past its end, one larger than it, and small ones between; and so do rows
// put together in the room.
TEST(Consoles, TerminalConsoleOutputAcrossItsRoom) {
  const auto text = [](size_t size, char first) {
    std::string bytes(size, ' ');
    for (size_t i = 0; i < size; ++i)
      bytes[i] = static_cast<char>(first + static_cast<int>(i % 23));
    return bytes;
  };
  const std::vector<std::vector<std::string>> cases = {
      {text(65536, 'a')},
      {text(65535, 'a'), "b", "c"},
      {text(40000, 'a'), text(40000, 'A'), "x"},
      {"x", text(200000, 'a'), "y"},
      {text(65000, 'a'), text(70000, 'A'), text(1000, '0')},
  };
  for (const std::vector<std::string>& writes : cases) {
    test::TempDir dir;
    const int input = open("/dev/null", O_RDONLY);
    const int output = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(output, 0);
    std::string expected;
    {
      TerminalConsole console(input, output);
      for (const std::string& write : writes) {
        FillRow(console, 1, write);
        expected += "\r" + write;
        console.Write(write);
        expected += write;
        FillRow(console, 1, write);
        expected += "\r" + write;
      }
    }
    close(output);
    close(input);
    EXPECT_TRUE(test::ReadFile(dir / "out") == expected) << writes.size() << " writes";
  }
}

}  // namespace
}  // namespace rw
