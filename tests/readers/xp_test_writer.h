// Writes XP interface files for the tests, in any of the five layouts.
//
// The writer lays out exactly what the reader expects (see
// readers/xp_format.h); each step says itself whether it is written in block
// or per-value form, so files that switch forms part way can be made. The
// end offset of every record is kept, for cutting a file short at each
// record boundary.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace quorvet::testing {

struct XpTestStep {
  int32_t day = 2011001;
  double seconds = 0;
  std::vector<double> flows;
  bool block = true;
  double step = 60;  // stepValue, not used by the reader
};

struct XpTestFile {
  int layout = 1;
  int32_t startDay = 2011001;
  double startTime = 0;
  std::string source = "EXTRAN BLOCK";
  double sourceReal = 1.0;  // above 0: a block file
  bool listNames = true;    // names in one record (block file) or one per record
  std::vector<std::string> names;
  int pollutants = 0;
  // Counts written into the header in place of the real ones.
  std::optional<int32_t> locationCount;
  std::optional<int32_t> pollutantCount;
  std::vector<XpTestStep> steps;
};

class XpWriter {
 public:
  explicit XpWriter(int layout) : layout_(layout) {}

  const std::string& bytes() const { return bytes_; }
  /// Offsets just past each record, in file order.
  const std::vector<size_t>& boundaries() const { return boundaries_; }
  /// Offset just past the closing real: where the first step starts.
  size_t stepsStart() const { return stepsStart_; }

  void i32(int32_t v) { put(v); }
  void r32(float v) { put(v); }
  void r64(double v) { put(v); }
  /// A real of the layout's header width: real64 in layouts 1 and 3.
  void real(double v) {
    if (wide())
      r64(v);
    else
      r32(static_cast<float>(v));
  }
  void text(const std::string& s, size_t width) {
    std::string t = s.substr(0, width);
    t.resize(width, ' ');
    bytes_ += t;
  }

  /// Starts a record; in layout 5 first writes `words` opaque words.
  void begin(int words = 0) {
    if (layout_ == 5)
      for (int i = 0; i < words; ++i) put(static_cast<int32_t>(0x5EEDF00D + i));
    if (framed()) {
      recordStart_ = bytes_.size();
      put(int32_t{0});
    }
  }
  void end() {
    if (framed()) {
      const auto n = static_cast<int32_t>(bytes_.size() - recordStart_ - 4);
      std::memcpy(bytes_.data() + recordStart_, &n, 4);
      put(n);
    }
    boundaries_.push_back(bytes_.size());
  }

  void write(const XpTestFile& f) {
    for (int r = 1; r <= 6; ++r) {
      begin(r == 1 ? 1 : 2);
      if (r == 3) {
        i32(f.startDay);
        real(f.startTime);
      } else if (r == 6) {
        text(f.source, 20);
        i32(f.locationCount.value_or(static_cast<int32_t>(f.names.size())));
        i32(f.pollutantCount.value_or(f.pollutants));
        real(f.sourceReal);
      } else {
        text("Header text " + std::to_string(r), 80);
      }
      end();
    }
    if (f.listNames) {
      begin(3);
      for (const std::string& n : f.names) text(n, wide() ? 16 : 10);
      end();
    } else {
      for (const std::string& n : f.names) {
        begin();
        text(n, 16);
        end();
      }
    }
    if (f.pollutants > 0) {
      begin();
      for (int j = 0; j < f.pollutants; ++j) text("POLL" + std::to_string(j + 1), 16);
      end();
      begin();
      for (int j = 0; j < f.pollutants; ++j) text("mg/l", 16);
      end();
      begin();
      for (int j = 0; j < f.pollutants; ++j) i32(j);
      end();
    }
    begin(2);
    real(35.3147);
    end();
    stepsStart_ = bytes_.size();
    for (const XpTestStep& s : f.steps) {
      if (s.block)
        blockStep(s);
      else
        perValueStep(s, f.pollutants);
    }
  }

  void blockStep(const XpTestStep& s) {
    begin(2);
    i32(s.day);
    if (layout_ == 5) {
      r32(static_cast<float>(s.seconds));
      r32(static_cast<float>(s.step));
    } else if (wide()) {
      r64(s.seconds);
      r64(s.step);
    } else {
      r32(static_cast<float>(s.seconds));
      r64(s.step);  // the mixed widths of layouts 2 and 4
    }
    for (double q : s.flows) value(q);
    end();
  }

  void perValueStep(const XpTestStep& s, int pollutants) {
    begin();
    i32(s.day);
    value(s.seconds);
    value(s.step);
    end();
    for (double q : s.flows) {
      begin();
      value(q);
      end();
      for (int j = 0; j < pollutants; ++j) {
        begin();
        value(-7777.0 - j);  // concentrations: never read back as flows
        end();
      }
    }
  }

 private:
  bool framed() const { return layout_ == 3 || layout_ == 4; }
  bool wide() const { return layout_ == 1 || layout_ == 3; }
  void value(double v) { real(v); }
  template <typename T>
  void put(T v) {
    static_assert(std::endian::native == std::endian::little);
    char raw[sizeof v];
    std::memcpy(raw, &v, sizeof v);
    bytes_.append(raw, sizeof v);
  }

  int layout_;
  std::string bytes_;
  std::vector<size_t> boundaries_;
  size_t recordStart_ = 0;
  size_t stepsStart_ = 0;
};

/// The bytes of the file `f` describes.
inline std::string xpFile(const XpTestFile& f) {
  XpWriter w(f.layout);
  w.write(f);
  return w.bytes();
}

}  // namespace quorvet::testing
