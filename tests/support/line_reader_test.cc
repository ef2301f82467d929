#include "support/line_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvet {
namespace {

std::vector<std::string> allLines(std::string_view text) {
  LineReader r(text);
  std::vector<std::string> out;
  std::string_view line;
  while (r.next(line)) out.emplace_back(line);
  return out;
}

TEST(LineReader, LineEnds) {
  using V = std::vector<std::string>;
  EXPECT_EQ((V{"a", "b"}), allLines("a\nb\n"));
  EXPECT_EQ((V{"a", "b"}), allLines("a\r\nb"));  // a last line without its end is a line
  // A CR on its own ends a line (old Mac files), also amid LF line ends.
  EXPECT_EQ((V{"", "x", "y"}), allLines("\nx\ry\r\n"));
  EXPECT_EQ((V{"a", "", "b"}), allLines("a\r\rb\r"));
  EXPECT_EQ(V{}, allLines(""));
  EXPECT_EQ((V{std::string(300000, 'x')}), allLines(std::string(300000, 'x')));
}

TEST(LineReader, StepsBackTwoLines) {
  LineReader r("1\n2\n3\n");
  std::string_view line;
  r.next(line);
  r.next(line);
  r.next(line);
  EXPECT_EQ("3", line);
  EXPECT_FALSE(r.next(line));
  r.back();
  r.back();
  ASSERT_TRUE(r.next(line));
  EXPECT_EQ("2", line);
  r.rewind();
  ASSERT_TRUE(r.next(line));
  EXPECT_EQ("1", line);
}

}  // namespace
}  // namespace quorvet
