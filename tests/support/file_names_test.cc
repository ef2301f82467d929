/*
 * Checks the file-name helpers against fixed cases: either slash or backslash separates folders,
 * an extension starts at the last dot after the last separator and comes back lowercased, and
 * cleanPath collapses doubled separators.
 */
#include "support/file_names.h"

#include <gtest/gtest.h>

namespace quorvet {
namespace {

// A dot inside a folder name, as in C:\a.b\model, gives no extension; only the final GZ of
// archive.tar.GZ counts.
TEST(FileNames, Fileext) {
  EXPECT_EQ(".out", fileExtension("C:\\runs\\Model_Meta.OUT"));
  EXPECT_EQ(".", fileExtension("x."));
  EXPECT_EQ(".csv", fileExtension(".csv"));
  EXPECT_EQ(".gz", fileExtension("archive.tar.GZ"));
  EXPECT_EQ("", fileExtension("C:\\a.b\\model"));
  EXPECT_EQ("", fileExtension("model"));
}

TEST(FileNames, Filename) {
  EXPECT_EQ("model.a", baseName("model.a.out"));
  EXPECT_EQ("", baseName(".out"));
  EXPECT_EQ("model", baseName("model"));
  EXPECT_EQ("model", baseName("C:\\a.b\\model"));
  EXPECT_EQ(".hidden", baseName("runs/.hidden"));
  EXPECT_EQ("", baseName("C:\\runs\\"));
  EXPECT_EQ("c", baseName("a/b\\c.txt"));
}

TEST(FileNames, Filenamepath) {
  EXPECT_EQ("C:\\runs\\model_Meta", withoutExtension("C:\\runs\\model_Meta.out"));
  EXPECT_EQ("runs\\", withoutExtension("runs\\.hidden"));
  EXPECT_EQ("C:\\a.b\\model", withoutExtension("C:\\a.b\\model"));
  EXPECT_EQ(".out", withoutExtension(".out"));
  EXPECT_EQ("a.b/c", withoutExtension("a.b/c"));
  EXPECT_EQ("x.y", withoutExtension("x.y.z"));
}

// A name starting with two backslashes keeps them and any doubled backslash after, while doubled
// forward slashes still collapse to one.
TEST(FileNames, Cleanpath) {
  EXPECT_EQ("C:\\data/x.csv", cleanPath("C:\\\\data//x.csv"));
  EXPECT_EQ(" a.q ", cleanPath(" a.q "));  // blanks are part of a name
  EXPECT_EQ("\\\\server\\share", cleanPath("\\\\server\\share"));
  EXPECT_EQ("\\\\server\\share\\\\dir", cleanPath("\\\\server\\share\\\\dir"));
  EXPECT_EQ("\\\\server/x", cleanPath("\\\\server//x"));
  EXPECT_EQ("data/run/x.out", cleanPath("data///run//x.out"));
}

}  // namespace
}  // namespace quorvet
