// Micro-benchmarks of the number formatter (Fw.d, Iw) and the free-form list
// reader, each beside the standard library's own routines doing the same job.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/list_reader.h"
#include "support/number_format.h"

namespace {

using quorvet::appendFixed;
using quorvet::appendInt;
using quorvet::ListReader;

// Flows of every size a model writes: small, typical and large, fixed.
const std::vector<float>& flows() {
  // Built once on first call and shared by every formatting benchmark and by lines(), so all of
  // them see the same 4096 values.
  static const std::vector<float> values = [] {
    std::vector<float> v(4096);
    uint32_t x = 12345;
    for (float& f : v) {
      // A linear congruential step from a fixed seed, so every run formats the same numbers.
      x = x * 1664525u + 1013904223u;
      // The top two bits pick the scale: 0 gives 0.01, 1 gives 10, and 2 or 3 give 1000, so large
      // flows make up two of the four cases.
      const float scale = (x >> 30) == 0 ? 0.01f : (x >> 30) == 1 ? 10.0f : 1000.0f;
      // The next 24 bits over 2^24 give a fraction in [0, 1); a fraction of 0.5 at scale 1000
      // becomes 500.0, and no value reaches 1000.
      f = static_cast<float>(x >> 8) / 16777216.0f * scale;
    }
    return v;
  }();
  return values;
}

const std::vector<int>& integers() {
  static const std::vector<int> values = [] {
    std::vector<int> v(4096);
    uint32_t x = 777;
    for (int& i : v) {
      x = x * 1664525u + 1013904223u;
      // x >> 14 keeps 18 bits, 0 to 262143, so the values run from -100000 to 162143, at most
      // seven characters each.
      i = static_cast<int>(x >> 14) - 100000;
    }
    return v;
  }();
  return values;
}

// Each loop formats a whole row of 4096 cells into a reused string, as the
// writers do.
void FormatF12_3_quorvet(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    // clear() keeps the capacity, so after the first iteration appends do not reallocate and the
    // loop times formatting, not allocation.
    out.clear();
    for (float f : flows()) appendFixed(out, f, 12, 3);
    // DoNotOptimize stops the compiler from dropping the row as unused.
    benchmark::DoNotOptimize(out.data());
  }
  // Items are cells, so the report gives cells per second, comparable across all the F12.3
  // variants.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(flows().size()));
}

// As the table writer does it: the row sized once, each cell written in place.
void FormatF12_3_quorvet_in_place(benchmark::State& state) {
  // Sized once at 4096 × 12 = 49152 blanks outside the timed loop; each iteration overwrites the
  // same bytes.
  std::string out(flows().size() * 12, ' ');
  for (auto _ : state) {
    char* p = out.data();
    // p moves to what putFixed returns, so cells are written left to right with no append or
    // length bookkeeping.
    for (float f : flows()) p = quorvet::putFixed(p, f, 12, 3);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(flows().size()));
}

void FormatF12_3_snprintf(benchmark::State& state) {
  std::string out;
  char buf[64];
  for (auto _ : state) {
    out.clear();
    for (float f : flows()) {
      // %12.3f pads on the left to 12 columns; with every flow below 1000 no cell is wider than
      // that.
      const int n = std::snprintf(buf, sizeof buf, "%12.3f", static_cast<double>(f));
      out.append(buf, static_cast<size_t>(n));
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(flows().size()));
}

void FormatF12_3_to_chars(benchmark::State& state) {
  std::string out;
  char buf[64];
  for (auto _ : state) {
    out.clear();
    for (float f : flows()) {
      const auto r =
          std::to_chars(buf, buf + sizeof buf, static_cast<double>(f), std::chars_format::fixed, 3);
      const size_t n = static_cast<size_t>(r.ptr - buf);
      // to_chars does not pad, so blanks go before the digits to right-justify the cell in 12
      // columns as %12.3f does.
      if (n < 12) out.append(12 - n, ' ');
      out.append(buf, n);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(flows().size()));
}

void FormatI12_quorvet(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (int i : integers()) appendInt(out, i, 12);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(integers().size()));
}

void FormatI12_snprintf(benchmark::State& state) {
  std::string out;
  char buf[32];
  for (auto _ : state) {
    out.clear();
    for (int i : integers()) {
      const int n = std::snprintf(buf, sizeof buf, "%12d", i);
      out.append(buf, static_cast<size_t>(n));
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(integers().size()));
}

void FormatI12_to_chars(benchmark::State& state) {
  std::string out;
  char buf[32];
  for (auto _ : state) {
    out.clear();
    for (int i : integers()) {
      const auto r = std::to_chars(buf, buf + sizeof buf, i);
      const size_t n = static_cast<size_t>(r.ptr - buf);
      // The same left padding as the fixed case; n stays under 12 since no value has more than
      // seven characters.
      if (n < 12) out.append(12 - n, ' ');
      out.append(buf, n);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(integers().size()));
}

// WBNM data lines: ten numbers in fixed columns, separated by blanks.
const std::vector<std::string>& lines() {
  static const std::vector<std::string> values = [] {
    std::vector<std::string> v;
    const auto& f = flows();
    char buf[160];
    // Steps by two and uses a pair of flows per line, so 4096 flows make 2048 lines; the first
    // field is 5 × i, a time column.
    for (size_t i = 0; i + 1 < f.size(); i += 2) {
      std::snprintf(buf, sizeof buf, "%9.1f%8.2f%8.2f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f",
                    5.0 * static_cast<double>(i), 1.25, 0.62, 0.0, double{f[i]}, double{f[i]} * 0.6,
                    double{f[i + 1]}, double{f[i]}, double{f[i]}, 0.0);
      v.emplace_back(buf);
    }
    return v;
  }();
  return values;
}

// Matches the ten fields of the format in lines(); each read benchmark takes exactly this many
// numbers per line.
constexpr int kPerLine = 10;

void ReadLine_ListReader(benchmark::State& state) {
  float v[kPerLine];
  for (auto _ : state) {
    for (const std::string& line : lines()) {
      ListReader list(line);
      for (float& x : v)
        if (!list.readReal(x)) state.SkipWithError("read failed");
      benchmark::DoNotOptimize(v);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines().size()) * kPerLine);
}

// What the reader does at its core: skip blanks, convert with from_chars.
void ReadLine_from_chars(benchmark::State& state) {
  float v[kPerLine];
  for (auto _ : state) {
    for (const std::string& line : lines()) {
      const char* p = line.data();
      const char* end = p + line.size();
      for (float& x : v) {
        while (p < end && *p == ' ') ++p;
        const auto r = std::from_chars(p, end, x);
        if (r.ec != std::errc()) state.SkipWithError("read failed");
        p = r.ptr;
      }
      benchmark::DoNotOptimize(v);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines().size()) * kPerLine);
}

void ReadLine_strtof(benchmark::State& state) {
  float v[kPerLine];
  for (auto _ : state) {
    for (const std::string& line : lines()) {
      const char* p = line.c_str();
      for (float& x : v) {
        char* next = nullptr;
        // strtof skips leading whitespace itself and sets next just past the number, so no manual
        // skipping is needed.
        x = std::strtof(p, &next);
        p = next;
      }
      benchmark::DoNotOptimize(v);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines().size()) * kPerLine);
}

void ReadLine_sscanf(benchmark::State& state) {
  float v[kPerLine];
  for (auto _ : state) {
    for (const std::string& line : lines()) {
      // One call reads all ten fields, with the format string interpreted again for every line.
      std::sscanf(line.c_str(), "%f %f %f %f %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4],
                  &v[5], &v[6], &v[7], &v[8], &v[9]);
      benchmark::DoNotOptimize(v);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines().size()) * kPerLine);
}

}  // namespace

// Each group lists the project's routine first, then the standard routines doing the same job.
BENCHMARK(FormatF12_3_quorvet);
BENCHMARK(FormatF12_3_quorvet_in_place);
BENCHMARK(FormatF12_3_snprintf);
BENCHMARK(FormatF12_3_to_chars);
BENCHMARK(FormatI12_quorvet);
BENCHMARK(FormatI12_snprintf);
BENCHMARK(FormatI12_to_chars);
BENCHMARK(ReadLine_ListReader);
BENCHMARK(ReadLine_from_chars);
BENCHMARK(ReadLine_strtof);
BENCHMARK(ReadLine_sscanf);

// Supplies main, which reads the benchmark library's command-line flags and runs every registered
// benchmark.
BENCHMARK_MAIN();
