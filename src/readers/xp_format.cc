/*
 * Reads XP interface files through XpRecordReader, which buffers a ByteSource and serves values
 * one record at a time; in the framed layouts it checks each record's leading and trailing
 * lengths. Within a record the first failure sticks and later reads do nothing, and end() reports
 * that status and moves past the record. Layout detection reads the six header records under each
 * layout in turn and keeps the first one checkXpHeader finds plausible. readXpHeader must run
 * before readXpStep, because it leaves the reader at the first step. One XpPass is kept across the
 * steps of a pass, since its day switch decides each step's form.
 */
#include "readers/xp_format.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "support/text.h"

namespace quorvet {

namespace {

// Large enough that a step record of a few thousand locations is decoded
// from one buffer fill; small against the flows themselves.
constexpr size_t kBuffer = size_t{1} << 18;

// A small file needs no more buffer than itself: the layout detection opens
// a reader per layout tried, and a fresh quarter megabyte each is dear.
size_t bufferFor(uint64_t fileSize) {
  // The floor of 8 keeps perFill in reals at least 1 for either width. A 1000-byte file gets a
  // 1000-byte buffer, and an empty file still gets 8.
  return static_cast<size_t>(std::clamp<uint64_t>(fileSize, 8, kBuffer));
}

template <typename T>
T decode(const uint8_t* p) {
  T v;
  // The file is little-endian, so other hosts reverse the bytes first; memcpy avoids unaligned
  // loads.
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);
  } else {
    uint8_t r[sizeof v];
    for (size_t i = 0; i < sizeof v; ++i) r[i] = p[sizeof v - 1 - i];
    std::memcpy(&v, r, sizeof v);
  }
  return v;
}

double decodeReal(const uint8_t* p, int width) {
  return width == 8 ? decode<double>(p) : static_cast<double>(decode<float>(p));
}

}  // namespace

// ---------------------------------------------------------------- connection

XpRecordReader::XpRecordReader(ByteSource& bytes, bool framed)
    : bytes_(bytes), framed_(framed), size_(bytes.size()) {}

void XpRecordReader::rewind() { seek(0); }

// The buffer is kept, so a seek back into bytes already buffered rereads nothing.
void XpRecordReader::seek(uint64_t at) {
  pos_ = at;
  status_ = XpStatus::Ok;
  inRecord_ = false;
}

bool XpRecordReader::fill(size_t n) {
  // This is the fast path, taken when the n bytes at pos_ are already buffered.
  if (pos_ >= bufStart_ && pos_ + n <= bufStart_ + bufLen_) return true;
  if (buf_.empty()) buf_.resize(bufferFor(size_));
  size_t keep = 0;
  // Buffered bytes from pos_ on move to the front. For example, with 1000..1999 buffered, pos_
  // 1990 and n 20, the 10 bytes are kept, bufStart_ becomes 1990 and reading resumes at 2000.
  if (pos_ >= bufStart_ && pos_ < bufStart_ + bufLen_) {
    keep = static_cast<size_t>(bufStart_ + bufLen_ - pos_);
    std::memmove(buf_.data(), buf_.data() + (pos_ - bufStart_), keep);
  }
  bufStart_ = pos_;
  bufLen_ = keep;
  while (bufLen_ < n) {
    // Each read takes at least readSize_ bytes but never more than the free space; with the
    // default SIZE_MAX it fills the whole buffer.
    const size_t want = std::min(buf_.size() - bufLen_, std::max(n - bufLen_, readSize_));
    const size_t got = bytes_.readAt(bufStart_ + bufLen_, buf_.data() + bufLen_, want);
    // Zero bytes means the source ended or failed; ioError_ records which, so callers can choose
    // between ReadError and EndOfFile.
    if (got == 0) {
      ioError_ = bytes_.failed();
      return false;
    }
    bufLen_ += got;
  }
  return true;
}

// Copies across as many refills as needed and returns fewer than n bytes only when the source runs
// out.
size_t XpRecordReader::take(void* to, size_t n) {
  uint8_t* out = static_cast<uint8_t*>(to);
  size_t done = 0;
  while (done < n && fill(1)) {
    const size_t at = static_cast<size_t>(pos_ - bufStart_);
    const size_t k = std::min(n - done, bufLen_ - at);
    std::memcpy(out + done, buf_.data() + at, k);
    done += k;
    pos_ += k;
  }
  return done;
}

void XpRecordReader::fail(XpStatus status) {
  // Only the first failure is kept, so end() reports the cause and not its consequences.
  if (status_ != XpStatus::Ok) return;
  status_ = status;
  // Past a broken frame or the end of the file nothing can be trusted.
  if (status != XpStatus::ShortRecord) {
    pos_ = size_;
    inRecord_ = false;
  }
}

uint64_t XpRecordReader::left() const {
  const uint64_t end = framed_ ? recordEnd_ : size_;
  // Once the record has failed, nothing is left. In the stream layouts recordEnd_ plays no part.
  return status_ == XpStatus::Ok && pos_ < end ? end - pos_ : 0;
}

bool XpRecordReader::room(uint64_t n) {
  if (status_ != XpStatus::Ok) return false;
  if (n <= left()) return true;
  fail(framed_ ? XpStatus::ShortRecord : XpStatus::EndOfFile);
  return false;
}

void XpRecordReader::begin() {
  status_ = XpStatus::Ok;
  inRecord_ = false;
  if (!framed_) return;
  uint8_t raw[4];
  // pos_ may lie at size_ after a failure; the min keeps the subtraction from wrapping.
  if (size_ - std::min(pos_, size_) < 4 || take(raw, 4) < 4)
    return fail(ioError_ ? XpStatus::ReadError : XpStatus::EndOfFile);
  recordLength_ = decode<int32_t>(raw);
  if (recordLength_ < 0) return fail(XpStatus::BadFraming);
  // A record that claims more bytes than the file still holds is cut off.
  if (static_cast<uint64_t>(recordLength_) + 4 > size_ - pos_) return fail(XpStatus::EndOfFile);
  recordEnd_ = pos_ + static_cast<uint64_t>(recordLength_);
  inRecord_ = true;
}

void XpRecordReader::bytes(void* to, size_t n) {
  // The room is checked first, so a read that would overrun the record consumes nothing.
  if (!room(n)) return;
  if (take(to, n) < n) fail(ioError_ ? XpStatus::ReadError : XpStatus::EndOfFile);
}

void XpRecordReader::skip(uint64_t n) {
  // Only the position moves. A small readSize_ therefore leaves the skipped bytes unread.
  if (room(n)) pos_ += n;
}

void XpRecordReader::i32(int32_t& v) {
  uint8_t raw[4];
  bytes(raw, 4);
  // On failure v keeps its previous value.
  if (status_ == XpStatus::Ok) v = decode<int32_t>(raw);
}

void XpRecordReader::real(double& v, int width) {
  uint8_t raw[8];
  // raw holds either width.
  bytes(raw, static_cast<size_t>(width));
  if (status_ == XpStatus::Ok) v = decodeReal(raw, width);
}

void XpRecordReader::text(std::string& v, size_t n) {
  if (!room(n)) return;
  // v is blank-filled to n characters first, so it keeps its length however the read ends.
  v.assign(n, ' ');
  bytes(v.data(), n);
}

void XpRecordReader::reals(std::vector<double>* to, uint64_t count, int width) {
  const uint64_t total = count * static_cast<uint64_t>(width);
  // A null target skips the values without decoding them.
  if (!to) return skip(total);
  if (!room(total)) return;
  to->resize(static_cast<size_t>(count));
  // Values are decoded straight from the buffer, one buffer-full at a time: 2^18 bytes at width 4
  // is 65536 values per fill.
  const size_t perFill = bufferFor(size_) / static_cast<size_t>(width);
  double* out = to->data();
  for (uint64_t i = 0; i < count;) {
    const size_t m = static_cast<size_t>(std::min<uint64_t>(count - i, perFill));
    const size_t n = m * static_cast<size_t>(width);
    // The room was already checked, so this fails only when the file is shorter than its size said
    // or the read fails.
    if (!fill(n)) return fail(ioError_ ? XpStatus::ReadError : XpStatus::EndOfFile);
    const uint8_t* p = buf_.data() + (pos_ - bufStart_);
    if (width == 8) {
      for (size_t k = 0; k < m; ++k) out[i + k] = decode<double>(p + 8 * k);
    } else {
      for (size_t k = 0; k < m; ++k) out[i + k] = decode<float>(p + 4 * k);
    }
    pos_ += n;
    i += m;
  }
}

XpStatus XpRecordReader::end() {
  // The stream layouts have no frame to close. Failures other than ShortRecord have already
  // cleared inRecord_, so they also return here.
  if (!framed_ || !inRecord_) return status_;
  inRecord_ = false;
  const XpStatus status = status_;
  // Clearing the status lets fail() record a trailer problem.
  status_ = XpStatus::Ok;  // a short read still leaves the frame intact
  // Jumps over whatever part of the record was not read.
  pos_ = recordEnd_;
  uint8_t raw[4];
  if (take(raw, 4) < 4) {
    fail(ioError_ ? XpStatus::ReadError : XpStatus::EndOfFile);
  } else if (decode<int32_t>(raw) != recordLength_) {
    fail(XpStatus::BadFraming);
  }
  // A ShortRecord whose trailer is intact is still reported as ShortRecord.
  if (status != XpStatus::Ok) status_ = status;
  return status_;
}

// -------------------------------------------------------------------- format

bool XpHeader::fromRafts() const { return rtrim(source) == "rafts"; }

XpStatus checkXpHeader(XpStatus status, int32_t locationCount, int32_t pollutantCount,
                       int32_t startDay, double startTime, double sourceReal) {
  // 1.0E-10 and 2.0E30 are single-precision constants, widened.
  constexpr double kTiny = static_cast<double>(1.0e-10f);
  constexpr double kHuge = static_cast<double>(2.0e30f);
  const double a = std::fabs(sourceReal);
  // Layout detection rests on these bounds, and any failed read also rejects the layout. Zero
  // startTime and sourceReal pass, but nonzero magnitudes below kTiny fail.
  const bool bad = status != XpStatus::Ok || locationCount < 0 || pollutantCount < 0 ||
                   startDay < 0 || locationCount > 100000 || pollutantCount > 1000 ||
                   startDay > 20000000 || startTime > 2.0e10 || startTime < 0 ||
                   (startTime > 0 && startTime < kTiny) || sourceReal > kHuge ||
                   (a > 0 && a < kTiny);
  if (!bad) return XpStatus::Ok;
  return status != XpStatus::Ok ? status : XpStatus::Implausible;
}

namespace {

// Opaque words in front of the records of layout 5.
void prefix(XpRecordReader& c, int layout, int words) {
  // The stream layouts other than 5 skip nothing here.
  if (layout == 5) c.skip(4 * static_cast<uint64_t>(words));
}

}  // namespace

XpStatus readXpHeaderRecords(XpRecordReader& c, int layout, XpHeader& h) {
  const int w = xpRealWidth(layout);
  // Framing is set and the reader rewound, so the one reader can try each layout in turn.
  c.setFramed(isFramedLayout(layout));
  c.rewind();
  XpStatus status = XpStatus::Ok;
  for (int record = 1; record <= 6; ++record) {
    c.begin();
    prefix(c, layout, record == 1 ? 1 : 2);
    switch (record) {
      case 3:
        c.i32(h.startDay);
        c.real(h.startTime, w);
        break;
      case 6:
        c.text(h.source, 20);
        c.i32(h.locationCount);
        c.i32(h.pollutantCount);
        c.real(h.sourceReal, w);
        break;
      default:
        c.skip(80);  // header texts are not used
    }
    // Each record's status replaces the one before: only the last counts.
    status = c.end();
  }
  return status;
}

XpLayout detectXpLayout(ByteSource& bytes) {
  XpRecordReader c(bytes, false);
  // The reader starts unframed; readXpHeaderRecords sets the framing for each layout it tries.
  for (int layout = 1; layout <= 5; ++layout) {
    XpHeader h;
    const XpStatus status = readXpHeaderRecords(c, layout, h);
    if (checkXpHeader(status, h.locationCount, h.pollutantCount, h.startDay, h.startTime,
                      h.sourceReal) == XpStatus::Ok)
      return {layout, h.locationCount, h.pollutantCount};
  }
  // No layout found gives kXpNoLayout with zero counts.
  return {};
}

namespace {

XpStatus readNames(XpRecordReader& c, int layout, XpHeader& h) {
  const auto count = static_cast<uint64_t>(h.locationCount);
  std::string name;
  if (h.isBlockFile()) {
    // Layouts 1 and 3 hold 16-character names; the others hold 10-character KIN names, padded to
    // 16 below.
    const size_t width = layout == 1 || layout == 3 ? 16 : 10;
    c.begin();
    prefix(c, layout, 3);
    // Only as many names as the record or the file can hold are made room for.
    h.locationNames.reserve(static_cast<size_t>(std::min<uint64_t>(count, c.left() / width)));
    for (uint64_t i = 0; i < count && c.ok(); ++i) {
      c.text(name, width);
      if (!c.ok()) break;
      name.resize(16, ' ');
      h.locationNames.push_back(name);
    }
    return c.end();
  }
  // Per-value files hold one 16-character name per record, and reading stops at the first failed
  // record.
  for (uint64_t i = 0; i < count; ++i) {
    c.begin();
    c.text(name, 16);
    if (const XpStatus status = c.end(); status != XpStatus::Ok) return status;
    h.locationNames.push_back(name);
  }
  return XpStatus::Ok;
}

XpStatus readPollutants(XpRecordReader& c, XpHeader& h) {
  const auto count = static_cast<uint64_t>(h.pollutantCount);
  std::string name;
  // Names, then units, each list a single record of pollutantCount 16-character texts.
  for (std::vector<std::string>* list : {&h.pollutantNames, &h.pollutantUnits}) {
    c.begin();
    for (uint64_t j = 0; j < count && c.ok(); ++j) {
      c.text(name, 16);
      if (c.ok()) list->push_back(name);
    }
    if (const XpStatus status = c.end(); status != XpStatus::Ok) return status;
  }
  // A third record holds one int32 dimension per pollutant.
  c.begin();
  for (uint64_t j = 0; j < count && c.ok(); ++j) {
    int32_t v = 0;
    c.i32(v);
    if (c.ok()) h.pollutantDimensions.push_back(v);
  }
  return c.end();
}

}  // namespace

XpStatus readXpHeader(XpRecordReader& c, int layout, XpHeader& h) {
  // The header is reset, so a repeated read never appends to earlier names.
  h = XpHeader{};
  XpStatus status = readXpHeaderRecords(c, layout, h);
  if (status != XpStatus::Ok) return status;
  // This check comes before the counts are cast to uint64 for the loops.
  if (h.locationCount < 0 || h.pollutantCount < 0) return XpStatus::BadCount;
  if ((status = readNames(c, layout, h)) != XpStatus::Ok) return status;
  if (h.pollutantCount >= 1 && (status = readPollutants(c, h)) != XpStatus::Ok) return status;
  c.begin();
  prefix(c, layout, 2);
  // The closing real is read after a two-word prefix in layout 5.
  c.real(h.closingReal, xpRealWidth(layout));
  return c.end();
}

bool readsBlockForm(const XpHeader& h, const XpPass& pass) {
  return h.sourceReal > 0 || (h.fromRafts() && !pass.daySwitch);
}

XpStatus readXpStep(XpRecordReader& c, int layout, const XpHeader& h, XpPass& pass, XpStep& step,
                    std::vector<double>* flows) {
  const int w = xpRealWidth(layout);
  // Negative counts count as zero here.
  const auto n = static_cast<uint64_t>(std::max(h.locationCount, 0));
  const auto p = static_cast<uint64_t>(std::max(h.pollutantCount, 0));
  if (readsBlockForm(h, pass)) {
    c.begin();
    prefix(c, layout, 2);
    c.i32(step.dayCode);
    // Seconds are real32 in layout 5 and w wide otherwise; stepValue below is real64 except in
    // layout 5.
    c.real(step.seconds, layout == 5 ? 4 : w);
    c.real(step.stepValue, layout == 5 ? 4 : 8);
    c.reals(flows, n, w);
    const XpStatus status = c.end();
    // This is the int64 absolute value, so INT32_MIN cannot overflow. The switch affects only
    // rafts files; sourceReal > 0 keeps the block form.
    if (status == XpStatus::Ok && std::abs(int64_t{step.dayCode}) >= 100000000)
      pass.daySwitch = true;
    return status;
  }

  c.begin();
  c.i32(step.dayCode);
  c.real(step.seconds, w);
  c.real(step.stepValue, w);
  if (const XpStatus status = c.end(); status != XpStatus::Ok) return status;
  if (!flows && !c.framed()) {
    // A stream's values follow each other: the whole step is one skip.
    c.begin();
    // For example, 100 locations with 2 pollutants at width 4 make one skip of 1200 bytes.
    c.skip(n * (1 + p) * static_cast<uint64_t>(w));
    return c.end();
  }
  // The flows are zeroed first, so a flow whose read fails stays 0.
  if (flows) flows->assign(static_cast<size_t>(n), 0.0);
  for (uint64_t i = 0; i < n; ++i) {
    c.begin();
    if (flows)
      c.real((*flows)[i], w);
    else
      c.skip(static_cast<uint64_t>(w));
    if (const XpStatus status = c.end(); status != XpStatus::Ok) return status;
    // Each location's flow record is followed by pollutantCount records of one concentration each.
    for (uint64_t j = 0; j < p; ++j) {
      c.begin();
      c.skip(static_cast<uint64_t>(w));  // concentrations are not kept
      if (const XpStatus status = c.end(); status != XpStatus::Ok) return status;
    }
  }
  return XpStatus::Ok;
}

}  // namespace quorvet
