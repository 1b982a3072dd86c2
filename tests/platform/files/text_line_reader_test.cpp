#include "platform/files/text_line_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vox {
namespace {

std::vector<std::string> LinesOf(const std::string& bytes, size_t keep = std::string::npos) {
  test::TempDir dir;
  dir.Write("f", bytes);
  auto reader = TextLineReader::Open(dir / "f");
  EXPECT_TRUE(reader.has_value());
  std::vector<std::string> lines;
  std::string line;
  while (reader && reader->ReadLine(line, keep)) lines.push_back(line);
  return lines;
}

TEST(TextLineReader, LineEndings) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"\r\n", {""}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},  // edited on Linux
      {"a\r\nb", {"a", "b"}},  // last line without an ending
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\rb\r\n", {"a\rb"}},          // a lone CR stays in the line
      {"a\r\nb\r\n\x1A", {"a", "b"}},  // DOS end-of-file mark
      {"a\x1A"
       "b\r\n",
       {"a\x1A"
        "b"}},  // not at the end: an ordinary byte
      {"\xB3\xC4\r\n", {"\xB3\xC4"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LinesOf(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

TEST(TextLineReader, LinesLongerThanOneChunk) {
  const std::string longLine(200000, 'n');
  EXPECT_EQ(LinesOf("a\r\n" + longLine + "\r\nz"), (std::vector<std::string>{"a", longLine, "z"}));
  std::string manyLines;
  for (int i = 0; i < 30000; ++i) manyLines += std::to_string(i) + "\r\n";
  auto lines = LinesOf(manyLines);
  ASSERT_EQ(lines.size(), 30000u);
  EXPECT_EQ(lines[12345], "12345");
}

// Long lines are measured and read by their offset: lengths that put the
// CR LF across a chunk's edge, each ending, and a kept part of each.
TEST(TextLineReader, LongLinesEndWhereTheyEndAndKeepOnlyTheirFirstBytes) {
  for (size_t length : {4092u, 4093u, 4094u, 8188u, 8189u, 8190u, 20000u}) {
    std::string longLine(length, 'n');
    longLine[length / 2] = '\r';  // a CR inside a line stays
    struct Case {
      std::string after;
      std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"\r\nafter\n", {"ab", longLine, "after"}},
        {"\nafter", {"ab", longLine, "after"}},
        {"", {"ab", longLine}},
        {"\x1A", {"ab", longLine}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(length) + testing::PrintToString(c.after));
      const std::string bytes = "ab\n" + longLine + c.after;
      EXPECT_EQ(LinesOf(bytes), c.lines);
      std::vector<std::string> kept = c.lines;
      for (std::string& line : kept) line = line.substr(0, 3);
      EXPECT_EQ(LinesOf(bytes, 3), kept);
    }
  }
}

// A FIFO is refused at once, not waited on for a writer that never comes.
TEST(TextLineReader, OpenRefusesWhatIsNotARegularFile) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("pipe", dir / "link");
  for (const char* name : {"none", "", "pipe", "link"})
    EXPECT_FALSE(TextLineReader::Open(dir / name).has_value()) << name;
  EXPECT_FALSE(TextLineReader::Open("/dev/null").has_value()) << "a device";
}

}  // namespace
}  // namespace vox
