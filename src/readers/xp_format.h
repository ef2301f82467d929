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
//   header 3  startDay int32, startTime real(*)
//   header 4  header_text3 char[80]
//   header 5  header_text4 char[80]
//   header 6  source char[20], locationCount int32, pollutantCount int32,
//             sourceReal real(*)
//   names     block file: ONE record of locationCount names, locationNames char[16]
//               in layouts 1 and 3, KIN char[10] in 2, 4 and 5 (a KIN name is
//               kept as locationNames padded with 6 blanks);
//             per-value file: locationCount records of one char[16] name
//   if pollutantCount >= 1, one record each:
//             pollutantNames char[16] x P, pollutantUnits char[16] x P, pollutantDimensions int32 x
//             P
//   closing   one real(*)
//   steps     up to the end of the file, each in block or per-value form:
//     block       dayCode int32, seconds, stepValue, flows x N:
//                   layouts 1, 3: real64, real64, real64 x N
//                   layouts 2, 4: real32, real64, real32 x N  (mixed widths)
//                   layout 5:     real32, real32, real32 x N
//     per-value   record dayCode int32, seconds, stepValue (real64 in
//                 1 and 3, real32 otherwise); then for each location a record
//                 of its flow and pollutantCount records of one
//                 concentration each (real64 in 1 and 3, real32 otherwise)
//
// Layout 5 opaque words: 1 before header 1, 2 before each of headers 2..6,
// 3 before a name list, 2 before the closing real, 2 before each block-form
// step; none before per-name records, pollutant records or per-value steps.
//
// Forms
//   A file is a block file when sourceReal > 0 or source is "rafts"
//   (case-sensitive, trailing blanks ignored); otherwise a per-value file.
//   Names are read in list form for a block file, one per record otherwise.
//   Steps are read in block form while sourceReal > 0, or while source is
//   "rafts" and no block-form step of the pass so far had |dayCode| >=
//   100000000 (the day-code switch); otherwise in per-value form.
//
// Every read gives a status (XpStatus): the end of the file (also when it
// ends inside a record) is told apart from the other failures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/byte_source.h"

namespace quorvet {

enum class XpStatus {
  Ok,
  EndOfFile,    // also a file that ends inside a record
  ShortRecord,  // a read asked for more than the record holds
  BadFraming,   // a negative or unmatched record length
  ReadError,    // the system could not read the file
  BadCount,     // a negative count of names or pollutants
  Implausible,  // header values no file of the layout can hold
};

/// True for the status of a file that simply ended.
inline bool isEnd(XpStatus status) { return status == XpStatus::EndOfFile; }

constexpr int kXpNoLayout = 0;

/// True for the record-framed layouts (3 and 4).
inline bool isFramedLayout(int layout) { return layout == 3 || layout == 4; }
/// Width in bytes of the reals marked (*) above.
inline int xpRealWidth(int layout) { return layout == 1 || layout == 3 ? 8 : 4; }

/// Buffered, bounds-checked reading of a byte source as a plain stream or
/// as framed records.
class XpRecordReader {
 public:
  XpRecordReader(ByteSource& bytes, bool framed);
  XpRecordReader(const XpRecordReader&) = delete;
  XpRecordReader& operator=(const XpRecordReader&) = delete;

  bool framed() const { return framed_; }
  void setFramed(bool framed) { framed_ = framed; }
  void rewind();
  /// Where the next record starts in the file; seek() goes there.
  uint64_t position() const { return pos_; }
  void seek(uint64_t at);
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
  /// `count` reals of `width` into `to` (resized), or skipped when null;
  /// with `picked` (places among the `count`, ascending) only those, in
  /// that order, the others skipped undecoded.
  void reals(std::vector<double>* to, uint64_t count, int width,
             const std::vector<size_t>* picked = nullptr);
  /// Bytes left in the record (framed) or in the file (stream).
  uint64_t left() const;
  /// True while the record being read has not failed.
  bool ok() const { return status_ == XpStatus::Ok; }
  XpStatus end();

 private:
  void fail(XpStatus status);
  void pickReals(std::vector<double>& to, uint64_t count, int width,
                 const std::vector<size_t>& picked);
  bool fill(size_t n);  // n contiguous bytes at pos_ in the buffer
  size_t take(void* to, size_t n);
  bool room(uint64_t n);  // n bytes left in the record, or fails

  ByteSource& bytes_;
  bool framed_ = false;
  uint64_t size_ = 0;
  uint64_t pos_ = 0;
  std::vector<uint8_t> buf_;
  uint64_t bufStart_ = 0;  // file offset of buf_[0]
  size_t bufLen_ = 0;
  size_t readSize_ = SIZE_MAX;
  // The record being read.
  XpStatus status_ = XpStatus::Ok;
  bool inRecord_ = false;  // framed: a record's length has been read
  bool ioError_ = false;
  uint64_t recordEnd_ = 0;
  int32_t recordLength_ = 0;
};

/// What the six header records say, and what readXpHeader adds to them.
struct XpHeader {
  int32_t startDay = 0;
  double startTime = 0;
  std::string source;  // 20 characters as read
  int32_t locationCount = 0;
  int32_t pollutantCount = 0;
  double sourceReal = 0;
  std::vector<std::string> locationNames;   // 16 characters each
  std::vector<std::string> pollutantNames;  // 16 characters each
  std::vector<std::string> pollutantUnits;  // 16 characters each
  std::vector<int32_t> pollutantDimensions;
  double closingReal = 0;

  bool fromRafts() const;
  bool isBlockFile() const { return sourceReal > 0 || fromRafts(); }
};

/// The state of one reading pass: the day-code switch, off at its start.
struct XpPass {
  bool daySwitch = false;
};

/// One time-step record.
struct XpStep {
  int32_t dayCode = 0;
  double seconds = 0;
  double stepValue = 0;
};

/// Ok for a plausible header; otherwise `status`, or Implausible when that
/// was Ok.
XpStatus checkXpHeader(XpStatus status, int32_t locationCount, int32_t pollutantCount,
                       int32_t startDay, double startTime, double sourceReal);

/// Reads the six header records of `layout` from the start of the file
/// (the reader is rewound first); the status is that of record 6.
XpStatus readXpHeaderRecords(XpRecordReader& c, int layout, XpHeader& h);

struct XpLayout {
  int layout = kXpNoLayout;  // 1..5, or kXpNoLayout
  int32_t locationCount = 0;
  int32_t pollutantCount = 0;
};

/// The first of the layouts 1..5 whose header records are plausible.
XpLayout detectXpLayout(ByteSource& bytes);

/// Rewinds and reads the whole header: the six records, the names, the
/// pollutant records and the closing real. The reader is left at the first
/// time-step record.
XpStatus readXpHeader(XpRecordReader& c, int layout, XpHeader& h);

/// True when the next step of this pass is read in block form.
bool readsBlockForm(const XpHeader& h, const XpPass& pass);

/// Reads the next time-step record. Its flows go to `flows` (one per
/// location), or are skipped when it is null; with `picked` (location
/// places, ascending) only those locations' flows, in that order.
/// Concentrations of per-value records are always skipped.
XpStatus readXpStep(XpRecordReader& c, int layout, const XpHeader& h, XpPass& pass, XpStep& step,
                    std::vector<double>* flows, const std::vector<size_t>* picked = nullptr);

}  // namespace quorvet
