#include "support/byte_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/platform.h"
#include "test_support.h"

namespace quorvet {
namespace {

TEST(FileBytes, ReadsCtrlZAndCarriageReturnsAsData) {
  // Opened in text mode on Windows, the file ended at the Ctrl-Z byte and
  // lost its CRs.
  testing::TempFolder dir;
  const std::string bytes = std::string("G\r\n1 2\x1a 3\r\n") + '\0' + "4 5\n";
  dir.write("in.txt", bytes);
  FileBytes file(dir.path() + "/in.txt");
  ASSERT_TRUE(file.isOpen());
  EXPECT_EQ(bytes.size(), file.size());
  std::string got(bytes.size(), '-');
  EXPECT_EQ(bytes.size(), file.readAt(0, got.data(), got.size()));
  EXPECT_EQ(bytes, got);
  EXPECT_FALSE(file.failed());
}

TEST(FileBytes, SizesBeyondFourGibibytes) {
  // A 32-bit size (st_size under MinGW) made such a file negative. The file
  // is sparse: it takes no room on the disk.
  testing::TempFolder dir;
  const uint64_t size = (uint64_t{5} << 30) + 3;
  dir.write("big.out", "");
  std::error_code ec;
  std::filesystem::resize_file(testing::utf8Path(dir.path() + "/big.out"), size, ec);
  if (ec) GTEST_SKIP() << "this file system cannot hold a sparse 5 GiB file: " << ec.message();
  EXPECT_EQ(size, platform::pathInfo(dir.path() + "/big.out").size);
  FileBytes file(dir.path() + "/big.out");
  ASSERT_TRUE(file.isOpen());
  EXPECT_EQ(size, file.size());
  char tail[8];
  EXPECT_EQ(2u, file.readAt(size - 2, tail, sizeof tail));
  EXPECT_EQ(0, tail[1]);
  EXPECT_FALSE(file.failed());
}

TEST(FileBytes, RefusesWhatIsNotAFile) {
  testing::TempFolder dir;
  EXPECT_FALSE(FileBytes(dir.path()).isOpen());
  EXPECT_FALSE(FileBytes(dir.path() + "/absent").isOpen());
}

}  // namespace
}  // namespace quorvet
