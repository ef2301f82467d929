// The libFuzzer entry of one target, chosen when it is built.
#include <cstdlib>

#include "fuzz_targets.h"

namespace {

quorvet::fuzzing::TargetBody find(std::string_view name) {
  for (const auto& t : quorvet::fuzzing::kTargets)
    if (t.name == name) return t.body;
  std::abort();
}

const quorvet::fuzzing::TargetBody body = find(QUORVET_FUZZ_TARGET);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  body(data, size);
  return 0;
}
