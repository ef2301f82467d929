// A made-up run fed to an HtmlReport: groups of storm durations, each file
// one temporal pattern. For the report tests and the example picture.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "writers/html_report.h"

namespace quorvet::testing {

struct SampleShape {
  int groups = 3;
  int filesPerGroup = 10;
  int locations = 7;  // the last is held by no file
  int tablesPerFile = 1;
  int seriesPerTable = 0;  // 0: one per held location
  int rows = 360;
};

/// A repeatable number in [0, 1) from three small integers.
inline double sampleUnit(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA6Bu ^ (c + 0x165667B1u) * 0xC2B2AE35u;
  h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12, h *= 0x297A2D39u, h ^= h >> 15;
  return h / 4294967296.0;
}

/// A hydrograph rising to `peak` at `peakTime` and receding, sampled at `times`.
inline std::vector<float> sampleHydrograph(const std::vector<float>& times, double peak,
                                           double peakTime) {
  std::vector<float> q(times.size());
  for (size_t i = 0; i < times.size(); ++i) {
    const double r = times[i] / peakTime;
    q[i] = static_cast<float>(peak * r * r * r * std::exp(3 * (1 - r)));
  }
  return q;
}

/// What a report's page is written from besides the report itself.
struct SampleRun {
  std::vector<std::string> locations;
  RunEnsembles ensembles;
};

/// Feeds the run to `report` as a run of the program does, group by group.
inline SampleRun feedSampleRun(HtmlReport& report, const SampleShape& shape) {
  SampleRun run;
  std::vector<std::string>& locations = run.locations;
  locations = {"Outlet",          "SUB_A",      "SUB_B", "Node_12", "Pond <north> & \"east\"",
               "Culvert caf\xE9", "Spare gauge"};
  locations.resize(static_cast<size_t>(shape.locations));
  for (int k = 7; k < shape.locations; ++k)
    locations[static_cast<size_t>(k)] = "Node_" + std::to_string(100 + k);
  const int held = shape.locations - 1;
  const int seriesPerTable = shape.seriesPerTable > 0 ? shape.seriesPerTable : held;
  // Big runs draw their series from a pool of curves: only the size counts there.
  const bool pooled = static_cast<double>(shape.groups) * shape.filesPerGroup *
                          shape.tablesPerFile * seriesPerTable * shape.rows >
                      5e6;
  std::vector<float> times(static_cast<size_t>(shape.rows));
  for (size_t i = 0; i < times.size(); ++i) times[i] = static_cast<float>(i);
  std::vector<std::vector<float>> pool;
  if (pooled)
    for (uint32_t p = 0; p < 64; ++p)
      pool.push_back(sampleHydrograph(times, 5 + 100 * sampleUnit(p, 1, 2),
                                      shape.rows * (0.1 + 0.3 * sampleUnit(p, 3, 4))));

  for (int g = 0; g < shape.groups; ++g) {
    const int minutes = shape.groups <= 3 ? 30 << g : 15 * (g + 1);
    const std::string duration = "Q100_" + std::to_string(minutes) + "min";
    GroupPeaks group{duration + "_TP*.out", {}, {}};
    // Mid-length storms give the highest peaks.
    const double durationFactor = 1 - 0.3 * std::abs(g - 1.2) / std::max(shape.groups, 2);
    for (int f = 0; f < shape.filesPerGroup; ++f) {
      const std::string file = duration + "_TP" + (f < 9 ? "0" : "") + std::to_string(f + 1);
      group.files.push_back(file);
      std::vector<double> peaks(static_cast<size_t>(held));
      for (int k = 0; k < held; ++k) {
        const double base = 10 + 90 * sampleUnit(static_cast<uint32_t>(k), 7, 7);
        peaks[static_cast<size_t>(k)] =
            base * durationFactor *
            (0.7 + 0.5 * sampleUnit(static_cast<uint32_t>(g), static_cast<uint32_t>(f),
                                    static_cast<uint32_t>(k)));
        if (k == 3 && f == 2) continue;  // a location this file does not hold
        const bool notANumber = k == 2 && g == 1 && f == 5;
        group.record(static_cast<size_t>(k), f, notANumber ? NAN : peaks[static_cast<size_t>(k)]);
      }
      for (int t = 0; t < shape.tablesPerFile; ++t) {
        ChartTable table;
        table.name = file + (t == 0 ? "_tot.ts1" : "_loc.ts1");
        table.file = f;
        table.times = times;
        std::vector<std::vector<float>> values;
        for (int s = 0; s < seriesPerTable; ++s) {
          const uint32_t key = static_cast<uint32_t>(g * 7919 + f * 131 + t * 17 + s);
          const std::string name =
              s < held ? locations[static_cast<size_t>(s)] : "Extra_" + std::to_string(s);
          if (s == 3 && f == 2) continue;  // not held, as above
          if (pooled) {
            table.series.push_back({name, pool[key % pool.size()], 0});
            continue;
          }
          const double peak = s < held ? peaks[static_cast<size_t>(s)] : 20 * sampleUnit(key, 1, 1);
          const double peakTime = minutes * (0.5 + 0.5 * sampleUnit(key, 2, 2)) + 10 + 5 * s;
          // The curves' own buffers do not move as the list grows.
          values.push_back(sampleHydrograph(times, peak, peakTime));
          table.series.push_back({name, values.back(), 0});
        }
        report.addTable(table);
      }
    }
    report.finishGroup(group, run.ensembles.add(group));
  }
  return run;
}

}  // namespace quorvet::testing
