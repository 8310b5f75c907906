/*
 * Drives JsonLinesFile against real files in a temporary directory, then MemoryRecordSink and
 * SdkCalls in memory. The file tests append through the class and read the result back with plain
 * streams, so they judge the bytes on disk and not the writer's own view. Numbered records make a
 * lost, cut or repeated line visible. SdkCalls writes to whichever sink is bound, so its test
 * unbinds before that sink is destroyed.
 */
#include "engine/storage/JsonLinesFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/LogCapture.h"
#include "engine/storage/MemoryRecordSink.h"
#include "engine/storage/SdkCalls.h"
#include "tests/engine/storage/TempDirectory.h"

namespace Engine {
namespace {

using Testing::TempDirectory;
using Lines = std::vector<std::string>;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Lines LinesOf(const std::string& path) {
  Lines lines;
  std::istringstream in(Read(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A record is 55 bytes plus the digits of i, so Record(199) takes 58 bytes, or 59 with its
// newline.
std::string Record(int i) {
  return "{\"n\":" + std::to_string(i) + ",\"pad\":\"" + std::string(40, 'x') + "\"}";
}

TEST(JsonLinesFileTest, LinesGoToTheFileInAFolderMadeForThemOneLineEach) {
  TempDirectory dir;
  JsonLinesFile file(dir / "data/nested/sdk-calls.jsonl");
  EXPECT_TRUE(file.Append(R"({"a":1})"));
  // The raw newline would split one record over two lines, so it has to be stored as a space.
  EXPECT_TRUE(file.Append("{\"b\":\n2}"));
  EXPECT_EQ(Read(file.Path()), "{\"a\":1}\n{\"b\": 2}\n");
  struct stat info {};
  ASSERT_EQ(::stat(file.Path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(JsonLinesFileTest, TheFileNeverPassesItsCapAndKeepsTheNewestWholeLines) {
  TempDirectory dir;
  const size_t cap = 1000;
  JsonLinesFile file(dir / "calls.jsonl", cap);
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(file.Append(Record(i)));
    ASSERT_LE(std::filesystem::file_size(file.Path()), cap) << "after line " << i;
  }
  const Lines lines = LinesOf(file.Path());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), Record(199));
  // Every kept line is whole and they run on without a gap.
  for (size_t i = 0; i < lines.size(); ++i) {
    // At most 16 three-digit records of 59 bytes fit in 1000 bytes (944); with 16 kept, index 0
    // must hold Record(184) and index 15 Record(199).
    EXPECT_EQ(lines[i], Record(200 - static_cast<int>(lines.size()) + static_cast<int>(i)));
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"calls.jsonl"}));  // no temp file left
}

TEST(JsonLinesFileTest, ALineLongerThanHalfTheCapIsReplacedByANoteOfItsLength) {
  TempDirectory dir;
  JsonLinesFile file(dir / "calls.jsonl", 400);
  // 300 bytes is more than half of the 400-byte cap, so the line is replaced although it would fit
  // in the file.
  ASSERT_TRUE(file.Append(std::string(300, 'y')));
  const Lines lines = LinesOf(file.Path());
  ASSERT_EQ(lines.size(), 1u);
  const auto note = nlohmann::json::parse(lines[0]);
  EXPECT_NE(note["omitted"].get<std::string>().find("300 bytes"), std::string::npos);
}

TEST(JsonLinesFileTest, ATornLastLineAndAnOversizedFileFromAnEarlierRunAreTrimmedAway) {
  TempDirectory dir;
  const std::string path = dir / "calls.jsonl";
  {
    // The inner scope closes the stream, so all 5796 bytes are written out before JsonLinesFile
    // looks at the path.
    std::ofstream out(path);
    for (int i = 0; i < 100; ++i) out << Record(i) << "\n";
    out << "{\"torn";  // a writer that died mid-line
  }
  JsonLinesFile file(path, 1000);
  ASSERT_TRUE(file.Append(Record(100)));
  const Lines lines = LinesOf(path);
  EXPECT_LE(std::filesystem::file_size(path), 1000u);
  EXPECT_EQ(lines.back(), Record(100));
  // Finding Record(99) directly before Record(100) shows that the torn fragment was removed and
  // not joined to the appended line.
  EXPECT_EQ(lines[lines.size() - 2], Record(99));
}

TEST(JsonLinesFileTest, SomethingElseThanAFileAtThePathIsNeverOpenedAndTheFailureIsLoggedOnce) {
  TempDirectory dir;
  const std::string path = dir / "calls.jsonl";
  // Opening a FIFO for writing normally waits for a reader, and there is none here, so a plain
  // open would hang the test.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  LogCapture log;
  JsonLinesFile file(path);
  EXPECT_FALSE(file.Append("{}"));  // must not block on the FIFO
  EXPECT_FALSE(file.Append("{}"));
  EXPECT_EQ(log.Count(LogType::Error), 1u);
  EXPECT_TRUE(log.Contains("not a regular file"));

  // The failure must not stick: once the path is free, the same object has to create its file and
  // append.
  std::filesystem::remove(path);
  EXPECT_TRUE(file.Append("{}"));
}

TEST(MemoryRecordSinkTest, KeepsTheNewestLinesUpToItsCap) {
  MemoryRecordSink sink(3);
  for (const char* line : {"1", "2", "3", "4", "5"}) sink.Append(line);
  EXPECT_EQ(sink.Lines(), (Lines{"3", "4", "5"}));
}

TEST(SdkCallsTest, ARecordIsOneJsonLineWithTimeServiceCallAndArgumentsEvenForTextThatIsNotUtf8) {
  // Arguments keep the order given, b before a, and the last three digits of the time, 123, become
  // the fraction of the second.
  EXPECT_EQ(
      SdkCalls::Line(1766707000123LL, "attribution", "start", {{"b", 1}, {"a", "x"}}),
      R"({"time":"2025-12-25T23:56:40.123Z","service":"attribution","call":"start","args":{"b":1,"a":"x"}})");
  const std::string line = SdkCalls::Line(0, "s", "c", {{"text", std::string("bad \xff byte")}});
  const auto parsed = nlohmann::json::parse(line);
  // The byte 0xFF cannot occur in UTF-8; it becomes U+FFFD, encoded as EF BF BD, which keeps the
  // line parseable.
  EXPECT_EQ(parsed["args"]["text"], "bad \xEF\xBF\xBD byte");

  MemoryRecordSink sink;
  SdkCalls::Bind(&sink);
  SdkCalls::Record("s", "c");
  SdkCalls::Bind(nullptr);
  SdkCalls::Record("s", "not recorded");
  ASSERT_EQ(sink.Lines().size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(sink.Lines()[0])["args"], nlohmann::json::object());
}

}  // namespace
}  // namespace Engine
