#include "fuzz_support.h"

#include <fcntl.h>

namespace quorvet::fuzzing {

OutputFile& nullOutput() {
  static OutputFile out("/dev/null", open("/dev/null", O_WRONLY));
  return out;
}

}  // namespace quorvet::fuzzing
