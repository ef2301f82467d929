#include "readers/xp_format.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

template <typename T>
T decode(const uint8_t* p) {
  T v;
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

bool XpConnection::open(const std::string& path, bool framed) {
  close();
  // Non-blocking so that a FIFO cannot stall the open; only regular files
  // are read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  framed_ = framed;
  size_ = static_cast<uint64_t>(st.st_size);
  ioError_ = false;
  bufStart_ = 0;
  bufLen_ = 0;
  rewind();
  return true;
}

void XpConnection::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  bufLen_ = 0;
}

void XpConnection::rewind() {
  pos_ = 0;
  status_ = kXpOk;
  inRecord_ = false;
}

bool XpConnection::fill(size_t n) {
  if (pos_ >= bufStart_ && pos_ + n <= bufStart_ + bufLen_) return true;
  if (fd_ < 0) return false;
  if (buf_.empty()) buf_.resize(kBuffer);
  size_t keep = 0;
  if (pos_ >= bufStart_ && pos_ < bufStart_ + bufLen_) {
    keep = static_cast<size_t>(bufStart_ + bufLen_ - pos_);
    std::memmove(buf_.data(), buf_.data() + (pos_ - bufStart_), keep);
  }
  bufStart_ = pos_;
  bufLen_ = keep;
  while (bufLen_ < n) {
    const size_t want = std::min(buf_.size() - bufLen_, std::max(n - bufLen_, readSize_));
    const ssize_t got =
        pread(fd_, buf_.data() + bufLen_, want, static_cast<off_t>(bufStart_ + bufLen_));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ioError_ = true;
    if (got <= 0) return false;
    bufLen_ += static_cast<size_t>(got);
  }
  return true;
}

size_t XpConnection::take(void* to, size_t n) {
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

void XpConnection::fail(int status) {
  if (status_ != kXpOk) return;
  status_ = status;
  // Past a broken frame or the end of the file nothing can be trusted.
  if (status != kXpShortRecord) {
    pos_ = size_;
    inRecord_ = false;
  }
}

uint64_t XpConnection::left() const {
  const uint64_t end = framed_ ? recordEnd_ : size_;
  return status_ == kXpOk && pos_ < end ? end - pos_ : 0;
}

bool XpConnection::room(uint64_t n) {
  if (status_ != kXpOk) return false;
  if (n <= left()) return true;
  fail(framed_ ? kXpShortRecord : kXpEndOfFile);
  return false;
}

void XpConnection::begin() {
  status_ = kXpOk;
  inRecord_ = false;
  if (fd_ < 0) return fail(kXpReadError);
  if (!framed_) return;
  uint8_t raw[4];
  if (size_ - std::min(pos_, size_) < 4 || take(raw, 4) < 4)
    return fail(ioError_ ? kXpReadError : kXpEndOfFile);
  recordLength_ = decode<int32_t>(raw);
  if (recordLength_ < 0) return fail(kXpBadFraming);
  // A record that claims more bytes than the file still holds is cut off.
  if (static_cast<uint64_t>(recordLength_) + 4 > size_ - pos_) return fail(kXpEndOfFile);
  recordEnd_ = pos_ + static_cast<uint64_t>(recordLength_);
  inRecord_ = true;
}

void XpConnection::bytes(void* to, size_t n) {
  if (!room(n)) return;
  if (take(to, n) < n) fail(ioError_ ? kXpReadError : kXpEndOfFile);
}

void XpConnection::skip(uint64_t n) {
  if (room(n)) pos_ += n;
}

void XpConnection::i32(int32_t& v) {
  uint8_t raw[4];
  bytes(raw, 4);
  if (status_ == kXpOk) v = decode<int32_t>(raw);
}

void XpConnection::real(double& v, int width) {
  uint8_t raw[8];
  bytes(raw, static_cast<size_t>(width));
  if (status_ == kXpOk) v = decodeReal(raw, width);
}

void XpConnection::text(std::string& v, size_t n) {
  if (!room(n)) return;
  v.assign(n, ' ');
  bytes(v.data(), n);
}

void XpConnection::reals(std::vector<double>* to, uint64_t count, int width) {
  const uint64_t total = count * static_cast<uint64_t>(width);
  if (!to) return skip(total);
  if (!room(total)) return;
  to->resize(static_cast<size_t>(count));
  const size_t perFill = kBuffer / static_cast<size_t>(width);
  double* out = to->data();
  for (uint64_t i = 0; i < count;) {
    const size_t m = static_cast<size_t>(std::min<uint64_t>(count - i, perFill));
    const size_t n = m * static_cast<size_t>(width);
    if (!fill(n)) return fail(ioError_ ? kXpReadError : kXpEndOfFile);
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

int XpConnection::end() {
  if (!framed_ || !inRecord_) return status_;
  inRecord_ = false;
  const int status = status_;
  status_ = kXpOk;  // a short read still leaves the frame intact
  pos_ = recordEnd_;
  uint8_t raw[4];
  if (take(raw, 4) < 4) {
    fail(ioError_ ? kXpReadError : kXpEndOfFile);
  } else if (decode<int32_t>(raw) != recordLength_) {
    fail(kXpBadFraming);
  }
  if (status != kXpOk) status_ = status;
  return status_;
}

// -------------------------------------------------------------------- format

bool XpHeader::rafts() const { return rtrim(SOURCE) == "rafts"; }

int xpplausible(int status, int32_t location_count, int32_t pollutant_count, int32_t header_day,
                double header_time, double source_real) {
  // 1.0E-10 and 2.0E30 are single-precision constants, widened.
  constexpr double kTiny = static_cast<double>(1.0e-10f);
  constexpr double kHuge = static_cast<double>(2.0e30f);
  const double a = std::fabs(source_real);
  const bool bad = status != 0 || location_count < 0 || pollutant_count < 0 || header_day < 0 ||
                   location_count > 100000 || pollutant_count > 1000 || header_day > 20000000 ||
                   header_time > 2.0e10 || header_time < 0 ||
                   (header_time > 0 && header_time < kTiny) || source_real > kHuge ||
                   (a > 0 && a < kTiny);
  if (!bad) return 0;
  return status != 0 ? status : -1;
}

namespace {

// Opaque words in front of the records of layout 5.
void prefix(XpConnection& c, int layout, int words) {
  if (layout == 5) c.skip(4 * static_cast<uint64_t>(words));
}

}  // namespace

int xpreadheaderrecords(XpConnection& c, int layout, XpHeader& h) {
  const int w = xprealwidth(layout);
  c.setFramed(xpframed(layout));
  c.rewind();
  int status = kXpOk;
  for (int record = 1; record <= 6; ++record) {
    c.begin();
    prefix(c, layout, record == 1 ? 1 : 2);
    switch (record) {
      case 3:
        c.i32(h.header_day);
        c.real(h.header_time, w);
        break;
      case 6:
        c.text(h.SOURCE, 20);
        c.i32(h.location_count);
        c.i32(h.pollutant_count);
        c.real(h.source_real, w);
        break;
      default:
        c.skip(80);  // header texts are not used
    }
    // Each record's status replaces the one before: only the last counts.
    status = c.end();
  }
  h.header_status = status;
  return status;
}

XpLayout xpdetectlayout(const std::string& path) {
  XpConnection c;
  if (!c.open(path, false)) return {};
  for (int layout = 1; layout <= 5; ++layout) {
    XpHeader h;
    const int status = xpreadheaderrecords(c, layout, h);
    if (xpplausible(status, h.location_count, h.pollutant_count, h.header_day, h.header_time,
                    h.source_real) == 0)
      return {layout, h.location_count, h.pollutant_count};
  }
  return {};
}

namespace {

int readNames(XpConnection& c, int layout, XpHeader& h) {
  const auto count = static_cast<uint64_t>(h.location_count);
  std::string name;
  if (h.blockFile()) {
    const size_t width = layout == 1 || layout == 3 ? 16 : 10;
    c.begin();
    prefix(c, layout, 3);
    // Only as many names as the record or the file can hold are made room for.
    h.KJN.reserve(static_cast<size_t>(std::min<uint64_t>(count, c.left() / width)));
    for (uint64_t i = 0; i < count && c.ok(); ++i) {
      c.text(name, width);
      if (!c.ok()) break;
      name.resize(16, ' ');
      h.KJN.push_back(name);
    }
    return c.end();
  }
  for (uint64_t i = 0; i < count; ++i) {
    c.begin();
    c.text(name, 16);
    if (const int status = c.end(); status != kXpOk) return status;
    h.KJN.push_back(name);
  }
  return kXpOk;
}

int readPollutants(XpConnection& c, XpHeader& h) {
  const auto count = static_cast<uint64_t>(h.pollutant_count);
  std::string name;
  for (std::vector<std::string>* list : {&h.PNAME, &h.PUNIT}) {
    c.begin();
    for (uint64_t j = 0; j < count && c.ok(); ++j) {
      c.text(name, 16);
      if (c.ok()) list->push_back(name);
    }
    if (const int status = c.end(); status != kXpOk) return status;
  }
  c.begin();
  for (uint64_t j = 0; j < count && c.ok(); ++j) {
    int32_t v = 0;
    c.i32(v);
    if (c.ok()) h.NDIM.push_back(v);
  }
  return c.end();
}

}  // namespace

int xpreadheader(XpConnection& c, int layout, XpHeader& h) {
  h = XpHeader{};
  int status = xpreadheaderrecords(c, layout, h);
  if (status != kXpOk) return status;
  if (h.location_count < 0 || h.pollutant_count < 0) return kXpBadCount;
  if ((status = readNames(c, layout, h)) != kXpOk) return status;
  if (h.pollutant_count >= 1 && (status = readPollutants(c, h)) != kXpOk) return status;
  c.begin();
  prefix(c, layout, 2);
  c.real(h.closing_real, xprealwidth(layout));
  return c.end();
}

bool xpblockform(const XpHeader& h, const XpPass& pass) {
  return h.source_real > 0 || (h.rafts() && !pass.daySwitch);
}

int xpreadstep(XpConnection& c, int layout, const XpHeader& h, XpPass& pass, XpStep& step,
               std::vector<double>* flows) {
  const int w = xprealwidth(layout);
  const auto n = static_cast<uint64_t>(std::max(h.location_count, 0));
  const auto p = static_cast<uint64_t>(std::max(h.pollutant_count, 0));
  if (xpblockform(h, pass)) {
    c.begin();
    prefix(c, layout, 2);
    c.i32(step.day_code);
    c.real(step.day_seconds, layout == 5 ? 4 : w);
    c.real(step.step_value, layout == 5 ? 4 : 8);
    c.reals(flows, n, w);
    const int status = c.end();
    if (status == kXpOk && std::abs(int64_t{step.day_code}) >= 100000000) pass.daySwitch = true;
    return status;
  }

  c.begin();
  c.i32(step.day_code);
  c.real(step.day_seconds, w);
  c.real(step.step_value, w);
  if (const int status = c.end(); status != kXpOk) return status;
  if (!flows && !c.framed()) {
    // A stream's values follow each other: the whole step is one skip.
    c.begin();
    c.skip(n * (1 + p) * static_cast<uint64_t>(w));
    return c.end();
  }
  if (flows) flows->assign(static_cast<size_t>(n), 0.0);
  for (uint64_t i = 0; i < n; ++i) {
    c.begin();
    if (flows)
      c.real((*flows)[i], w);
    else
      c.skip(static_cast<uint64_t>(w));
    if (const int status = c.end(); status != kXpOk) return status;
    for (uint64_t j = 0; j < p; ++j) {
      c.begin();
      c.skip(static_cast<uint64_t>(w));  // concentrations are not kept
      if (const int status = c.end(); status != kXpOk) return status;
    }
  }
  return kXpOk;
}

}  // namespace quorvet
