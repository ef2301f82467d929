// The fuzz targets. Each takes one input and returns normally whatever it
// holds; a fault shows as a crash, a sanitizer report or an abort. The
// libFuzzer entry (entry.cc) and the regression test both call them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvet::fuzzing {

using TargetBody = void (*)(const uint8_t* data, size_t size);

void listReader(const uint8_t* data, size_t size);
void numberFormat(const uint8_t* data, size_t size);
void wbnmReader(const uint8_t* data, size_t size);
void raftsReader(const uint8_t* data, size_t size);
void rorbReader(const uint8_t* data, size_t size);
void urbsReader(const uint8_t* data, size_t size);
void durnaReader(const uint8_t* data, size_t size);
void rowsReader(const uint8_t* data, size_t size);
void xpFormat(const uint8_t* data, size_t size);
void xpReader(const uint8_t* data, size_t size);
void swmm5Reader(const uint8_t* data, size_t size);

struct Target {
  std::string_view name;  // also the folder of its seeds, findings and regressions
  TargetBody body;
};

inline constexpr Target kTargets[] = {
    {"list_reader", listReader},   {"number_format", numberFormat}, {"wbnm_reader", wbnmReader},
    {"rafts_reader", raftsReader}, {"rorb_reader", rorbReader},     {"urbs_reader", urbsReader},
    {"durna_reader", durnaReader}, {"rows_reader", rowsReader},     {"xp_format", xpFormat},
    {"xp_reader", xpReader},       {"swmm5_reader", swmm5Reader},
};

}  // namespace quorvet::fuzzing
