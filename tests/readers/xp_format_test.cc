/*
 * Tests the reading of XP interface files: layout detection, the header plausibility check, header
 * and step reading, block and per-value forms, record framing, and files cut short or filled with
 * random bytes. Test files are built from an XpTestFile by the test writer and read from memory
 * through MemoryBytes. readBack follows the extraction's order: detect the layout, open a record
 * reader framed as that layout needs, read the header, then read steps until a status other than
 * Ok. Each test then compares what came back with what was written.
 */
#include "readers/xp_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "readers/xp_test_writer.h"
#include "test_support.h"

namespace quorvet {
namespace {

using testing::TempDir;
using testing::XpTestFile;
using testing::XpTestStep;
using testing::XpWriter;

// Everything a file gives when read to its end the way the extraction does.
struct ReadBack {
  // kXpNoLayout means detection failed, and every other field keeps its default.
  int layout = kXpNoLayout;
  XpStatus headerStatus = XpStatus::Ok;
  XpHeader header;
  std::vector<XpStep> steps;
  std::vector<std::vector<double>> flows;
  // The status that ended the step loop; isEnd separates a clean end of file from a fault.
  XpStatus lastStatus = XpStatus::Ok;
};

// Each stage runs only if the one before succeeded, so a failed header leaves steps empty. With
// decodeFlows false, readXpStep gets nullptr and skips the flows, so each pushed flow vector stays
// empty.
ReadBack readBack(const std::string& bytes, bool decodeFlows = true) {
  ReadBack r;
  MemoryBytes source(bytes);
  r.layout = detectXpLayout(source).layout;
  if (r.layout == kXpNoLayout) return r;
  XpRecordReader c(source, isFramedLayout(r.layout));
  r.headerStatus = readXpHeader(c, r.layout, r.header);
  if (r.headerStatus != XpStatus::Ok) return r;
  // Declared outside the loop so whatever readXpStep keeps in it lasts from one step to the next.
  XpPass pass;
  XpStep step;
  std::vector<double> flows;
  // The cap makes a reader that never reports an end fail the test instead of hanging it.
  for (int guard = 0; guard < 1000000; ++guard) {
    r.lastStatus = readXpStep(c, r.layout, r.header, pass, step, decodeFlows ? &flows : nullptr);
    if (r.lastStatus != XpStatus::Ok) break;
    r.steps.push_back(step);
    r.flows.push_back(flows);
  }
  return r;
}

// Locations come back as 16-character fields padded with spaces, so the name must be at most 16
// characters.
std::string padded(const std::string& name) { return name + std::string(16 - name.size(), ' '); }

// Three locations and three steps; values exact in single precision.
XpTestFile sample(int layout, bool block, int pollutants) {
  // Step k holds flows {1.5k, 1024.125 + k, -3.5}. For k = 2 that is {3, 1026.125, -3.5}, all
  // exact as floats, so exact equality survives the round trip.
  XpTestFile f;
  f.layout = layout;
  // A sourceReal above zero makes an EXTRAN header a block file, as the RAFTS test shows.
  f.sourceReal = block ? 12.5 : 0.0;
  f.listNames = block;
  f.pollutants = pollutants;
  f.names = {"NODE_A", "NODE-B2", "N3"};
  const double t[] = {300, 360, 420};
  for (int k = 0; k < 3; ++k)
    f.steps.push_back({2011032, t[k], {1.5 * k, 1024.125 + k, -3.5}, block});
  return f;
}

// Covers all five layouts, both forms, and zero or two pollutants: 20 combinations.
TEST(XpFormat, ReadsEveryLayoutInBothFormsWithAndWithoutPollutants) {
  for (int layout = 1; layout <= 5; ++layout)
    for (bool block : {true, false})
      for (int pollutants : {0, 2}) {
        SCOPED_TRACE("layout " + std::to_string(layout) + (block ? " block" : " per-value") +
                     " pollutants " + std::to_string(pollutants));
        const XpTestFile f = sample(layout, block, pollutants);
        const std::string bytes = testing::xpFile(f);
        MemoryBytes source(bytes);
        const XpLayout found = detectXpLayout(source);
        EXPECT_EQ(layout, found.layout);
        EXPECT_EQ(3, found.locationCount);
        EXPECT_EQ(pollutants, found.pollutantCount);

        const ReadBack r = readBack(bytes);
        ASSERT_EQ(XpStatus::Ok, r.headerStatus);
        EXPECT_EQ(block, r.header.isBlockFile());
        EXPECT_EQ((std::vector<std::string>{padded("NODE_A"), padded("NODE-B2"), padded("N3")}),
                  r.header.locationNames);
        EXPECT_EQ(static_cast<size_t>(pollutants), r.header.pollutantNames.size());
        EXPECT_EQ(static_cast<size_t>(pollutants), r.header.pollutantDimensions.size());
        // After three good steps, the next read must report the end of the file, not a fault.
        EXPECT_TRUE(isEnd(r.lastStatus)) << "a clean end of file";
        ASSERT_EQ(3u, r.steps.size());
        for (size_t k = 0; k < 3; ++k) {
          EXPECT_EQ(2011032, r.steps[k].dayCode);
          EXPECT_EQ(f.steps[k].seconds, r.steps[k].seconds);
          EXPECT_EQ(f.steps[k].flows, r.flows[k]);
        }

        // The counting reads skip the flows but see the same steps.
        const ReadBack skipped = readBack(bytes, false);
        ASSERT_EQ(3u, skipped.steps.size());
        EXPECT_TRUE(isEnd(skipped.lastStatus));
        for (size_t k = 0; k < 3; ++k) EXPECT_EQ(r.steps[k].seconds, skipped.steps[k].seconds);
      }
}

// Layouts are tried in ascending order on one unframed reader. Every earlier try must fail
// checkXpHeader and the right one must pass, so trying in this order finds the true layout.
TEST(XpFormat, FindsEachLayoutOnlyAfterTheEarlierTriesFail) {
  for (int layout = 1; layout <= 5; ++layout) {
    SCOPED_TRACE("layout " + std::to_string(layout));
    const std::string bytes = testing::xpFile(sample(layout, true, 0));
    MemoryBytes source(bytes);
    XpRecordReader c(source, false);
    for (int tried = 1; tried <= layout; ++tried) {
      XpHeader h;
      const XpStatus status = readXpHeaderRecords(c, tried, h);
      const XpStatus plausible = checkXpHeader(status, h.locationCount, h.pollutantCount,
                                               h.startDay, h.startTime, h.sourceReal);
      if (tried < layout)
        EXPECT_NE(XpStatus::Ok, plausible) << "tried as layout " << tried;
      else
        EXPECT_EQ(XpStatus::Ok, plausible);
    }
  }
}

// Accepted ranges: locations 0 to 100000, pollutants 0 to 1000, day 0 to 20000000, and start time
// either zero or from the widened single 1.0E-10 up to 2.0E10. sourceReal is refused above the
// widened 2.0E30, and also when nonzero but smaller in magnitude than tiny.
TEST(XpFormat, PlausibilityLimitsAtTheirExactEdges) {
  // Edges are compared as doubles widened from single precision, so the limit is this exact value
  // and not the literal.
  const double tiny = 1.000000013351432E-10;  // 1.0E-10 in single precision
  const double huge = 2.0000000300949324E30;  // 2.0E30 in single precision
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One representable double past an edge, to show the limit is inclusive.
  auto below = [](double v) { return std::nextafter(v, -INFINITY); };
  auto above = [](double v) { return std::nextafter(v, INFINITY); };
  struct Case {
    XpStatus status;
    int32_t locations, pollutants, day;
    double time, source;
    XpStatus expected;
  };
  const Case cases[] = {
      {XpStatus::Ok, 0, 0, 0, 0, 0, XpStatus::Ok},
      {XpStatus::Ok, 100000, 1000, 20000000, 2.0e10, huge, XpStatus::Ok},
      {XpStatus::Ok, 100001, 0, 0, 0, 0, XpStatus::Implausible},
      {XpStatus::Ok, 0, 1001, 0, 0, 0, XpStatus::Implausible},
      {XpStatus::Ok, 0, 0, 20000001, 0, 0, XpStatus::Implausible},
      {XpStatus::Ok, -1, 0, 0, 0, 0, XpStatus::Implausible},
      {XpStatus::Ok, 0, -1, 0, 0, 0, XpStatus::Implausible},
      {XpStatus::Ok, 0, 0, -1, 0, 0, XpStatus::Implausible},
      {XpStatus::Ok, 0, 0, 0, above(2.0e10), 0, XpStatus::Implausible},
      {XpStatus::Ok, 0, 0, 0, -0.5, 0, XpStatus::Implausible},
      {XpStatus::Ok, 0, 0, 0, tiny, 0, XpStatus::Ok},
      {XpStatus::Ok, 0, 0, 0, below(tiny), 0, XpStatus::Implausible},
      {XpStatus::Ok, 0, 0, 0, 1.0e-10, 0,
       XpStatus::Implausible},  // the double 1.0E-10 is below the widened single
      {XpStatus::Ok, 0, 0, 0, 0, above(huge), XpStatus::Implausible},
      {XpStatus::Ok, 0, 0, 0, 0, 2.0e30, XpStatus::Ok},
      {XpStatus::Ok, 0, 0, 0, 0, 1.0e-11, XpStatus::Implausible},
      {XpStatus::Ok, 0, 0, 0, 0, -1.0e-11, XpStatus::Implausible},
      {XpStatus::Ok, 0, 0, 0, 0, -tiny, XpStatus::Ok},
      {XpStatus::Ok, 0, 0, 0, 0, -5.0, XpStatus::Ok},
      {XpStatus::Ok, 0, 0, 0, 0, -1.0e35, XpStatus::Ok},  // only large positive values are refused
      {XpStatus::Ok, 0, 0, 0, nan, nan, XpStatus::Ok},    // not-a-number fails no comparison
      {XpStatus::ReadError, 0, 0, 0, 0, 0, XpStatus::ReadError},
      {XpStatus::EndOfFile, 0, 0, 0, 0, 0, XpStatus::EndOfFile},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected,
              checkXpHeader(c.status, c.locations, c.pollutants, c.day, c.time, c.source))
        << c.locations << " " << c.pollutants << " " << c.day << " " << c.time << " " << c.source;
}

// Block form comes from a source of lowercase "rafts" with only trailing spaces, or from
// sourceReal above zero. With sourceReal -5, "rafts" is block and "RAFTS" is not, and a leading
// space defeats the match.
TEST(XpFormat, RaftsSourceMakesABlockFileCaseSensitively) {
  struct Case {
    const char* source;
    double sourceReal;
    bool block;
  };
  const Case cases[] = {{"rafts", -5.0, true},  {"RAFTS", -5.0, false}, {"rafts   ", 0.0, true},
                        {" rafts", 0.0, false}, {"EXTRAN", 0.5, true},  {"EXTRAN", 0.0, false}};
  for (const Case& c : cases) {
    XpHeader h;
    h.source = c.source;
    h.sourceReal = c.sourceReal;
    EXPECT_EQ(c.block, h.isBlockFile()) << '"' << c.source << "\" " << c.sourceReal;
  }

  // Read back: a "RAFTS" file with sourceReal -5 has one name per record.
  XpTestFile f = sample(2, false, 0);
  f.source = "RAFTS";
  f.sourceReal = -5.0;
  const ReadBack r = readBack(testing::xpFile(f));
  EXPECT_EQ(3u, r.steps.size());
  EXPECT_FALSE(r.header.isBlockFile());
}

// In a "rafts" file with sourceReal 0, a step whose day code has magnitude 100000000 is still
// block, but later steps are per-value. The last step's flows {7, 8} show each form was decoded
// correctly.
TEST(XpFormat, DayCodeSwitchTurnsLaterRaftsStepsToPerValueForm) {
  for (int layout = 1; layout <= 5; ++layout) {
    SCOPED_TRACE("layout " + std::to_string(layout));
    XpTestFile f;
    f.layout = layout;
    f.source = "rafts";
    f.sourceReal = 0.0;
    f.names = {"A", "B"};
    f.steps = {{2011001, 0, {1, 2}, true},
               {100000000, 60, {3, 4}, true},  // turns the switch on
               {100000000, 120, {5, 6}, false},
               {100000000, 180, {7, 8}, false}};
    ReadBack r = readBack(testing::xpFile(f));
    ASSERT_EQ(4u, r.steps.size());
    EXPECT_EQ((std::vector<double>{7, 8}), r.flows[3]);
    EXPECT_TRUE(isEnd(r.lastStatus));

    // A negative day code of that magnitude counts too.
    f.steps[1].day = -100000000;
    r = readBack(testing::xpFile(f));
    EXPECT_EQ(4u, r.steps.size());

    // With sourceReal above 0 every step stays in block form.
    f.sourceReal = 1.0;
    for (XpTestStep& s : f.steps) s.block = true;
    r = readBack(testing::xpFile(f));
    ASSERT_EQ(4u, r.steps.size());
    EXPECT_EQ((std::vector<double>{7, 8}), r.flows[3]);

    // One below the switch: the "rafts" file stays in block form.
    f.sourceReal = 0.0;
    // At 99999999, one below the switch, all four steps stay in block form.
    for (size_t k = 1; k < 4; ++k) f.steps[k].day = 99999999;
    r = readBack(testing::xpFile(f));
    ASSERT_EQ(4u, r.steps.size());
    EXPECT_EQ((std::vector<double>{7, 8}), r.flows[3]);
  }
}

// A block step of layouts 2 and 4 assembled by hand: 4 + 4 + 8 + 4n bytes.
TEST(XpFormat, BlockStepsOfLayouts2And4HaveMixedWidths) {
  for (int layout : {2, 4}) {
    SCOPED_TRACE("layout " + std::to_string(layout));
    XpTestFile f = sample(layout, true, 0);
    f.steps.clear();
    XpWriter w(layout);
    w.write(f);
    std::string bytes = w.bytes();
    std::string record;
    // Appends the value's raw bytes in host order, as the writer does.
    auto put = [&](auto v) { record.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(int32_t{2011032});
    put(float{600.0f});
    put(double{60.0});
    for (float q : {0.25f, 8.5f, 100.0f}) put(q);
    // Day code and float time give 8 bytes, the double step value 8 more, then 4 per flow: 16 + 12
    // = 28.
    ASSERT_EQ(16u + 4u * 3u, record.size());
    // Layout 4 is framed, so the 28-byte body gets its length before and after it; layout 2 takes
    // the bare bytes.
    if (layout == 4) {
      const auto n = static_cast<int32_t>(record.size());
      record = std::string(reinterpret_cast<const char*>(&n), 4) + record +
               std::string(reinterpret_cast<const char*>(&n), 4);
    }
    bytes += record;
    const ReadBack r = readBack(bytes);
    ASSERT_EQ(1u, r.steps.size());
    EXPECT_EQ(600.0, r.steps[0].seconds);
    EXPECT_EQ(60.0, r.steps[0].stepValue);
    EXPECT_EQ((std::vector<double>{0.25, 8.5, 100.0}), r.flows[0]);
    EXPECT_TRUE(isEnd(r.lastStatus));
  }
}

TEST(XpFormat, FramingFaultsAreFailuresNotEndOfFile) {
  XpTestFile f = sample(3, true, 0);
  XpWriter w(3);
  w.write(f);
  const std::string good = w.bytes();
  const size_t third = w.boundaries()[w.boundaries().size() - 2];  // where step 3 starts
  auto withInt = [&](size_t at, int32_t v) {
    std::string b = good;
    std::memcpy(b.data() + at, &v, 4);
    return b;
  };
  // A layout 3 block step: 4-byte day code, two 8-byte doubles, and 8 bytes for each of three
  // flows, giving 44.
  const int32_t length = 4 + 8 + 8 + 3 * 8;
  struct Case {
    std::string bytes;
    bool end;  // the status after two good steps is the end of the file
  };
  // Inconsistent lengths are faults. A length beyond the file, or a cut inside the trailing
  // length, reads as the end of the file.
  const Case cases[] = {
      {withInt(good.size() - 4, length + 1), false},  // trailing length differs
      {withInt(third, -8), false},                    // negative length
      {withInt(third, length - 8), false},            // record shorter than its values
      {withInt(third, 1 << 30), true},                // claims more than the file holds
      {good.substr(0, good.size() - 2), true},        // cut inside the trailing length
  };
  for (const Case& c : cases) {
    const ReadBack r = readBack(c.bytes);
    EXPECT_EQ(2u, r.steps.size());
    EXPECT_NE(XpStatus::Ok, r.lastStatus);
    EXPECT_EQ(c.end, isEnd(r.lastStatus));
  }
}

TEST(XpFormat, ShortRecordLeavesTheNextRecordReadable) {
  // A header record that is too short fails, yet the framing stays intact:
  // only the sixth record's status decides plausibility.
  XpWriter w(4);
  w.begin();
  w.text("t1", 80);
  w.end();
  w.begin();
  w.text("t2", 80);
  w.end();
  w.begin();
  w.i32(2011001);  // startTime missing
  w.end();
  w.begin();
  w.text("t3", 80);
  w.end();
  w.begin();
  w.text("t4", 80);
  w.end();
  w.begin();
  w.text("EXTRAN", 20);
  w.i32(2);
  w.i32(0);
  w.r32(1.0f);
  w.end();
  const std::string bytes = w.bytes();
  MemoryBytes source(bytes);
  XpRecordReader c(source, true);
  XpHeader h;
  EXPECT_EQ(XpStatus::Ok, readXpHeaderRecords(c, 4, h));
  EXPECT_EQ(2011001, h.startDay);
  EXPECT_EQ(2, h.locationCount);
  // The header records stay intact, so detection still finds layout 4.
  EXPECT_EQ(4, detectXpLayout(source).layout);
}

// Step offsets of a file, from the writer's record ends.
std::vector<size_t> stepEnds(const XpTestFile& f) {
  // ends[k-1] is the size of the file written with only the first k steps, which is where step k
  // ends.
  std::vector<size_t> ends;
  XpTestFile upTo = f;
  for (size_t k = 1; k <= f.steps.size(); ++k) {
    upTo.steps.assign(f.steps.begin(), f.steps.begin() + static_cast<long>(k));
    ends.push_back(testing::xpFile(upTo).size());
  }
  return ends;
}

// For every possible cut, the steps read equal the steps that end at or before the cut. A cut
// exactly at ends[0] gives one step, a cut one byte short gives none.
TEST(XpFormat, FilesCutShortGiveTheCompleteStepsBeforeTheCut) {
  for (int layout = 1; layout <= 5; ++layout)
    for (bool block : {true, false}) {
      SCOPED_TRACE("layout " + std::to_string(layout) + (block ? " block" : " per-value"));
      const XpTestFile f = sample(layout, block, block ? 0 : 1);
      XpWriter w(layout);
      w.write(f);
      const std::string bytes = w.bytes();
      const std::vector<size_t> ends = stepEnds(f);
      for (size_t cut = 0; cut < bytes.size(); ++cut) {
        size_t complete = 0;
        while (complete < ends.size() && ends[complete] <= cut) ++complete;
        const ReadBack r = readBack(bytes.substr(0, cut));
        const bool atBoundary =
            std::find(w.boundaries().begin(), w.boundaries().end(), cut) != w.boundaries().end();
        EXPECT_EQ(complete, r.steps.size()) << "cut at " << cut;
        // A cut on a record boundary past the header must read as a clean end.
        if (atBoundary && cut >= w.stepsStart()) {
          EXPECT_TRUE(isEnd(r.lastStatus)) << "cut at " << cut;
        }
        // A cut inside the header must stop at detection or at the header.
        if (cut < w.stepsStart()) {
          EXPECT_TRUE(r.layout == kXpNoLayout || r.headerStatus != XpStatus::Ok)
              << "cut at " << cut;
        }
      }
    }
}

TEST(XpFormat, ArbitraryBytesAreReadSafely) {
  // A fixed seed makes every failure repeat.
  std::mt19937 random(20240613);
  auto byte = [&] { return static_cast<char>(random() & 0xFF); };
  for (int layout = 1; layout <= 5; ++layout) {
    const std::string good = testing::xpFile(sample(layout, layout % 2 == 1, layout % 3));
    for (int trial = 0; trial < 150; ++trial) {
      std::string b = good;
      const int changes = 1 + static_cast<int>(random() % 4);
      for (int k = 0; k < changes; ++k) b[random() % b.size()] = byte();
      // Every fifth trial also truncates the changed bytes.
      if (trial % 5 == 0) b.resize(random() % b.size());
      const ReadBack r = readBack(b);
      // This bound holds only if each step consumes at least 8 bytes, so it also shows the loop
      // ends on damaged input.
      EXPECT_LE(r.steps.size(), b.size() / 8);  // every step takes bytes: the reading ends
    }
  }
  for (int trial = 0; trial < 200; ++trial) {
    std::string b(static_cast<size_t>(random() % 2000), '\0');
    for (char& c : b) c = byte();
    const ReadBack r = readBack(b);
    EXPECT_LE(r.steps.size(), b.size() / 8);
  }
}

TEST(XpFormat, HugeCountsInAShortFileFailWithoutReadingOn) {
  for (bool block : {true, false}) {
    XpTestFile f = sample(1, block, 0);
    // 100000 is exactly the location limit, so detection accepts it. The header then fails on the
    // missing names instead of reading steps.
    f.locationCount = 100000;  // plausible, but the names are not there
    const ReadBack r = readBack(testing::xpFile(f));
    EXPECT_EQ(1, r.layout);
    EXPECT_NE(XpStatus::Ok, r.headerStatus);
    EXPECT_TRUE(r.steps.empty());
  }
}

// A folder and a missing path both stay unopened, and detecting a layout on an unopened source
// finds none.
TEST(XpFormat, OnlyRegularFilesOpen) {
  TempDir dir;
  FileBytes folder(dir.path()), missing(dir.path() + "/missing.int");
  EXPECT_FALSE(folder.isOpen());
  EXPECT_FALSE(missing.isOpen());
  EXPECT_EQ(kXpNoLayout, detectXpLayout(missing).layout);
}

}  // namespace
}  // namespace quorvet
