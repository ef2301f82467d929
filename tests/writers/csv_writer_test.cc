#include <gtest/gtest.h>

#include <cstdio>

#include "harness.h"
#include "support/platform.h"
#include "support/work_aside.h"
#include "test_support.h"

namespace quorvet {
namespace {

using testing::TempDir;

class CsvWriterTest : public ::testing::Test {
 protected:
  CsvWriterTest() : h_(InputKind::Rafts, OutputForm::Csv) {}

  // Fills the store with `count` series S1, S2, ... of values n, n + 0.5 at
  // 30 and 60 minutes (local flows ten times the value).
  void fill(int count) {
    run_.store.startEvent();
    for (int n = 1; n <= count; ++n) {
      Series& s = run_.store.append();
      s.name = "S" + std::to_string(n);
      s.valueCount = 2;
      s.values = {static_cast<float>(n), n + 0.5f};
      s.localValues = {10.0f * n, 10.0f * n + 5.0f};
      s.firstTime = 30.0f;
      s.lastTime = 60.0f;
    }
  }

  // Builds the time axis and writes the tables as a run does; returns the
  // main file's text (and the second file's in `local` when asked for).
  std::string write(std::string* local = nullptr) {
    h_.buildAxis();
    const std::string mainName = dir_.path() + "/main.csv", localName = dir_.path() + "/loc.csv";
    OutputFile main(mainName, platform::createForWriting(mainName));
    std::unique_ptr<OutputFile> second;
    if (local)
      second = std::make_unique<OutputFile>(localName, platform::createForWriting(localName));
    writeTables(run_, h_.axis, main, second.get());
    main.close();
    if (second) {
      second->close();
      *local = testing::asLf(dir_.read("loc.csv"));
    }
    return testing::asLf(dir_.read("main.csv"));
  }

  // The header rows of a csv text, in order.
  static std::vector<std::string> headers(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = text.find("Time ("); at != std::string::npos; at = text.find("Time (", at + 1))
      out.push_back(text.substr(at, text.find('\n', at) - at));
    return out;
  }

  TempDir dir_;
  testing::Harness h_;
  quorvet::Run& run_ = h_.run;
  std::ostringstream& out_ = h_.fake.out;
};

TEST_F(CsvWriterTest, WritesBlocksOfAtMostTheColumnLimit) {
  run_.csvColumnLimit = 3;
  fill(10);
  const std::string text = write();
  EXPECT_EQ((std::vector<std::string>{"Time (min)  ,S1,S2,S3", "Time (min)  ,S4,S5,S6",
                                      "Time (min)  ,S7,S8,S9", "Time (min)  ,S10"}),
            headers(text));
  EXPECT_NE(std::string::npos, text.find(",       9.500\n\nTime (min)  ,S10\n"
                                         "       30.00,      10.000\n       60.00,      10.500\n"));
  EXPECT_EQ(text.size() - 1, text.rfind('\n'));
  size_t blocks = 0;
  for (size_t at = out_.str().find("\nWriting to .csv file...\n"); at != std::string::npos;
       at = out_.str().find("\nWriting to .csv file...\n", at + 1))
    ++blocks;
  EXPECT_EQ(4u, blocks);
}

TEST_F(CsvWriterTest, ALimitAboveTheSeriesCountGivesOneBlock) {
  run_.csvColumnLimit = 50;
  fill(3);
  EXPECT_EQ(
      "Time (min)  ,S1,S2,S3\n"
      "       30.00,       1.000,       2.000,       3.000\n"
      "       60.00,       1.500,       2.500,       3.500\n",
      write());
  EXPECT_EQ(50, run_.csvColumnLimit);
}

TEST_F(CsvWriterTest, WithoutALimitTheFirstConversionSetsItForTheRun) {
  fill(10);
  write();
  EXPECT_EQ(10, run_.csvColumnLimit);
  fill(15);
  EXPECT_EQ((std::vector<std::string>{"Time (min)  ,S1,S2,S3,S4,S5,S6,S7,S8,S9,S10",
                                      "Time (min)  ,S11,S12,S13,S14,S15"}),
            headers(write()));
}

TEST_F(CsvWriterTest, NoSeriesAndNoLimitLeaveTheFileEmpty) {
  fill(0);
  EXPECT_EQ("", write());
  EXPECT_EQ(0, run_.csvColumnLimit);
  EXPECT_EQ(std::string::npos, out_.str().find("Writing to .csv file..."));
  // The next conversion still takes its own series count as the limit.
  fill(4);
  EXPECT_EQ(1u, headers(write()).size());
  EXPECT_EQ(4, run_.csvColumnLimit);
}

TEST_F(CsvWriterTest, TimesInHours) {
  run_.options.hours = true;
  fill(1);
  run_.store.at(1).firstTime = 90.0f;
  run_.store.at(1).lastTime = 120.0f;
  EXPECT_EQ("Time (hr)   ,S1\n      1.5000,       1.000\n      2.0000,       1.500\n", write());
}

TEST_F(CsvWriterTest, TheSecondFileHasTheLocalFlowsWithoutEmptyLines) {
  run_.options.input = InputKind::Wbnm;
  run_.csvColumnLimit = 1;
  fill(2);
  std::string local;
  EXPECT_EQ(
      "Time (min)  ,S1\n       30.00,       1.000\n       60.00,       1.500\n"
      "\n"
      "Time (min)  ,S2\n       30.00,       2.000\n       60.00,       2.500\n",
      write(&local));
  EXPECT_EQ(
      "Time (min)  ,S1\n       30.00,      10.000\n       60.00,      15.000\n"
      "Time (min)  ,S2\n       30.00,      20.000\n       60.00,      25.000\n",
      local);
}

// A table large enough to be made on two threads holds every row once, in
// order, as on one thread: series over the whole axis and one over part of
// it, whose cells past its end are blank.
TEST_F(CsvWriterTest, LargeTablesAreTheSameMadeOnTwoThreads) {
  constexpr int kSeries = 40, kRows = 10000, kShortRows = 4321;
  run_.store.startEvent();
  for (int n = 1; n <= kSeries; ++n) {
    Series& s = run_.store.append();
    s.name = "S" + std::to_string(n);
    s.valueCount = n == 7 ? kShortRows : kRows;
    for (int i = 0; i < s.valueCount; ++i) {
      s.values.push_back(0.001f * static_cast<float>(n * i));
      s.localValues.push_back(0.5f * static_cast<float>(i));
    }
    s.firstTime = 5.0f;
    s.lastTime = 5.0f * static_cast<float>(s.valueCount);
  }
  std::string expected = "Time (min)  ";
  for (int n = 1; n <= kSeries; ++n) expected += ",S" + std::to_string(n);
  expected += '\n';
  char cell[32];
  for (int i = 0; i < kRows; ++i) {
    std::snprintf(cell, sizeof cell, "%12.2f", 5.0 * (i + 1));
    expected += cell;
    for (int n = 1; n <= kSeries; ++n) {
      if (n == 7 && i >= kShortRows)
        std::snprintf(cell, sizeof cell, ",%12s", "");
      else
        std::snprintf(cell, sizeof cell, ",%12.3f", 0.001f * static_cast<float>(n * i));
      expected += cell;
    }
    expected += '\n';
  }
  ASSERT_GT(expected.size(), size_t{5} << 20);  // well past where two threads share it
  for (const int spare : {0, 1}) {
    const WorkAsideSetting setting(spare == 1);
    const std::string text = write();
    EXPECT_TRUE(text == expected) << "spare threads " << spare << ": " << text.size() << " bytes";
  }
}

}  // namespace
}  // namespace quorvet
