// Hydrographs from XP interface files: a counting pass finds how many
// time-step records form one continuous series, a data pass reads exactly
// those into the store. The record layouts are in xp_format.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "readers/reader_context.h"
#include "readers/swmm5_format.h"
#include "readers/xp_format.h"
#include "support/byte_source.h"

namespace quorvet {

/// Days from the start of year 1 to day code `code` (year * 1000 + day of
/// the year); only differences are meaningful. Years divisible by 4 are leap
/// years, except centuries not divisible by 400 (years below 100 follow the
/// plain rule of four).
int64_t xpDayNumber(int32_t code);

/// True when `next` lies less than 1.0E7 seconds (single precision) from
/// `previous`.
bool areContinuous(const XpStep& previous, const XpStep& next);

/// Seconds of `step` after midnight of `firstDayCode`'s day, rounded to
/// single precision.
float secondsSinceFirstDay(const XpStep& step, int32_t firstDayCode);

struct XpExtraction {
  int steps = 0;      // records read
  int locations = 0;  // location count of the file
};

/// Reads the file into the store: one series per location (name and
/// flows), and the row times in hours in store.sharedTimes. With a
/// `context`, only the locations its selection wants.
XpExtraction extractXpSeries(ByteSource& bytes, SeriesStore& store,
                             const ReaderContext* context = nullptr);

/// Reads an XP interface file as the run does: the series, their times in
/// minutes and their peaks. SWMM 5 output is read too, whatever its name:
/// the flows of every object of `swmm5Kind` (see swmm5_reader.h).
void readXp(ByteSource& bytes, const ReaderContext& context, Swmm5Kind swmm5Kind = Swmm5Kind::Node);

/// True when the first bytes of a file fit one of the XP interface layouts
/// and do not begin as SWMM 5 output does.
bool beginsLikeXpInterfaceFile(std::string_view firstBytes);

}  // namespace quorvet
