// XP interface files (.int / .ext): the binary results of a SWMM-type
// drainage model, read here record by record. Nothing in this layer prints or
// stops the run; every operation returns a status instead.
//
// Values
//   Little-endian, no byte-order conversion. int32: 4-byte two's complement.
//   real32 / real64: IEEE 754 single / double; real32 values are widened to
//   double as soon as they are read. Texts: fixed-width runs of 8-bit
//   characters, blank padded.
//
// Layouts (code 1..5)
//   1  stream-double   plain byte stream          reals marked (*) are real64
//   2  stream-single   plain byte stream          reals marked (*) are real32
//   3  record-double   every record framed        reals marked (*) are real64
//   4  record-single   every record framed        reals marked (*) are real32
//   5  stream-marked   plain byte stream with opaque 4-byte words skipped at
//                      fixed places (below)       reals marked (*) are real32
//
// Record framing (layouts 3, 4)
//   [int32 n][n data bytes][int32 n]. A read takes the leading values of a
//   record and skips the rest of it; asking for more than n bytes fails. In
//   the stream layouts a "record" is just the values read together.
//
// Logical order
//   header 1  header_text1 char[80]
//   header 2  header_text2 char[80]
//   header 3  header_day int32, header_time real(*)
//   header 4  header_text3 char[80]
//   header 5  header_text4 char[80]
//   header 6  SOURCE char[20], location_count int32, pollutant_count int32,
//             source_real real(*)
//   names     block file: ONE record of location_count names, KJN char[16]
//               in layouts 1 and 3, KIN char[10] in 2, 4 and 5 (a KIN name is
//               kept as KJN padded with 6 blanks);
//             per-value file: location_count records of one char[16] name
//   if pollutant_count >= 1, one record each:
//             PNAME char[16] x P, PUNIT char[16] x P, NDIM int32 x P
//   closing   one real(*)
//   steps     up to the end of the file, each in block or per-value form:
//     block       day_code int32, day_seconds, step_value, flows x N:
//                   layouts 1, 3: real64, real64, real64 x N
//                   layouts 2, 4: real32, real64, real32 x N  (mixed widths)
//                   layout 5:     real32, real32, real32 x N
//     per-value   record day_code int32, day_seconds, step_value (real64 in
//                 1 and 3, real32 otherwise); then for each location a record
//                 of its flow and pollutant_count records of one
//                 concentration each (real64 in 1 and 3, real32 otherwise)
//
// Layout 5 opaque words: 1 before header 1, 2 before each of headers 2..6,
// 3 before a name list, 2 before the closing real, 2 before each block-form
// step; none before per-name records, pollutant records or per-value steps.
//
// Forms
//   A file is a block file when source_real > 0 or SOURCE is "rafts"
//   (case-sensitive, trailing blanks ignored); otherwise a per-value file.
//   Names are read in list form for a block file, one per record otherwise.
//   Steps are read in block form while source_real > 0, or while SOURCE is
//   "rafts" and no block-form step of the pass so far had |day_code| >=
//   100000000 (the day-code switch); otherwise in per-value form.
//
// Status of every read: 0 success, negative at the end of the file (also
// when it ends inside a record), positive for any other failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvet {

constexpr int kXpOk = 0;
constexpr int kXpEndOfFile = -1;
constexpr int kXpShortRecord = 1;  // a read asked for more than the record holds
constexpr int kXpBadFraming = 2;   // a negative or unmatched record length
constexpr int kXpReadError = 3;    // the system could not read the file
constexpr int kXpBadCount = 4;     // a negative count of names or pollutants

constexpr int kXpNoLayout = 0;

/// True for the record-framed layouts (3 and 4).
inline bool xpframed(int layout) { return layout == 3 || layout == 4; }
/// Width in bytes of the reals marked (*) above.
inline int xprealwidth(int layout) { return layout == 1 || layout == 3 ? 8 : 4; }

/// A read-only connection to one file: a buffered, bounds-checked byte
/// source, read as a plain stream or as framed records.
class XpConnection {
 public:
  XpConnection() = default;
  ~XpConnection() { close(); }
  XpConnection(const XpConnection&) = delete;
  XpConnection& operator=(const XpConnection&) = delete;

  /// Opens an existing regular file; false when it cannot be opened.
  bool open(const std::string& path, bool framed);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  bool framed() const { return framed_; }
  void setFramed(bool framed) { framed_ = framed; }
  void rewind();
  /// Bytes read at least whenever the buffer runs dry (at most its size):
  /// small for a pass that skips most of every record, so that the skipped
  /// bytes are never read.
  void setReadSize(size_t bytes) { readSize_ = bytes; }

  // Record access, used by the format routines. begin() starts a record
  // (framed: reads its length); the field reads fail with a status once the
  // record or the file has no more bytes; end() moves past the record.
  // After the first failure of a record every later call of it is a no-op,
  // and end() returns that first status.
  void begin();
  void bytes(void* to, size_t n);
  void skip(uint64_t n);
  void i32(int32_t& v);
  void real(double& v, int width);
  void text(std::string& v, size_t n);
  /// `count` reals of `width` into `to` (resized), or skipped when null.
  void reals(std::vector<double>* to, uint64_t count, int width);
  /// Bytes left in the record (framed) or in the file (stream).
  uint64_t left() const;
  /// True while the record being read has not failed.
  bool ok() const { return status_ == kXpOk; }
  int end();

 private:
  void fail(int status);
  bool fill(size_t n);  // n contiguous bytes at pos_ in the buffer
  size_t take(void* to, size_t n);
  bool room(uint64_t n);  // n bytes left in the record, or fails

  int fd_ = -1;
  bool framed_ = false;
  uint64_t size_ = 0;
  uint64_t pos_ = 0;
  std::vector<uint8_t> buf_;
  uint64_t bufStart_ = 0;  // file offset of buf_[0]
  size_t bufLen_ = 0;
  size_t readSize_ = SIZE_MAX;
  // The record being read.
  int status_ = 0;
  bool inRecord_ = false;  // framed: a record's length has been read
  bool ioError_ = false;
  uint64_t recordEnd_ = 0;
  int32_t recordLength_ = 0;
};

/// What the six header records say, and what xpreadheader adds to them.
struct XpHeader {
  int32_t header_day = 0;
  double header_time = 0;
  std::string SOURCE;  // 20 characters as read
  int32_t location_count = 0;
  int32_t pollutant_count = 0;
  double source_real = 0;
  int header_status = 0;           // status of the sixth header record
  std::vector<std::string> KJN;    // 16 characters each
  std::vector<std::string> PNAME;  // 16 characters each
  std::vector<std::string> PUNIT;  // 16 characters each
  std::vector<int32_t> NDIM;
  double closing_real = 0;

  bool rafts() const;
  bool blockFile() const { return source_real > 0 || rafts(); }
};

/// The state of one reading pass: the day-code switch, off at its start.
struct XpPass {
  bool daySwitch = false;
};

/// One time-step record.
struct XpStep {
  int32_t day_code = 0;
  double day_seconds = 0;
  double step_value = 0;
};

/// 0 for a plausible header; otherwise the status, or -1 when that was 0.
int xpplausible(int status, int32_t location_count, int32_t pollutant_count, int32_t header_day,
                double header_time, double source_real);

/// Reads the six header records of `layout` from the start of the file
/// (the connection is rewound first); the status is that of record 6.
int xpreadheaderrecords(XpConnection& c, int layout, XpHeader& h);

struct XpLayout {
  int layout = kXpNoLayout;  // 1..5, or kXpNoLayout
  int32_t location_count = 0;
  int32_t pollutant_count = 0;
};

/// The first of the layouts 1..5 whose header records are plausible.
XpLayout xpdetectlayout(const std::string& path);

/// Rewinds and reads the whole header: the six records, the names, the
/// pollutant records and the closing real. The connection is left at the
/// first time-step record.
int xpreadheader(XpConnection& c, int layout, XpHeader& h);

/// True when the next step of this pass is read in block form.
bool xpblockform(const XpHeader& h, const XpPass& pass);

/// Reads the next time-step record. Its flows go to `flows` (one per
/// location), or are skipped when it is null. Concentrations of per-value
/// records are always skipped.
int xpreadstep(XpConnection& c, int layout, const XpHeader& h, XpPass& pass, XpStep& step,
               std::vector<double>* flows);

}  // namespace quorvet
