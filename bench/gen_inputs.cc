// Writes large, deterministic model output files for the benchmark.
//
//   quorvet_gen urbs  FILE LOCATIONS ROWS
//   quorvet_gen xp    FILE NODES STEPS [LAYOUT]     LAYOUT 1 (default) or 2
//   quorvet_gen swmm5 FILE NODES PERIODS           EPA SWMM 5.1 output
//   quorvet_gen wbnm  FILE HYDROGRAPHS STEPS
//   quorvet_gen rafts FILE HYDROGRAPHS VALUES
//   quorvet_gen wbnm-many FOLDER FILES HYDROGRAPHS STEPS
//                     FOLDER/B0001_Meta.out ... B<FILES>_Meta.out
//
// The same arguments always give the same bytes: flows come from a fixed
// hydrograph shape and a small counter-based noise term, never from the
// clock or a library generator whose sequence may change.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A 64-bit mixer (splitmix64 finaliser): noise in [0, 1) from an index.
double noise(uint64_t i) {
  uint64_t z = i * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

// Flow of hydrograph `h` at step `j` of `steps`: a skewed single peak whose
// height and timing vary per hydrograph, plus noise.
double flow(int h, int j, int steps) {
  const double peak = 1.0 + 400.0 * noise(static_cast<uint64_t>(h) * 7 + 1);
  const double at = 0.15 + 0.35 * noise(static_cast<uint64_t>(h) * 7 + 2);
  const double x = static_cast<double>(j) / (steps > 1 ? steps - 1 : 1) / at;
  const double shape = x * std::exp(1.0 - x);  // 1 at the peak
  const uint64_t k = (static_cast<uint64_t>(h) << 32) ^ static_cast<uint64_t>(j);
  return peak * shape * (0.97 + 0.06 * noise(k));
}

class Out {
 public:
  explicit Out(const std::string& path) : path_(path), f_(std::fopen(path.c_str(), "wb")) {
    if (!f_) die("cannot create " + path);
    buf_.reserve(1 << 20);
  }
  ~Out() {
    flush();
    if (std::fclose(f_) != 0) die("cannot write " + path_);
  }
  void text(const char* s) { buf_ += s; }
  void text(const std::string& s) { buf_ += s; }
  void line(const std::string& s) {
    buf_ += s;
    buf_ += '\n';
    maybeFlush();
  }
  void printf(const char* fmt, double v) {
    char b[64];
    int n = std::snprintf(b, sizeof b, fmt, v);
    buf_.append(b, static_cast<size_t>(n));
  }
  void endLine() {
    buf_ += '\n';
    maybeFlush();
  }
  template <typename T>
  void raw(T v) {
    char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    buf_.append(b, sizeof v);
  }
  void padded(const std::string& s, size_t width) {
    std::string t = s.substr(0, width);
    t.resize(width, ' ');
    buf_ += t;
  }
  void maybeFlush() {
    if (buf_.size() >= (1 << 20)) flush();
  }
  void flush() {
    if (!buf_.empty() && std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size())
      die("cannot write " + path_);
    buf_.clear();
  }
  [[noreturn]] static void die(const std::string& why) {
    std::fprintf(stderr, "quorvet_gen: %s\n", why.c_str());
    std::exit(1);
  }

 private:
  std::string path_;
  FILE* f_;
  std::string buf_;
};

std::string numbered(const char* prefix, int i, int digits) {
  char b[64];
  std::snprintf(b, sizeof b, "%s%0*d", prefix, digits, i);
  return b;
}

// URBS .q: parameter line, rule, names and types in 9-character fields,
// then one row per step: the time in hours and one flow per location.
void urbs(const std::string& path, int locations, int rows) {
  Out o(path);
  o.line(" URBS  Version 6.60   Benchmark catchment   1% AEP 12 hour burst");
  o.line("DATA PARAMETERS : Locations = " + std::to_string(locations) +
         "   Values = " + std::to_string(rows) + "   Time increment = 0.25 hours");
  o.line(" " + std::string(72, '-'));
  o.text(std::string(19, ' '));
  for (int i = 1; i <= locations; ++i) o.padded(numbered("L", i, 6), 9);
  o.endLine();
  o.text("   Time (hrs)      ");
  for (int i = 1; i <= locations; ++i) o.padded("Calc", 9);
  o.endLine();
  for (int j = 0; j < rows; ++j) {
    o.printf("%9.2f", 0.25 * j);
    for (int i = 1; i <= locations; ++i) o.printf("%10.3f", flow(i, j, rows));
    o.endLine();
  }
}

// XP interface file in block form, layout 1 (stream, real64) or 2 (stream,
// real32 with the mixed-width step record). Steps are 60 s apart from day
// 2011001 and run over midnight into the following days.
void xp(const std::string& path, int nodes, int steps, int layout) {
  if (layout != 1 && layout != 2) Out::die("layout must be 1 or 2");
  const bool wide = layout == 1;
  Out o(path);
  auto real = [&](double v) {
    if (wide)
      o.raw(v);
    else
      o.raw(static_cast<float>(v));
  };
  o.padded("Benchmark interface file", 80);
  o.padded("written by quorvet_gen", 80);
  o.raw(int32_t{2011001});
  real(0.0);
  o.padded("", 80);
  o.padded("", 80);
  o.padded("EXTRAN BLOCK", 20);
  o.raw(static_cast<int32_t>(nodes));
  o.raw(int32_t{0});
  real(1.0);  // above 0: a block file
  for (int i = 1; i <= nodes; ++i) o.padded(numbered("N", i, 6), wide ? 16 : 10);
  real(35.3147);
  for (int j = 0; j < steps; ++j) {
    const int64_t seconds = 60LL * j;
    o.raw(static_cast<int32_t>(2011001 + seconds / 86400));
    if (wide)
      o.raw(static_cast<double>(seconds % 86400));
    else
      o.raw(static_cast<float>(seconds % 86400));
    o.raw(60.0);  // stepValue, real64 in both layouts
    for (int i = 1; i <= nodes; ++i) {
      // Flows carry three decimals, as the models' own are rounded.
      const double q = std::round(flow(i, j, steps) * 1000.0) / 1000.0;
      if (wide)
        o.raw(q);
      else
        o.raw(static_cast<float>(q));
    }
    o.maybeFlush();
  }
}

// One WBNM storm: hydrograph blocks of ten columns every 5 minutes, then
// the peak summary.
void wbnmFile(const std::string& path, int hydrographs, int steps, int seed) {
  Out o(path);
  o.line("#####START_META_FILE####################################################");
  o.line(" ");
  o.line("Benchmark catchment written by quorvet_gen");
  o.line(" ");
  o.line("#####START_STORM_BLOCK#############");
  o.line("1");
  o.line("#####START_STORM#1");
  o.line("Storm 1: 100 year ARI 720 Mins");
  o.line("#####END_STORM_BLOCK###############");
  o.line("#####START_RESULTS_STORM_1");
  std::vector<double> peaks(static_cast<size_t>(hydrographs) + 1, 0.0);
  for (int h = 1; h <= hydrographs; ++h) {
    const std::string name = numbered("SUB_", h, 5);
    const int key = seed * 100000 + h;
    o.line("#####START_HYDROGRAPHS_" + name);
    o.line(
        "     Time    Rain  Rainperv    Qtop      Qbot      Qper      Qimp    Qinto_OS   "
        "Qout_OS  Stage");
    for (int j = 0; j < steps; ++j) {
      const double q = flow(key, j, steps);
      const double rain = j * 4 < steps ? 1.0 + noise(static_cast<uint64_t>(key) * 31 + j) : 0.0;
      o.printf("%9.1f", 5.0 * j);
      o.printf("%8.2f", rain);
      o.printf("%8.2f", rain * 0.5);
      o.printf("%10.3f", 0.0);
      o.printf("%10.3f", q);
      o.printf("%10.3f", q * 0.6);
      o.printf("%10.3f", q * 0.3);
      o.printf("%10.3f", q);
      o.printf("%10.3f", q);
      o.printf("%10.3f", 0.0);
      o.endLine();
      if (q > peaks[static_cast<size_t>(h)]) peaks[static_cast<size_t>(h)] = q;
    }
    o.line("#####END_HYDROGRAPHS_" + name);
  }
  o.line("#####START_PEAK_SUMMARY###############################################################");
  o.line("SUBAREA OUT_STR     STREAM    STREAM     LOCAL     LOCAL    DIRECTED  OUTLET_STRUCTURE");
  o.line("        1=exist        TOP    BOTTOM  PERVIOUS IMPERVIOUS  TO BOTTOM  INFLOW   OUTFLOW");
  o.line("                 including                                 including");
  o.line("               imported to                               imported to");
  o.line("                       TOP                                    BOTTOM");
  o.line("                                                                  (Discharges in m3/s)");
  for (int h = 1; h <= hydrographs; ++h) {
    const double p = peaks[static_cast<size_t>(h)];
    o.padded(numbered("SUB_", h, 5), 12);
    o.text(" 0");
    for (double v : {0.0, p, p * 0.6, p * 0.3, 0.0, p, p}) o.printf("%10.3f", v);
    o.endLine();
  }
  o.line("#####END_PEAK_SUMMARY#################################################################");
}

// EPA SWMM 5.1.011 output, shaped like a drainage network: NODES nodes,
// NODES - 1 links and NODES / 4 subcatchments, no pollutants; 8, 6 and 5
// variables per object and 15 for the system, a 60 s report step. The node
// total inflow (the series read by default) follows the hydrograph shape;
// the other variables are small multiples of it.
void swmm5(const std::string& path, int nodes, int periods) {
  constexpr int32_t kMagic = 516114522;
  const int subcatchments = nodes / 4;
  const int links = nodes > 0 ? nodes - 1 : 0;
  const int32_t variables[] = {8, 6, 5, 15};
  Out o(path);
  o.raw(kMagic);
  for (int32_t v : {51011, 0, subcatchments, nodes, links, 0}) o.raw(v);
  // Positions are counted as the parts are written.
  int64_t written = 28;
  auto name = [&](const std::string& n) {
    o.raw(static_cast<int32_t>(n.size()));
    o.text(n);
    written += 4 + static_cast<int64_t>(n.size());
  };
  for (int i = 1; i <= subcatchments; ++i) name(numbered("S", i, 5));
  for (int i = 1; i <= nodes; ++i) name(numbered("J", i, 5));
  for (int i = 1; i <= links; ++i) name(numbered("C", i, 5));
  const auto propertiesAt = static_cast<int32_t>(written);
  const int counts[] = {subcatchments, nodes, links};
  const int propertyCounts[] = {1, 3, 5};
  for (int kind = 0; kind < 3; ++kind) {
    o.raw(static_cast<int32_t>(propertyCounts[kind]));
    for (int32_t c = 0; c < propertyCounts[kind]; ++c) o.raw(c);
    for (int i = 0; i < counts[kind]; ++i)
      for (int c = 0; c < propertyCounts[kind]; ++c) o.raw(static_cast<float>(c));
    written += 4 + 4 * propertyCounts[kind] * (1 + int64_t{counts[kind]});
  }
  for (int32_t count : variables) {
    o.raw(count);
    for (int32_t code = 0; code < count; ++code) o.raw(code);
    written += 4 + 4 * int64_t{count};
  }
  const double start = 40179.0;  // 2010-01-01
  o.raw(start);
  o.raw(int32_t{60});
  written += 12;
  const auto resultsAt = static_cast<int32_t>(written);
  for (int k = 1; k <= periods; ++k) {
    o.raw(start + k * 60.0 / 86400.0);
    for (int kind = 0; kind < 3; ++kind)
      for (int i = 1; i <= counts[kind]; ++i) {
        const float q = static_cast<float>(flow(kind * 100000 + i, k - 1, periods));
        for (int v = 0; v < variables[kind]; ++v)
          o.raw(kind == 1 && v == 4 ? q : q * 0.01f * static_cast<float>(v + 1));
      }
    for (int v = 0; v < variables[3]; ++v) o.raw(static_cast<float>(v));
    o.maybeFlush();
  }
  for (int32_t v : {int32_t{28}, propertiesAt, resultsAt, static_cast<int32_t>(periods), 0, kMagic})
    o.raw(v);
}

// XP-RAFTS .tot: a header, then per hydrograph a name line and its values
// five to a line. Field widths cycle through 12, 16 and 20 characters so
// that every width is read.
void rafts(const std::string& path, int hydrographs, int values) {
  Out o(path);
  char header[96];
  std::snprintf(header, sizeof header, "%6d%6d%6d%12.4f", 1, hydrographs, values, 5.0);
  o.line(header);
  static const char* kFormats[] = {"%12.3f", "%16.3f", "%20.3f"};
  for (int h = 1; h <= hydrographs; ++h) {
    o.line("      1.00" + numbered("Node_", h, 5));
    const char* format = kFormats[h % 3];
    for (int j = 0; j < values; ++j) {
      o.printf(format, flow(h, j, values));
      if (j % 5 == 4 || j + 1 == values) o.endLine();
    }
  }
}

int arg(char** argv, int i) {
  char* end = nullptr;
  const long v = std::strtol(argv[i], &end, 10);
  if (*end != '\0' || v < 0 || v > 100000000) Out::die(std::string("bad number ") + argv[i]);
  return static_cast<int>(v);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc > 1 ? argv[1] : "";
  if (kind == "urbs" && argc == 5) {
    urbs(argv[2], arg(argv, 3), arg(argv, 4));
  } else if (kind == "xp" && (argc == 5 || argc == 6)) {
    xp(argv[2], arg(argv, 3), arg(argv, 4), argc == 6 ? arg(argv, 5) : 1);
  } else if (kind == "swmm5" && argc == 5) {
    swmm5(argv[2], arg(argv, 3), arg(argv, 4));
  } else if (kind == "wbnm" && argc == 5) {
    wbnmFile(argv[2], arg(argv, 3), arg(argv, 4), 0);
  } else if (kind == "rafts" && argc == 5) {
    rafts(argv[2], arg(argv, 3), arg(argv, 4));
  } else if (kind == "wbnm-many" && argc == 6) {
    const int files = arg(argv, 3);
    for (int f = 1; f <= files; ++f)
      wbnmFile(std::string(argv[2]) + "/" + numbered("B", f, 4) + "_Meta.out", arg(argv, 4),
               arg(argv, 5), f);
  } else {
    std::fprintf(stderr,
                 "usage: quorvet_gen urbs FILE LOCATIONS ROWS\n"
                 "       quorvet_gen xp FILE NODES STEPS [LAYOUT]\n"
                 "       quorvet_gen swmm5 FILE NODES PERIODS\n"
                 "       quorvet_gen wbnm FILE HYDROGRAPHS STEPS\n"
                 "       quorvet_gen rafts FILE HYDROGRAPHS VALUES\n"
                 "       quorvet_gen wbnm-many FOLDER FILES HYDROGRAPHS STEPS\n");
    return 2;
  }
  return 0;
}
