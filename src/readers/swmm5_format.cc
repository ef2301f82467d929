#include "readers/swmm5_format.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace quorvet {

namespace {

constexpr uint64_t kOpeningBytes = 7 * 4;
constexpr uint64_t kClosingBytes = 6 * 4;
constexpr uint64_t kDateBytes = 8;
constexpr uint64_t kValueBytes = 4;

// Bytes read at once from the header: fixed, whatever the counts say.
constexpr size_t kWindowBytes = size_t{1} << 16;
// Results are read and decoded a batch of periods at a time, about this
// many bytes of them.
constexpr uint64_t kBatchBytes = uint64_t{1} << 19;
// Periods are read whole, many in one read, while the bytes between their
// wanted spans are fewer than this; otherwise each span is read by itself.
constexpr uint64_t kGapBytes = uint64_t{1} << 14;

template <typename T>
T decode(const unsigned char* p) {
  T v;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);
  } else {
    unsigned char r[sizeof v];
    for (size_t i = 0; i < sizeof v; ++i) r[i] = p[sizeof v - 1 - i];
    std::memcpy(&v, r, sizeof v);
  }
  return v;
}

// a * b added to `sum`; false when the result does not fit in 64 bits.
bool addProduct(uint64_t& sum, uint64_t a, uint64_t b) {
  uint64_t product = 0;
  return !__builtin_mul_overflow(a, b, &product) && !__builtin_add_overflow(sum, product, &sum);
}

// Reads the header front to back through a fixed window. Asking for bytes
// past `end` fails the cursor for good; so does a read the system refuses
// or one that comes back short (the file got shorter).
class Cursor {
 public:
  Cursor(ByteSource& bytes, uint64_t begin, uint64_t end)
      : bytes_(bytes),
        position_(begin),
        end_(end),
        window_(static_cast<size_t>(std::min<uint64_t>(kWindowBytes, end - begin))) {}

  bool ok() const { return ok_; }
  bool readFailed() const { return readFailed_; }
  uint64_t left() const { return ok_ ? end_ - position_ : 0; }

  int32_t i32() {
    const unsigned char* p = take(4);
    return p ? decode<int32_t>(p) : 0;
  }
  double f64() {
    const unsigned char* p = take(8);
    return p ? decode<double>(p) : 0;
  }
  void skip(uint64_t n) {
    if (n > left()) return fail();
    position_ += n;
  }
  void text(std::string& to, uint64_t n) {
    to.clear();
    if (n > left()) return fail();
    to.resize(static_cast<size_t>(n));
    for (size_t done = 0; done < to.size();) {
      const size_t k = std::min(to.size() - done, window_.size());
      const unsigned char* p = take(k);
      if (!p) return;
      std::memcpy(to.data() + done, p, k);
      done += k;
    }
  }

 private:
  void fail() { ok_ = false; }

  // n (at most the window) contiguous bytes at the position, or null.
  const unsigned char* take(size_t n) {
    if (n > left()) {
      fail();
      return nullptr;
    }
    if (position_ < windowStart_ || position_ + n > windowStart_ + windowLength_) {
      windowStart_ = position_;
      const size_t want = static_cast<size_t>(std::min<uint64_t>(window_.size(), end_ - position_));
      windowLength_ = bytes_.readAt(windowStart_, window_.data(), want);
      if (windowLength_ < n) {
        readFailed_ = true;
        fail();
        return nullptr;
      }
    }
    const unsigned char* p = window_.data() + (position_ - windowStart_);
    position_ += n;
    return p;
  }

  ByteSource& bytes_;
  uint64_t position_;
  uint64_t end_;
  std::vector<unsigned char> window_;
  uint64_t windowStart_ = 0;
  size_t windowLength_ = 0;
  bool ok_ = true;
  bool readFailed_ = false;
};

// The code of the flow variable of each kind, as the engine numbers them.
int32_t flowCode(Swmm5Kind kind, int32_t version) {
  switch (kind) {
    case Swmm5Kind::Subcatchment:
      // 5.1 split the losses into evaporation and infiltration, moving
      // runoff one place on.
      return version < 51000 ? 3 : 4;
    case Swmm5Kind::Node:
      return 4;
    case Swmm5Kind::Link:
      return 0;
  }
  return -1;
}

// One list of reporting variables: its count and, when `flowPlace` is
// given, the place of `flowCode` in it (-1 when it is missing). False when
// the list does not fit.
bool readVariables(Cursor& c, int32_t& count, int32_t flowCode, int32_t* flowPlace) {
  count = c.i32();
  if (!c.ok() || count < 0 || static_cast<uint64_t>(count) * 4 > c.left()) return false;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t code = c.i32();
    if (flowPlace && code == flowCode && *flowPlace < 0) *flowPlace = i;
  }
  return c.ok();
}

Swmm5Status refuse(std::string& reason, std::string text) {
  reason = std::move(text);
  return Swmm5Status::Incomplete;
}

Swmm5Status readError(std::string& reason) {
  reason = "the file could not be read";
  return Swmm5Status::ReadError;
}

}  // namespace

const Swmm5Objects& Swmm5Layout::objects(Swmm5Kind kind) const {
  switch (kind) {
    case Swmm5Kind::Subcatchment:
      return subcatchments;
    case Swmm5Kind::Node:
      return nodes;
    case Swmm5Kind::Link:
      break;
  }
  return links;
}

bool looksLikeSwmm5(ByteSource& bytes) {
  const uint64_t size = bytes.size();
  if (size < 8) return false;
  unsigned char first[4];
  unsigned char last[4];
  return bytes.readAt(0, first, 4) == 4 && bytes.readAt(size - 4, last, 4) == 4 &&
         decode<int32_t>(first) == kSwmm5Magic && decode<int32_t>(last) == kSwmm5Magic;
}

Swmm5Status readSwmm5Layout(ByteSource& bytes, Swmm5Layout& layout, std::string& reason) {
  layout = Swmm5Layout{};
  reason.clear();
  const uint64_t size = bytes.size();

  // The two ends first: they say whether the run finished and how the file
  // is laid out, and cost two small reads.
  unsigned char opening[kOpeningBytes];
  const size_t openingLength = static_cast<size_t>(std::min(size, kOpeningBytes));
  if (bytes.readAt(0, opening, openingLength) < openingLength) return readError(reason);
  if (size >= 4 && decode<int32_t>(opening) != kSwmm5Magic)
    return refuse(reason, "the magic number is missing at its start");
  if (size < kOpeningBytes + kClosingBytes)
    return refuse(reason, "the file ends before its closing records");
  unsigned char closing[kClosingBytes];
  if (bytes.readAt(size - kClosingBytes, closing, kClosingBytes) < kClosingBytes)
    return readError(reason);
  int32_t opened[7];
  int32_t closed[6];
  for (int i = 0; i < 7; ++i) opened[i] = decode<int32_t>(opening + 4 * i);
  for (int i = 0; i < 6; ++i) closed[i] = decode<int32_t>(closing + 4 * i);
  if (closed[5] != kSwmm5Magic) return refuse(reason, "the magic number is missing at its end");
  if (closed[4] != 0) return refuse(reason, "its error code is " + std::to_string(closed[4]));
  if (closed[3] < 0) return refuse(reason, "its period count is negative");

  layout.version = opened[1];
  layout.flowUnitCode = opened[2];
  const int32_t subcatchmentCount = opened[3];
  const int32_t nodeCount = opened[4];
  const int32_t linkCount = opened[5];
  const int32_t pollutantCount = opened[6];
  static constexpr const char* kKindNames[] = {"subcatchments", "nodes", "links", "pollutants"};
  for (int i = 0; i < 4; ++i)
    if (opened[3 + i] < 0)
      return refuse(reason, std::string("it has a negative count of ") + kKindNames[i]);

  const int64_t namesAt = closed[0];
  const int64_t propertiesAt = closed[1];
  const int64_t resultsAt = closed[2];
  if (namesAt != static_cast<int64_t>(kOpeningBytes) || propertiesAt < namesAt ||
      resultsAt < propertiesAt || static_cast<uint64_t>(resultsAt) > size - kClosingBytes)
    return refuse(reason, "its closing records give wrong positions");

  // Every name takes at least its 4-byte length and every pollutant a unit
  // code as well: more entries than that are refused before room is made.
  const uint64_t entries = static_cast<uint64_t>(subcatchmentCount) +
                           static_cast<uint64_t>(nodeCount) + static_cast<uint64_t>(linkCount) +
                           2 * static_cast<uint64_t>(pollutantCount);
  if (entries * 4 > static_cast<uint64_t>(propertiesAt - namesAt))
    return refuse(reason, "it counts more objects than the file can hold");

  Cursor names(bytes, static_cast<uint64_t>(namesAt), static_cast<uint64_t>(propertiesAt));
  const int32_t counts[] = {subcatchmentCount, nodeCount, linkCount, pollutantCount};
  std::vector<std::string>* lists[] = {&layout.subcatchments.names, &layout.nodes.names,
                                       &layout.links.names, &layout.pollutantNames};
  bool namesFit = true;
  for (int kind = 0; kind < 4 && namesFit; ++kind) {
    lists[kind]->resize(static_cast<size_t>(counts[kind]));
    for (std::string& name : *lists[kind]) {
      const int32_t length = names.i32();
      namesFit = names.ok() && length >= 0;
      if (!namesFit) break;
      names.text(name, static_cast<uint64_t>(length));
    }
  }
  names.skip(4 * static_cast<uint64_t>(pollutantCount));  // concentration units
  if (names.readFailed()) return readError(reason);
  if (!namesFit || !names.ok() || names.left() != 0)
    return refuse(reason, "its names do not fit where its closing records place them");

  Cursor c(bytes, static_cast<uint64_t>(propertiesAt), static_cast<uint64_t>(resultsAt));
  // Properties are skipped: c codes, then c values for each object.
  bool fits = true;
  for (int32_t objects : {subcatchmentCount, nodeCount, linkCount}) {
    const int32_t properties = c.i32();
    uint64_t skipped = 0;
    fits = fits && c.ok() && properties >= 0 &&
           addProduct(skipped, static_cast<uint64_t>(properties),
                      (1 + static_cast<uint64_t>(objects)) * kValueBytes);
    if (!fits) break;
    c.skip(skipped);
  }
  Swmm5Objects* kinds[] = {&layout.subcatchments, &layout.nodes, &layout.links};
  const Swmm5Kind kindCodes[] = {Swmm5Kind::Subcatchment, Swmm5Kind::Node, Swmm5Kind::Link};
  for (int kind = 0; kind < 3 && fits; ++kind)
    fits = readVariables(c, kinds[kind]->variableCount, flowCode(kindCodes[kind], layout.version),
                         &kinds[kind]->flowVariable);
  fits = fits && readVariables(c, layout.systemVariableCount, 0, nullptr);
  layout.startDate = c.f64();
  layout.reportStepSeconds = c.i32();
  if (c.readFailed()) return readError(reason);
  if (!fits || !c.ok() || c.left() != 0)
    return refuse(reason,
                  "its properties and variables do not fit where its closing records place them");

  // Each kind's values follow the date and those of the kinds before it;
  // the records must fill the file exactly up to the closing records.
  uint64_t periodBytes = kDateBytes;
  bool sized = true;
  for (int kind = 0; kind < 3 && sized; ++kind) {
    kinds[kind]->offsetInPeriod = periodBytes;
    sized = addProduct(periodBytes, static_cast<uint64_t>(counts[kind]),
                       static_cast<uint64_t>(kinds[kind]->variableCount) * kValueBytes);
  }
  uint64_t resultBytes = 0;
  sized = sized &&
          addProduct(periodBytes, static_cast<uint64_t>(layout.systemVariableCount), kValueBytes) &&
          addProduct(resultBytes, periodBytes, static_cast<uint64_t>(closed[3]));
  if (!sized || resultBytes != size - kClosingBytes - static_cast<uint64_t>(resultsAt))
    return refuse(reason, "its length does not match its period count");
  if (layout.reportStepSeconds <= 0) return refuse(reason, "its report step is not positive");

  static constexpr const char* kMissing[] = {"its subcatchment variables hold no runoff",
                                             "its node variables hold no total inflow",
                                             "its link variables hold no flow"};
  for (int kind = 0; kind < 3; ++kind)
    if (kinds[kind]->flowVariable < 0) return refuse(reason, kMissing[kind]);

  layout.periodCount = closed[3];
  layout.resultsOffset = static_cast<uint64_t>(resultsAt);
  layout.bytesPerPeriod = periodBytes;
  return Swmm5Status::Ok;
}

Swmm5Status readSwmm5Flows(ByteSource& bytes, const Swmm5Layout& layout, Swmm5Kind kind,
                           const std::vector<float*>& columns, int32_t from, int32_t to,
                           double* dates) {
  const Swmm5Objects& objects = layout.objects(kind);
  const size_t count = std::min(columns.size(), objects.names.size());
  const auto periods = static_cast<uint64_t>(std::max(layout.periodCount, 0));
  const auto first = static_cast<uint64_t>(std::max(from, 0));
  const auto end = std::min(static_cast<uint64_t>(std::max(to, 0)), periods);
  if (count == 0 || first >= end) return Swmm5Status::Ok;

  // The bytes wanted from each period run from the flow of the first object
  // to the flow of the last wanted one. Small periods are read whole, a
  // batch of them in one read; large ones are read as just that span, one
  // read each, side by side in the buffer.
  const uint64_t objectBytes = static_cast<uint64_t>(objects.variableCount) * kValueBytes;
  const uint64_t flowInRecord =
      objects.offsetInPeriod + static_cast<uint64_t>(objects.flowVariable) * kValueBytes;
  const uint64_t firstFlow = layout.resultsOffset + flowInRecord;
  const uint64_t span = (count - 1) * objectBytes + kValueBytes;
  const uint64_t period = layout.bytesPerPeriod;
  const bool whole = period - span <= kGapBytes;
  const uint64_t stride = whole ? period : span;
  // Whole periods are read from their date on when the dates are wanted;
  // the spans of large ones leave it out, and it is read on its own.
  const uint64_t lead = dates && whole ? flowInRecord : 0;
  const uint64_t perBatch = std::clamp<uint64_t>(kBatchBytes / stride, 1, end - first);
  std::vector<unsigned char> buffer(static_cast<size_t>((perBatch - 1) * stride + lead + span));
  auto failure = [&] { return bytes.failed() ? Swmm5Status::ReadError : Swmm5Status::Incomplete; };

  for (uint64_t batch = first; batch < end; batch += perBatch) {
    const uint64_t these = std::min(perBatch, end - batch);
    for (uint64_t k = 0; k < these; k += whole ? these : 1) {
      const size_t want = static_cast<size_t>(whole ? (these - 1) * period + lead + span : span);
      if (bytes.readAt(firstFlow - lead + (batch + k) * period, buffer.data() + k * stride, want) <
          want)
        return failure();
    }
    // Object by object, so that each column is written in a run.
    for (size_t i = 0; i < count; ++i) {
      float* column = columns[i];
      if (!column) continue;
      const unsigned char* value = buffer.data() + lead + i * objectBytes;
      for (uint64_t k = 0; k < these; ++k) column[batch + k] = decode<float>(value + k * stride);
    }
    if (!dates) continue;
    for (uint64_t k = 0; k < these; ++k) {
      unsigned char date[sizeof(double)];
      const unsigned char* at = buffer.data() + k * stride;
      if (!whole) {
        if (bytes.readAt(layout.resultsOffset + (batch + k) * period, date, sizeof date) <
            sizeof date)
          return failure();
        at = date;
      }
      dates[batch + k] = decode<double>(at);
    }
  }
  return Swmm5Status::Ok;
}

std::string_view swmm5FlowUnitText(int32_t code) {
  static constexpr std::string_view kUnits[] = {"CFS", "GPM", "MGD", "CMS", "LPS", "MLD"};
  return code >= 0 && code < 6 ? kUnits[code] : std::string_view();
}

std::string swmm5VersionText(int32_t version) {
  if (version < 10000) return std::to_string(version);
  std::string build = std::to_string(version % 1000);
  build.insert(0, 3 - build.size(), '0');
  return std::to_string(version / 10000) + "." + std::to_string(version / 1000 % 10) + "." + build;
}

}  // namespace quorvet
