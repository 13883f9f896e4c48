#include "host/text_file_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/crash_support.h"
#include "support/shortcuts.h"
#include "support/test_support.h"

namespace rw {
namespace {

using Files = std::map<std::string, std::string>;

std::string Lines(int count, const std::string& text) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += text + std::to_string(i) + "\r\n";
  return bytes;
}

void WriteLines(TextFileQueue& queue, int count, const std::string& text) {
  for (int i = 0; i < count; ++i) ASSERT_TRUE(queue.WriteLine(text + std::to_string(i)));
}

// Many small files, one far larger than the queue holds, and one that was
// there: each ends up with its own lines, and the step before each create is
// told whether a file was there to be emptied.
TEST(TextFileQueues, WriteEveryFileWholeInTheOrderAsked) {
  test::TempDir dir;
  test::WriteFile(dir / "F1N3.TXT", "an older text of many more bytes than the new one");
  Files expected = {{"F1N3.TXT", Lines(2, "three ")}};
  std::map<std::string, bool> existed;
  auto before = [&existed](const std::string& path, bool there, std::string&) {
    existed[std::filesystem::path(path).filename().string()] = there;
    return true;
  };
  TextFileQueue queue;
  std::string error;
  for (int person = 1; person <= 40; ++person) {
    const std::string name = "F1N" + std::to_string(person) + ".TXT";
    ASSERT_TRUE(queue.Create(dir / name, name, error, before)) << name << ": " << error;
    if (person == 3) {
      WriteLines(queue, 2, "three ");
    } else if (person == 7) {
      // 6 MB: the program waits for the disk rather than holding it all.
      WriteLines(queue, 100000, "a long note line of some sixty bytes, written to the disk ");
      expected[name] = Lines(100000, "a long note line of some sixty bytes, written to the disk ");
    } else {
      WriteLines(queue, person % 4, "line ");
      expected[name] = Lines(person % 4, "line ");
    }
  }
  ASSERT_TRUE(queue.Finish());
  EXPECT_FALSE(queue.failure());
  EXPECT_EQ(test::Snapshot(dir.path()), expected);
  EXPECT_TRUE(existed.at("F1N3.TXT"));
  EXPECT_FALSE(existed.at("F1N4.TXT"));
  EXPECT_EQ(existed.size(), 40u);
}

// What the name holds is known at once: nothing is asked of the file system
// for it, and the call says why.
TEST(TextFileQueues, RefuseAtOnceWhatIsNoPlainFile) {
  test::TempDir dir;
  test::WriteFile(dir / "elsewhere.txt", "kept");
  std::filesystem::create_symlink(dir / "elsewhere.txt", dir / "F1N1.TXT");
  std::filesystem::create_directory(dir / "F1N2.TXT");
  struct Case {
    const char* name;
    const char* error;
  };
  const Case cases[] = {
      {"F1N1.TXT", "it is a symbolic link - it is not followed"},
      {"F1N2.TXT", "it is a directory"},
      {"F1N3.TXT", "refused by the step before"},
  };
  auto before = [](const std::string& path, bool, std::string& error) {
    if (!path.ends_with("F1N3.TXT")) return true;
    error = "refused by the step before";
    return false;
  };
  TextFileQueue queue;
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(queue.Create(dir / c.name, c.name, error, before)) << c.name;
    EXPECT_EQ(error, c.error);
    EXPECT_FALSE(queue.failure()) << c.name;
  }
  EXPECT_TRUE(queue.Finish());
  EXPECT_EQ(test::ReadFile(dir / "elsewhere.txt"), "kept");
  EXPECT_FALSE(test::FileExists(dir / "F1N3.TXT"));
}

// The directory is read at its first file; a file that someone puts there
// afterwards is not emptied unseen: its create fails, naming it.
TEST(TextFileQueues, AFileThatCameAfterTheDirectoryWasReadIsLeftAsItIs) {
  test::TempDir dir;
  TextFileQueue queue;
  std::string error;
  ASSERT_TRUE(queue.Create(dir / "F1N1.TXT", "C:F1N1.TXT", error)) << error;
  ASSERT_TRUE(queue.WriteLine("ours"));
  test::WriteFile(dir / "F1N2.TXT", "theirs");
  queue.Create(dir / "F1N2.TXT", "C:F1N2.TXT", error);
  EXPECT_FALSE(queue.Finish());
  ASSERT_TRUE(queue.failure());
  EXPECT_EQ(queue.failure()->name, "C:F1N2.TXT");
  EXPECT_TRUE(queue.failure()->at_create);
  EXPECT_EQ(queue.failure()->reason, "File exists");
  EXPECT_EQ(test::Snapshot(dir.path()), (Files{{"F1N1.TXT", "ours\r\n"}, {"F1N2.TXT", "theirs"}}));
}

// A directory that is not there fails the first create itself.
TEST(TextFileQueues, AMissingDirectoryFailsItsFirstCreate) {
  test::TempDir dir;
  TextFileQueue queue;
  std::string error;
  EXPECT_FALSE(queue.Create(dir / "NOTES/F1N1.TXT", "C:\\NOTES\\F1N1.TXT", error));
  ASSERT_TRUE(queue.failure());
  EXPECT_EQ(queue.failure()->name, "C:\\NOTES\\F1N1.TXT");
  EXPECT_TRUE(queue.failure()->at_create);
  EXPECT_EQ(queue.failure()->reason, "No such file or directory");
  EXPECT_FALSE(queue.is_open());
  EXPECT_FALSE(queue.Create(dir / "F1N2.TXT", "C:F1N2.TXT", error));  // nothing after a failure
  EXPECT_EQ(test::Snapshot(dir.path()), Files{});
}

// A disk that fills while the files are written, as a file size limit gives
// it, in a child process: the failure is the file's whose bytes did not fit,
// told by a later call, and nothing is written after it.
TEST(TextFileQueues, AFullDiskIsToldAsTheFailureOfItsFile) {
  test::TempDir dir;
  test::ChildOptions full_disk;
  full_disk.file_size = 4096;
  const int status = test::RunInChild(
      [&dir] {
        TextFileQueue queue;
        std::string error;
        if (!queue.Create(dir / "F1N1.TXT", "F1N1.TXT", error) || !queue.WriteLine("fits"))
          return 2;
        if (!queue.Create(dir / "F1N2.TXT", "F1N2.TXT", error)) return 3;
        for (int i = 0; i < 1000; ++i)
          queue.WriteLine("a line of text that is too much for the disk");
        queue.Create(dir / "F1N3.TXT", "F1N3.TXT", error);
        queue.WriteLine("never");
        if (queue.Finish()) return 4;
        const auto& failed = queue.failure();
        if (!failed || failed->name != "F1N2.TXT" || failed->at_create) return 5;
        return failed->reason == "File too large" ? 0 : 6;
      },
      full_disk);
  EXPECT_EQ(status, 0);
  Files files = test::Snapshot(dir.path());
  EXPECT_EQ(files.at("F1N1.TXT"), "fits\r\n");
  EXPECT_EQ(files.at("F1N2.TXT").size(), 4096u);
  EXPECT_EQ(files.count("F1N3.TXT"), 0u);
}

// Cancel leaves the files as far as they got; nothing is written after it
// returns, and the queue serves again.
TEST(TextFileQueues, CancelStopsTheWritingAtOnce) {
  test::TempDir dir;
  TextFileQueue queue;
  std::string error;
  for (int person = 1; person <= 300; ++person) {
    const std::string name = "F1N" + std::to_string(person) + ".TXT";
    ASSERT_TRUE(queue.Create(dir / name, name, error)) << error;
    WriteLines(queue, 3, "line ");
  }
  queue.Cancel();
  const Files cancelled = test::Snapshot(dir.path());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(test::Snapshot(dir.path()), cancelled);
  for (const auto& [name, bytes] : cancelled) {
    EXPECT_TRUE(name.starts_with("F1N") && name.ends_with(".TXT")) << name;
  }
  EXPECT_FALSE(queue.is_open());
  ASSERT_TRUE(queue.Create(dir / "F2N1.TXT", "F2N1.TXT", error)) << error;
  ASSERT_TRUE(queue.WriteLine("after"));
  ASSERT_TRUE(queue.Finish());
  EXPECT_EQ(test::ReadFile(dir / "F2N1.TXT"), "after\r\n");
}

}  // namespace
}  // namespace rw
