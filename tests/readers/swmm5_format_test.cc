/*
 * Tests the SWMM 5 binary reader directly, on files built by the test writer and on engine-written
 * samples. readSwmm5Layout must succeed first; the layout it fills then tells readSwmm5Flows where
 * each object's flow sits in each period. readSwmm5Flows takes a 0-based, end-exclusive range of
 * periods and one output column per object. The refusal tests pin down the reason text given for
 * each kind of incomplete or inconsistent file. The failure tests pin down the status returned
 * when a read fails or the file is shorter than its layout.
 */
#include "readers/swmm5_format.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "readers/swmm5_test_writer.h"

namespace quorvet {
namespace {

using testing::kTestLink;
using testing::kTestNode;
using testing::kTestSubcatchment;
using testing::patchInt32;
using testing::swmm5File;
using testing::Swmm5TestBytes;
using testing::Swmm5TestFile;
using testing::swmm5TestValue;
using testing::swmm5TestVariableCount;

// The loop at the first test passes each index here as the writer's kind number too, so this order
// must follow the writer's numbering of kinds.
constexpr Swmm5Kind kKinds[] = {Swmm5Kind::Subcatchment, Swmm5Kind::Node, Swmm5Kind::Link};

// Builds stem1 to stemN, so numbered("S", 2) gives S1 and S2; a count of 0 gives an empty list.
std::vector<std::string> numbered(const std::string& stem, int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i));
  return names;
}

// Two subcatchments, three nodes with one long name, four links and five periods. Fields not set
// here keep the writer's defaults, which the assertions below take as a 900-second step and a
// start of 37257.0.
Swmm5TestFile smallFile(int32_t version, int pollutants) {
  Swmm5TestFile f;
  f.version = version;
  f.subcatchments = numbered("S", 2);
  f.nodes = {"J1", "Outfall-with-a-long-name", "J3"};
  f.links = numbered("C", 4);
  f.pollutants = numbered("P", pollutants);
  f.periods = 5;
  return f;
}

// Uses EXPECT rather than ASSERT, so a refused layout is still returned and the test goes on. The
// reason must stay empty on success.
Swmm5Layout readOk(ByteSource& bytes) {
  Swmm5Layout layout;
  std::string reason;
  EXPECT_EQ(Swmm5Status::Ok, readSwmm5Layout(bytes, layout, reason)) << reason;
  EXPECT_EQ("", reason);
  return layout;
}

// The flows of every object of `kind`, one vector per object.
std::vector<std::vector<float>> flows(ByteSource& bytes, const Swmm5Layout& layout,
                                      Swmm5Kind kind) {
  // Each column is prefilled with -1, so any period the reader leaves unwritten shows up as -1.
  std::vector<std::vector<float>> columns(layout.objects(kind).names.size(),
                                          std::vector<float>(layout.periodCount, -1.0f));
  std::vector<float*> to;
  for (std::vector<float>& column : columns) to.push_back(column.data());
  // Asks for periods [0, periodCount); period p of the file lands at index p - 1.
  EXPECT_EQ(Swmm5Status::Ok, readSwmm5Flows(bytes, layout, kind, to, 0, layout.periodCount));
  return columns;
}

// Gives the reason text of a refused file, and also fails the test if the file was accepted.
std::string refusal(const std::string& bytes) {
  MemoryBytes source(bytes);
  Swmm5Layout layout;
  std::string reason;
  const Swmm5Status status = readSwmm5Layout(source, layout, reason);
  EXPECT_NE(Swmm5Status::Ok, status);
  return reason;
}

TEST(Swmm5Format, ReadsEachVersionShapeWithAndWithoutPollutants) {
  struct Shape {
    int32_t version;
    int pollutants;
    bool subcatchments;
    int32_t runoffPlace;
  };
  // Runoff is variable 3 in 5.0.021 and variable 4 from 51000 on. The 51011 shape appears twice,
  // once with no subcatchments at all.
  const Shape shapes[] = {
      {50021, 0, true, 3}, {50021, 5, true, 3},  {51000, 2, true, 4},
      {51011, 0, true, 4}, {51011, 0, false, 4}, {52004, 1, true, 4},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.version) + " with " + std::to_string(shape.pollutants) +
                 " pollutants");
    Swmm5TestFile f = smallFile(shape.version, shape.pollutants);
    if (!shape.subcatchments) f.subcatchments.clear();
    const std::string bytes = swmm5File(f).bytes;
    MemoryBytes source(bytes);
    // The quick check must accept the file before the full layout is read from the same source.
    ASSERT_TRUE(looksLikeSwmm5(source));
    const Swmm5Layout layout = readOk(source);

    EXPECT_EQ(shape.version, layout.version);
    EXPECT_EQ(f.subcatchments, layout.subcatchments.names);
    EXPECT_EQ(f.nodes, layout.nodes.names);
    EXPECT_EQ(f.links, layout.links.names);
    EXPECT_EQ(f.pollutants, layout.pollutantNames);
    EXPECT_EQ(swmm5TestVariableCount(f, kTestSubcatchment), layout.subcatchments.variableCount);
    EXPECT_EQ(swmm5TestVariableCount(f, kTestNode), layout.nodes.variableCount);
    EXPECT_EQ(swmm5TestVariableCount(f, kTestLink), layout.links.variableCount);
    EXPECT_EQ(shape.runoffPlace, layout.subcatchments.flowVariable);
    EXPECT_EQ(4, layout.nodes.flowVariable);
    EXPECT_EQ(0, layout.links.flowVariable);
    EXPECT_EQ(5, layout.periodCount);
    EXPECT_EQ(900, layout.reportStepSeconds);
    EXPECT_EQ(37257.0, layout.startDate);

    // Every writer value depends on kind, object, place and period, so a value read from the wrong
    // place, object or period does not match.
    for (int kind = 0; kind < 3; ++kind) {
      const auto columns = flows(source, layout, kKinds[kind]);
      const int32_t place = layout.objects(kKinds[kind]).flowVariable;
      ASSERT_EQ(layout.objects(kKinds[kind]).names.size(), columns.size());
      for (size_t i = 0; i < columns.size(); ++i)
        for (int period = 1; period <= 5; ++period)
          ASSERT_EQ(swmm5TestValue(kind, static_cast<int>(i), place, period),
                    columns[i][static_cast<size_t>(period - 1)])
              << "kind " << kind << " object " << i << " period " << period;
    }
  }
}

TEST(Swmm5Format, ReadsFlowsAcrossReadBoundaries) {
  struct Case {
    const char* path;
    int nodes;
    int links;
    int32_t periods;
    std::vector<int> wanted;  // objects given a column; all when empty
  };
  // The cases size the files so that reads split periods differently: many small periods per read
  // with a short last read, node blocks read alone between large link blocks, and one period
  // bigger than a batch.
  const Case cases[] = {
      {"small whole periods, many a read, the last read short", 1, 0, 12001, {}},
      {"each period's node block read by itself, in batches", 1000, 1000, 50, {}},
      {"a period larger than a batch", 25000, 1, 2, {}},
      {"a null column and objects past the last column", 1000, 1000, 50, {0, -1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Swmm5TestFile f;
    f.nodes = numbered("N", c.nodes);
    f.links = numbered("L", c.links);
    f.periods = c.periods;
    const std::string bytes = swmm5File(f).bytes;
    MemoryBytes source(bytes);
    const Swmm5Layout layout = readOk(source);
    std::vector<int> wanted = c.wanted;
    // With no list given, every node gets a column at its own index, because a column's position
    // in the list passed to the reader is its object index.
    if (wanted.empty())
      for (int i = 0; i < c.nodes; ++i) wanted.push_back(i);
    // Whole, and in two ranges cut inside a batch, as two threads read it.
    for (const int32_t cut : {c.periods, c.periods / 3}) {
      // For cut equal to the period count, the first call reads the empty range [periods,
      // periods); it must return Ok and write nothing. For 12001 periods the cut is 4000.
      std::vector<std::vector<float>> columns(wanted.size(), std::vector<float>(c.periods, -1.0f));
      std::vector<float*> to;
      for (size_t i = 0; i < wanted.size(); ++i)
        to.push_back(wanted[i] < 0 ? nullptr : columns[i].data());
      ASSERT_EQ(Swmm5Status::Ok,
                readSwmm5Flows(source, layout, Swmm5Kind::Node, to, cut, c.periods));
      // The later range is read before the earlier one, so each call must depend only on its own
      // range.
      ASSERT_EQ(Swmm5Status::Ok, readSwmm5Flows(source, layout, Swmm5Kind::Node, to, 0, cut));
      for (size_t i = 0; i < wanted.size(); ++i)
        for (int32_t period = 1; period <= c.periods; ++period)
          ASSERT_EQ(wanted[i] < 0 ? -1.0f : swmm5TestValue(kTestNode, wanted[i], 4, period),
                    columns[i][static_cast<size_t>(period - 1)])
              << "column " << i << " period " << period << " cut " << cut;
    }
  }

  // Columns past the last object are left alone.
  Swmm5TestFile one;
  one.links = {"L"};
  const std::string bytes = swmm5File(one).bytes;
  MemoryBytes source(bytes);
  const Swmm5Layout layout = readOk(source);
  // Two columns are given but the file holds one link; the second column must keep its -1 values.
  std::vector<float> link(3, -1.0f), beyond(3, -1.0f);
  ASSERT_EQ(Swmm5Status::Ok,
            readSwmm5Flows(source, layout, Swmm5Kind::Link, {link.data(), beyond.data()}, 0, 3));
  EXPECT_EQ(swmm5TestValue(kTestLink, 0, 0, 3), link[2]);
  EXPECT_EQ(std::vector<float>(3, -1.0f), beyond);
}

TEST(Swmm5Format, RefusesIncompleteFilesWithTheirReason) {
  // Every case starts from this file and either rebuilds it with one changed writer field (with)
  // or overwrites one 32-bit value at a byte offset (patched). Each case's bytes are built only
  // when the case runs.
  const Swmm5TestFile base = smallFile(51011, 2);
  const Swmm5TestBytes good = swmm5File(base);
  const size_t closing = good.closingStart;
  const size_t nodeVariables = good.variableListStart[kTestNode];
  struct Case {
    const char* fault;
    std::function<std::string()> bytes;
    const char* reason;
  };
  const auto with = [&](const std::function<void(Swmm5TestFile&)>& change) {
    return [=] {
      Swmm5TestFile f = base;
      change(f);
      return swmm5File(f).bytes;
    };
  };
  const auto patched = [&](size_t offset, int32_t value) {
    return [=] {
      std::string b = good.bytes;
      patchInt32(b, offset, value);
      return b;
    };
  };
  // Offset 28 is the first byte after the 28-byte opening records, where the first name's length
  // sits. The closing records hold the names, properties and results positions at closing, closing
  // + 4 and closing + 8. In the node variable list, the count comes first, so nodeVariables + 4 *
  // (1 + 4) is the fifth code, the one for total inflow.
  const Case cases[] = {
      {"not SWMM 5 at all", [] { return std::string(100, 'x'); },
       "the magic number is missing at its start"},
      {"only the opening records", [&] { return good.bytes.substr(0, 28); },
       "the file ends before its closing records"},
      {"a run still going: cut inside its results",
       [&] { return good.bytes.substr(0, good.resultsStart + 10); },
       "the magic number is missing at its end"},
      {"closing magic broken", with([](Swmm5TestFile& f) { f.closingMagic = 516114523; }),
       "the magic number is missing at its end"},
      {"run ended in error", with([](Swmm5TestFile& f) { f.errorCode = 3; }),
       "its error code is 3"},
      {"negative period count", with([](Swmm5TestFile& f) { f.periodCount = -1; }),
       "its period count is negative"},
      {"period count beyond the results", with([](Swmm5TestFile& f) { f.periodCount = 6; }),
       "its length does not match its period count"},
      {"a stray byte before the closing records",
       [&] { return std::string(good.bytes).insert(closing, 1, '\0'); },
       "its length does not match its period count"},
      {"node count the file cannot hold", with([](Swmm5TestFile& f) { f.nodeCount = 2000000000; }),
       "it counts more objects than the file can hold"},
      {"pollutant count the file cannot hold",
       with([](Swmm5TestFile& f) { f.pollutantCount = 1000000; }),
       "it counts more objects than the file can hold"},
      {"negative link count", with([](Swmm5TestFile& f) { f.linkCount = -1; }),
       "it has a negative count of links"},
      {"names position wrong", patched(closing, 32), "its closing records give wrong positions"},
      {"results position past the closing records",
       patched(closing + 8, static_cast<int32_t>(closing + 4)),
       "its closing records give wrong positions"},
      {"a name longer than its block", patched(28, 100000),
       "its names do not fit where its closing records place them"},
      {"properties position one value late",
       patched(closing + 4, static_cast<int32_t>(good.propertiesStart + 4)),
       "its names do not fit where its closing records place them"},
      {"results position one value late",
       patched(closing + 8, static_cast<int32_t>(good.resultsStart + 4)),
       "its properties and variables do not fit where its closing records place them"},
      {"node variable count the file cannot hold", patched(nodeVariables, 1000000000),
       "its properties and variables do not fit where its closing records place them"},
      {"negative node property count", patched(good.propertiesStart + 16, -3),
       "its properties and variables do not fit where its closing records place them"},
      {"report step zero", with([](Swmm5TestFile& f) { f.reportStep = 0; }),
       "its report step is not positive"},
      {"no total inflow among the node variables", patched(nodeVariables + 4 * (1 + 4), 99),
       "its node variables hold no total inflow"},
  };
  // The reason must match exactly, so changing a reason's wording means changing these strings.
  for (const Case& c : cases) EXPECT_EQ(c.reason, refusal(c.bytes())) << c.fault;
}

// Every proper prefix, from 0 bytes up to one byte short, must be refused with a non-empty reason.
TEST(Swmm5Format, RefusesEveryCutOfAFile) {
  const std::string bytes = swmm5File(smallFile(50021, 1)).bytes;
  for (size_t length = 0; length < bytes.size(); ++length)
    ASSERT_NE("", refusal(bytes.substr(0, length))) << length;
}

// Fails every read that covers byte `failAt`, as a disk error would.
class FailingBytes final : public ByteSource {
 public:
  // Wraps the same bytes in a MemoryBytes and only adds the failure.
  FailingBytes(const std::string& bytes, uint64_t failAt) : bytes_(bytes), failAt_(failAt) {}
  uint64_t size() const override { return bytes_.size(); }
  // A read fails when failAt lies in [offset, offset + count). Testing failAt_ - offset < count
  // after offset <= failAt_ avoids overflow in offset + count. A failing read returns 0 bytes and
  // leaves the target untouched.
  size_t readAt(uint64_t offset, void* to, size_t count) override {
    if (offset <= failAt_ && failAt_ - offset < count) {
      failed_ = true;
      return 0;
    }
    return bytes_.readAt(offset, to, count);
  }
  // Once set, the failure flag stays set for every later read.
  bool failed() const override { return failed_; }

 private:
  MemoryBytes bytes_;
  uint64_t failAt_;
  bool failed_ = false;
};

TEST(Swmm5Format, ReadErrorsAndShrunkFilesAreNotMistakenForData) {
  const Swmm5TestBytes file = swmm5File(smallFile(51011, 0));
  MemoryBytes whole(file.bytes);
  const Swmm5Layout layout = readOk(whole);

  // Byte 40 lies among the names, which start at byte 28.
  FailingBytes failsInNames(file.bytes, 40);
  Swmm5Layout ignored;
  std::string reason;
  EXPECT_EQ(Swmm5Status::ReadError, readSwmm5Layout(failsInNames, ignored, reason));
  EXPECT_EQ("the file could not be read", reason);

  // The first byte of the first node's total inflow in period 2.
  const uint64_t inNodes = layout.resultsOffset + layout.bytesPerPeriod +
                           layout.nodes.offsetInPeriod + 4 * layout.nodes.flowVariable;
  std::vector<float> column(5);
  FailingBytes failsInResults(file.bytes, inNodes);
  // A failed read must give ReadError, while a file that simply ends at that same byte must give
  // Incomplete; neither may return partial data as Ok.
  EXPECT_EQ(Swmm5Status::ReadError,
            readSwmm5Flows(failsInResults, layout, Swmm5Kind::Node, {column.data()}, 0, 5));
  const std::string cut = file.bytes.substr(0, inNodes);
  MemoryBytes shrunk(cut);
  EXPECT_EQ(Swmm5Status::Incomplete,
            readSwmm5Flows(shrunk, layout, Swmm5Kind::Node, {column.data()}, 0, 5));
}

// Eight bytes holding the magic twice pass, but four bytes holding it once do not. Losing one byte
// at either end also fails, and so do 64 zero bytes.
TEST(Swmm5Format, LooksLikeSwmm5OnlyWithTheMagicAtBothEnds) {
  const std::string good = swmm5File(smallFile(51011, 0)).bytes;
  std::string magic(4, '\0');
  patchInt32(magic, 0, testing::kSwmm5TestMagic);
  const struct {
    std::string bytes;
    bool swmm5;
  } cases[] = {
      {good, true},
      {magic + magic, true},
      {magic, false},
      {"", false},
      {good.substr(0, good.size() - 1), false},
      {good.substr(1), false},
      {std::string(64, '\0'), false},
  };
  for (const auto& c : cases) {
    MemoryBytes source(c.bytes);
    EXPECT_EQ(c.swmm5, looksLikeSwmm5(source)) << c.bytes.size() << " bytes";
  }
}

TEST(Swmm5Format, NamesFlowUnitsAndVersions) {
  const char* units[] = {"CFS", "GPM", "MGD", "CMS", "LPS", "MLD"};
  // Codes 0 to 5 name units; any code outside that range gives an empty string.
  for (int32_t code = 0; code < 6; ++code) EXPECT_EQ(units[code], swmm5FlowUnitText(code));
  EXPECT_EQ("", swmm5FlowUnitText(6));
  EXPECT_EQ("", swmm5FlowUnitText(-1));
  // Five-digit versions split as major, minor and three-digit patch: 51011 gives 5, 1 and 011. A
  // four-digit number such as 5022 is shown unchanged.
  EXPECT_EQ("5.1.011", swmm5VersionText(51011));
  EXPECT_EQ("5.0.021", swmm5VersionText(50021));
  EXPECT_EQ("5.2.000", swmm5VersionText(52000));
  EXPECT_EQ("5022", swmm5VersionText(5022));
}

// ---------------------------------------------------------------- samples
//
// Files written by the engine itself (provenance in the samples' SOURCES.md).
// Every expected figure was read from the file with od: the opening records
// with `od -A d -t d4 -N 28`, the closing ones with `od -A d -t d4 -j
// <size - 24>`, the start and step with Python's struct at results - 12, and
// each value with `od -A n -t f4 -j <offset> -N 4` at the offset given
// (results + (period - 1) * bytes per period + 8 + 4 * the value's place).

std::string samplePath(const char* name) { return std::string(QUORVET_SAMPLES) + "/swmm5/" + name; }

// Without the samples directory, each sample test is skipped rather than failed.
bool haveSamples() { return std::filesystem::exists(std::string(QUORVET_SAMPLES) + "/swmm5"); }
// The path is joined at compile time by adjacent literals, so QUORVET_SAMPLES must expand to a
// string literal.
constexpr const char* kNoSamples = "no SWMM 5 samples at " QUORVET_SAMPLES "/swmm5";

TEST(Swmm5Sample, Example2From5_1_011) {
  if (!haveSamples()) GTEST_SKIP() << kNoSamples;
  FileBytes file(samplePath("Example2.out"));
  ASSERT_TRUE(looksLikeSwmm5(file));
  const Swmm5Layout layout = readOk(file);
  EXPECT_EQ(51011, layout.version);
  EXPECT_EQ("CFS", swmm5FlowUnitText(layout.flowUnitCode));
  EXPECT_EQ(0u, layout.subcatchments.names.size());
  EXPECT_EQ((std::vector<std::string>{"80408", "80608", "81009", "81309", "82309", "10309", "15009",
                                      "16009", "16109", "10208"}),
            layout.nodes.names);
  EXPECT_EQ(9u, layout.links.names.size());
  EXPECT_EQ("1602", layout.links.names.back());
  // 8 subcatchment, 6 node, 5 link and 15 system variables: 488 bytes a period.
  EXPECT_EQ(6, layout.nodes.variableCount);
  EXPECT_EQ(15, layout.systemVariableCount);
  // 10 nodes × 6 + 9 links × 5 + 15 system values gives 120 floats, or 480 bytes, plus the 8-byte
  // stamp, for 488 bytes.
  EXPECT_EQ(488u, layout.bytesPerPeriod);
  EXPECT_EQ(702u, layout.resultsOffset);
  EXPECT_EQ(32, layout.periodCount);
  EXPECT_EQ(900, layout.reportStepSeconds);
  EXPECT_EQ(37257.0, layout.startDate);  // 2002-01-01 00:00
  // Period k ends k report steps after the start.
  EXPECT_EQ(32 * 900.0, swmm5PeriodSeconds(layout, 32));

  const auto inflow = flows(file, layout, Swmm5Kind::Node);
  // The offset is 702 + 8 + 4 × 4 = 726. For node 10208, period 16: 702 + 15 × 488 + 8 + 4 × (9 ×
  // 6 + 4) = 8262.
  EXPECT_EQ(44.00005f, inflow[0][0]);     // node 80408, period 1, offset 726
  EXPECT_EQ(40.959076f, inflow[9][15]);   // node 10208, period 16, offset 8262
  EXPECT_EQ(0.49118698f, inflow[9][31]);  // node 10208, period 32, offset 16070
  const auto flow = flows(file, layout, Swmm5Kind::Link);
  EXPECT_EQ(38.868587f, flow[0][0]);     // link 8040, period 1, offset 950
  EXPECT_EQ(0.070444606f, flow[8][31]);  // link 1602, period 32, offset 16238
}

TEST(Swmm5Sample, Example1From5_1_000WithPollutants) {
  if (!haveSamples()) GTEST_SKIP() << kNoSamples;
  FileBytes file(samplePath("test_Example1.out"));
  ASSERT_TRUE(looksLikeSwmm5(file));
  const Swmm5Layout layout = readOk(file);
  EXPECT_EQ(51000, layout.version);
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}),
            layout.subcatchments.names);
  EXPECT_EQ(14u, layout.nodes.names.size());
  EXPECT_EQ("18", layout.nodes.names.back());
  EXPECT_EQ(13u, layout.links.names.size());
  EXPECT_EQ((std::vector<std::string>{"TSS", "Lead"}), layout.pollutantNames);
  // Two pollutants add two values to each object: 10, 8 and 7 variables;
  // 5.1.000 still had 14 system variables.
  EXPECT_EQ(10, layout.subcatchments.variableCount);
  EXPECT_EQ(8, layout.nodes.variableCount);
  EXPECT_EQ(7, layout.links.variableCount);
  EXPECT_EQ(14, layout.systemVariableCount);
  EXPECT_EQ(4, layout.subcatchments.flowVariable);
  EXPECT_EQ(36, layout.periodCount);
  EXPECT_EQ(3600, layout.reportStepSeconds);
  EXPECT_EQ(35796.0, layout.startDate);  // 1998-01-01 00:00

  const auto runoff = flows(file, layout, Swmm5Kind::Subcatchment);
  // The offset is results + 1196 + 8 + 4 × 4. Since the offset is 2158, results starts at byte
  // 938.
  EXPECT_EQ(1.2438242f, runoff[0][1]);  // subcatchment 1, period 2, offset 2158
  // The system's runoff (its fifth variable, offset 3290) is the sum of the
  // subcatchments' runoff: the right variable was taken.
  double total = 0;
  for (const auto& column : runoff) total += column[1];
  EXPECT_NEAR(6.216826, total, 1e-5);
  const auto inflow = flows(file, layout, Swmm5Kind::Node);
  EXPECT_EQ(1.2438242f, inflow[0][1]);      // node 9 takes subcatchment 1, offset 2478
  EXPECT_EQ(0.006904259f, inflow[13][35]);  // outfall 18, period 36, offset 43558
  const auto flow = flows(file, layout, Swmm5Kind::Link);
  EXPECT_EQ(1.2399602f, flow[0][1]);  // link 1, period 2, offset 2910
}

TEST(Swmm5Sample, FrutalFrom5_0_021InCms) {
  if (!haveSamples()) GTEST_SKIP() << kNoSamples;
  FileBytes file(samplePath("frutal.out"));
  ASSERT_TRUE(looksLikeSwmm5(file));
  const Swmm5Layout layout = readOk(file);
  EXPECT_EQ(50021, layout.version);
  EXPECT_EQ("CMS", swmm5FlowUnitText(layout.flowUnitCode));
  EXPECT_EQ(42u, layout.subcatchments.names.size());
  EXPECT_EQ(224u, layout.nodes.names.size());
  EXPECT_EQ("43", layout.nodes.names.front());
  EXPECT_EQ("R1", layout.nodes.names[5]);
  EXPECT_EQ("73", layout.nodes.names.back());
  EXPECT_EQ(223u, layout.links.names.size());
  EXPECT_EQ("41a", layout.links.names[41]);
  EXPECT_EQ(5u, layout.pollutantNames.size());
  EXPECT_EQ("ColiformesTotais", layout.pollutantNames.back());
  // 5.0 had six subcatchment variables, runoff the fourth: 6 + 5 pollutants.
  EXPECT_EQ(11, layout.subcatchments.variableCount);
  // In 5.0.021 the runoff place is 3, against 4 in the later samples.
  EXPECT_EQ(3, layout.subcatchments.flowVariable);
  EXPECT_EQ(120, layout.periodCount);
  EXPECT_EQ(600, layout.reportStepSeconds);
  EXPECT_EQ(41232.0, layout.startDate);  // 2012-11-19 00:00

  const auto runoff = flows(file, layout, Swmm5Kind::Subcatchment);
  EXPECT_EQ(1.5542862f, runoff[0][59]);  // subcatchment 1, period 60, offset 1231470
  double total = 0;
  for (const auto& column : runoff) total += column[59];
  EXPECT_NEAR(69.83273, total, 1e-4);  // the system's runoff, offset 1252098
  const auto inflow = flows(file, layout, Swmm5Kind::Node);
  const auto flow = flows(file, layout, Swmm5Kind::Link);
  // Link 222 ends at node 73, the last one: the same flow at both, period 1
  // (offsets 31450 and 22542).
  EXPECT_EQ(0.027051803f, inflow[223][0]);
  EXPECT_EQ(0.027051803f, flow[222][0]);
}

}  // namespace
}  // namespace quorvet
