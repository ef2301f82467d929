// Writes EPA SWMM 5 binary output files for the tests, in memory, in the
// shapes the engine wrote before version 5.1 and from 5.1 on (see
// readers/swmm5_format.h). Every count the file states can be set apart
// from what it really holds, and the offsets of its parts are kept, so that
// tests can cut or patch a file exactly where a fault should be.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace quorvet::testing {

constexpr int32_t kSwmm5TestMagic = 516114522;

/// Object kinds as the writer numbers them.
enum Swmm5TestKind { kTestSubcatchment = 0, kTestNode = 1, kTestLink = 2, kTestSystem = 3 };

/// The value written for variable `variable` of object `object` of `kind`
/// in period `period` (1, 2, ...): distinct for every choice, and exact in
/// single precision, while object < 250, variable < 40 and period < 400.
inline float swmm5TestValue(int kind, int object, int variable, int period) {
  return static_cast<float>(kind * 4000000 + period * 10000 + object * 40 + variable);
}

struct Swmm5TestFile {
  int32_t version = 51011;  // below 51000: the 5.0 shape
  int32_t flowUnits = 0;
  std::vector<std::string> subcatchments;
  std::vector<std::string> nodes;
  std::vector<std::string> links;
  std::vector<std::string> pollutants;
  int32_t periods = 3;
  double startDate = 37257.0;
  int32_t reportStep = 900;
  // Each period's date stamp, in seconds after the start; when empty,
  // period k is stamped k report steps after it.
  std::vector<double> periodSeconds;
  int32_t errorCode = 0;
  int32_t closingMagic = kSwmm5TestMagic;
  // Written in place of the true counts.
  std::optional<int32_t> subcatchmentCount;
  std::optional<int32_t> nodeCount;
  std::optional<int32_t> linkCount;
  std::optional<int32_t> pollutantCount;
  std::optional<int32_t> periodCount;
};

struct Swmm5TestBytes {
  std::string bytes;
  size_t propertiesStart = 0;
  size_t variableListStart[4] = {};  // subcatchments, nodes, links, system
  size_t resultsStart = 0;
  size_t closingStart = 0;
};

/// Variables of each kind, as the engine writes them: the 5.0 shape has six
/// for a subcatchment (runoff fourth), 5.1 eight (runoff fifth); 5.1.010
/// added a fifteenth system variable.
inline int32_t swmm5TestVariableCount(const Swmm5TestFile& f, int kind) {
  const auto p = static_cast<int32_t>(f.pollutants.size());
  switch (kind) {
    case kTestSubcatchment:
      return (f.version < 51000 ? 6 : 8) + p;
    case kTestNode:
      return 6 + p;
    case kTestLink:
      return 5 + p;
    default:
      return f.version < 51010 ? 14 : 15;
  }
}

namespace swmm5_writer_detail {

template <typename T>
void put(std::string& out, T v) {
  static_assert(std::endian::native == std::endian::little);
  char raw[sizeof v];
  std::memcpy(raw, &v, sizeof v);
  out.append(raw, sizeof v);
}

inline void putName(std::string& out, const std::string& name) {
  put(out, static_cast<int32_t>(name.size()));
  out += name;
}

}  // namespace swmm5_writer_detail

inline Swmm5TestBytes swmm5File(const Swmm5TestFile& f) {
  using swmm5_writer_detail::put;
  Swmm5TestBytes w;
  std::string& b = w.bytes;
  const std::vector<std::string>* lists[] = {&f.subcatchments, &f.nodes, &f.links};
  const auto count = [&](int kind) { return static_cast<int32_t>(lists[kind]->size()); };

  put(b, kSwmm5TestMagic);
  put(b, f.version);
  put(b, f.flowUnits);
  put(b, f.subcatchmentCount.value_or(count(kTestSubcatchment)));
  put(b, f.nodeCount.value_or(count(kTestNode)));
  put(b, f.linkCount.value_or(count(kTestLink)));
  put(b, f.pollutantCount.value_or(static_cast<int32_t>(f.pollutants.size())));

  for (const auto* list : lists)
    for (const std::string& name : *list) swmm5_writer_detail::putName(b, name);
  for (const std::string& name : f.pollutants) swmm5_writer_detail::putName(b, name);
  for (size_t j = 0; j < f.pollutants.size(); ++j) put(b, static_cast<int32_t>(j % 3));

  // Properties as the engine writes them: area; type, invert, full depth;
  // type, two offsets, full depth, length.
  w.propertiesStart = b.size();
  const std::vector<std::vector<int32_t>> propertyCodes = {{1}, {0, 2, 3}, {0, 4, 4, 3, 5}};
  for (int kind = 0; kind < 3; ++kind) {
    const std::vector<int32_t>& codes = propertyCodes[static_cast<size_t>(kind)];
    put(b, static_cast<int32_t>(codes.size()));
    for (int32_t code : codes) put(b, code);
    for (int32_t i = 0; i < count(kind); ++i) {
      for (size_t k = 0; k < codes.size(); ++k) {
        if (codes[k] == 0)
          put(b, int32_t{1});  // an object type code
        else
          put(b, static_cast<float>(10 * i + static_cast<int32_t>(k)));
      }
    }
  }

  // Codes number each kind's variables from 0 in file order.
  for (int kind = 0; kind < 4; ++kind) {
    w.variableListStart[kind] = b.size();
    const int32_t variables = swmm5TestVariableCount(f, kind);
    put(b, variables);
    for (int32_t code = 0; code < variables; ++code) put(b, code);
  }
  put(b, f.startDate);
  put(b, f.reportStep);

  w.resultsStart = b.size();
  for (int32_t period = 1; period <= f.periods; ++period) {
    put(b, f.periodSeconds.empty()
               ? f.startDate + period * (f.reportStep / 86400.0)
               : f.startDate + f.periodSeconds[static_cast<size_t>(period - 1)] / 86400.0);
    for (int kind = 0; kind < 4; ++kind) {
      const int32_t objects = kind == kTestSystem ? 1 : count(kind);
      for (int32_t i = 0; i < objects; ++i)
        for (int32_t v = 0; v < swmm5TestVariableCount(f, kind); ++v)
          put(b, swmm5TestValue(kind, i, v, period));
    }
  }

  w.closingStart = b.size();
  put(b, int32_t{28});
  put(b, static_cast<int32_t>(w.propertiesStart));
  put(b, static_cast<int32_t>(w.resultsStart));
  put(b, f.periodCount.value_or(f.periods));
  put(b, f.errorCode);
  put(b, f.closingMagic);
  return w;
}

/// Overwrites the int32 at `offset`.
inline void patchInt32(std::string& bytes, size_t offset, int32_t value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

}  // namespace quorvet::testing
