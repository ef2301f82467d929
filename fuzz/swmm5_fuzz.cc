// SWMM 5 output files from memory. The format layer first: a file it
// accepts must be SWMM 5 at both ends and give the flows of every kind in
// full, as the reader relies on both. Then the file as a run reads it under
// -xp, with the objects and the output form taken from the input's size.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "fuzz_targets.h"
#include "readers/swmm5_format.h"
#include "support/byte_source.h"

namespace quorvet::fuzzing {

namespace {

// Flows read by the format check at most: a few megabytes of columns.
constexpr uint64_t kMaxCheckedValues = uint64_t{1} << 20;

void checkFormat(ByteSource& bytes) {
  Swmm5Layout layout;
  std::string reason;
  const Swmm5Status status = readSwmm5Layout(bytes, layout, reason);
  if ((status == Swmm5Status::Ok) != reason.empty()) std::abort();
  if (status != Swmm5Status::Ok) return;
  if (!looksLikeSwmm5(bytes) || layout.periodCount < 1 || layout.reportStepSeconds < 1)
    std::abort();
  const auto periods = static_cast<uint64_t>(layout.periodCount);
  for (Swmm5Kind kind : {Swmm5Kind::Subcatchment, Swmm5Kind::Node, Swmm5Kind::Link}) {
    const size_t objects = layout.objects(kind).names.size();
    if (objects * periods > kMaxCheckedValues) continue;
    std::vector<std::vector<float>> columns(objects, std::vector<float>(periods));
    std::vector<float*> to;
    for (std::vector<float>& column : columns) to.push_back(column.data());
    if (readSwmm5Flows(bytes, layout, kind, to, 0, layout.periodCount) != Swmm5Status::Ok)
      std::abort();
  }
}

}  // namespace

void swmm5Reader(const uint8_t* data, size_t size) {
  MemoryBytes bytes({reinterpret_cast<const char*>(data), size});
  checkFormat(bytes);
  FuzzRun f;
  Run& run = f.run;
  run.options.input = InputKind::Xp;
  chooseOutput(run, size);
  static constexpr Swmm5Kind kKinds[] = {Swmm5Kind::Node, Swmm5Kind::Subcatchment, Swmm5Kind::Link};
  run.options.swmm5Objects = kKinds[size / 96 % 3];
  endsOrReturns([&] { convertEvent(run, EventInput{nullptr, &bytes}, 1); });
}

}  // namespace quorvet::fuzzing
