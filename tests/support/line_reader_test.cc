#include "support/line_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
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

TEST(LineReader, ByteOrderMarkAtTheStartIsSkipped) {
  using V = std::vector<std::string>;
  EXPECT_EQ((V{"2hr", "3hr"}), allLines("\xEF\xBB\xBF"
                                        "2hr\r\n3hr\r\n"));
  EXPECT_EQ(V{}, allLines("\xEF\xBB\xBF"));
  // Only at the start, and only whole.
  EXPECT_EQ((V{"a\xEF\xBB\xBF"}), allLines("a\xEF\xBB\xBF"));
  EXPECT_EQ((V{"\xEF\xBB"
               "b"}),
            allLines("\xEF\xBB"
                     "b"));
}

// The plain reading of the line ends, one character at a time.
std::vector<std::string> referenceLines(std::string_view text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && text[j] != '\n' && text[j] != '\r') ++j;
    out.emplace_back(text.substr(i, j - i));
    if (j < text.size() && text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ++j;
    i = j + 1;
  }
  return out;
}

// CRs are looked for a stretch of the text at a time: wherever they stand,
// far apart or close, before or after a step back, lines end as they should.
TEST(LineReader, CrsFarApartAndAfterSteppingBack) {
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    std::string text;
    while (text.size() < 300000) {
      const unsigned pick = random() % 100;
      if (pick < 3)
        text += '\r';
      else if (pick < 20)
        text += '\n';
      else
        text.append(random() % 20 == 0 ? 70000 : random() % 50, 'x');
    }
    const std::vector<std::string> expected = referenceLines(text);
    EXPECT_EQ(expected, allLines(text)) << round;
    // Stepping back re-reads the same lines; a reader started at a line's
    // start reads on from there.
    ASSERT_GE(expected.size(), 4u);
    LineReader r(text);
    std::string_view line;
    size_t k = 0;
    for (; k < expected.size() / 2; ++k) ASSERT_TRUE(r.next(line));
    r.back();
    r.back();
    ASSERT_TRUE(r.next(line));
    EXPECT_EQ(expected[k - 2], line);
    ASSERT_TRUE(r.next(line));
    LineReader second = r.startingAt(r.offset(), r.lineNumber());
    for (size_t i = k; i < expected.size(); ++i) {
      ASSERT_TRUE(second.next(line)) << round;
      ASSERT_EQ(expected[i], line) << round << " line " << i;
      ASSERT_EQ(static_cast<int>(i + 1), second.lineNumber());
    }
    EXPECT_FALSE(second.next(line));
  }
}

// Read a window at a time from a source, whatever the window's size, the
// lines are those of the text held in memory, and so are the offsets,
// the line numbers and the steps back.
TEST(LineReader, AWindowAtATimeReadsTheSameLines) {
  std::mt19937 random(11);
  std::vector<std::string> texts = {"",
                                    "\xEF\xBB\xBF",
                                    "\xEF\xBB\xBF"
                                    "a\r\nb",
                                    "a\r",
                                    "\r\n",
                                    "x\r\ry\n\nz",
                                    std::string(5000, 'q') + "\r\nend"};
  for (int round = 0; round < 30; ++round) {
    std::string text;
    const size_t size = random() % 3000;
    while (text.size() < size) {
      const unsigned pick = random() % 100;
      text += pick < 5    ? "\r"
              : pick < 10 ? "\r\n"
              : pick < 25 ? "\n"
                          : std::string(random() % 40, 'x');
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    for (const size_t window :
         {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{64}, size_t{4096}}) {
      MemoryBytes source(text);
      LineReader held(text), windowed(source, window);
      std::string_view a, b;
      int steps = 0;
      for (;;) {
        const bool more = held.next(a);
        ASSERT_EQ(more, windowed.next(b)) << window;
        if (!more) break;
        ASSERT_EQ(a, b) << window;
        ASSERT_EQ(held.lineNumber(), windowed.lineNumber());
        ASSERT_EQ(held.lineOffset(), windowed.lineOffset());
        if (++steps % 5 == 0) {  // two back, and on again
          held.back(), held.back(), windowed.back(), windowed.back();
          ASSERT_EQ(held.offset(), windowed.offset());
        }
      }
      // A reader started inside the text, and one moved there.
      LineReader heldLater = held.startingAt(text.size() / 2, 0);
      LineReader windowedLater = windowed.startingAt(text.size() / 2, 0);
      windowed.moveTo(text.size() / 3, 0);
      held.moveTo(text.size() / 3, 0);
      while (heldLater.next(a)) {
        ASSERT_TRUE(windowedLater.next(b));
        ASSERT_EQ(a, b);
        ASSERT_TRUE(windowed.next(b) && held.next(a));
        ASSERT_EQ(a, b);
      }
      EXPECT_FALSE(windowedLater.next(b));
    }
  }
}

// A source that gives out early (a read failing, a file cut short) ends the
// text where it did.
TEST(LineReader, ASourceThatEndsEarlyEndsTheText) {
  struct CutShort final : ByteSource {
    std::string_view bytes = "one\ntwo\nthree\n";
    uint64_t size() const override { return 100; }
    size_t readAt(uint64_t offset, void* to, size_t count) override {
      return MemoryBytes(bytes).readAt(offset, to, count);
    }
  } source;
  LineReader lines(source, 4);
  std::vector<std::string> read;
  std::string_view line;
  while (lines.next(line)) read.emplace_back(line);
  EXPECT_EQ((std::vector<std::string>{"one", "two", "three"}), read);
  EXPECT_EQ(source.bytes.size(), lines.size());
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
