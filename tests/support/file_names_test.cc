#include "support/file_names.h"

#include <gtest/gtest.h>

namespace quorvet {
namespace {

TEST(FileNames, Fileext) {
  EXPECT_EQ(".out", fileext("C:\\runs\\Model_Meta.OUT"));
  EXPECT_EQ(".", fileext("x."));
  EXPECT_EQ(".csv", fileext(".csv"));
  EXPECT_EQ(".gz", fileext("archive.tar.GZ"));
  EXPECT_EQ("", fileext("C:\\a.b\\model"));
  EXPECT_EQ("", fileext("model"));
}

TEST(FileNames, Filename) {
  EXPECT_EQ("model.a", filename("model.a.out"));
  EXPECT_EQ("", filename(".out"));
  EXPECT_EQ("model", filename("model"));
  EXPECT_EQ("model", filename("C:\\a.b\\model"));
  EXPECT_EQ(".hidden", filename("runs/.hidden"));
  EXPECT_EQ("", filename("C:\\runs\\"));
  EXPECT_EQ("c", filename("a/b\\c.txt"));
}

TEST(FileNames, Filenamepath) {
  EXPECT_EQ("C:\\runs\\model_Meta", filenamepath("C:\\runs\\model_Meta.out"));
  EXPECT_EQ("runs\\", filenamepath("runs\\.hidden"));
  EXPECT_EQ("C:\\a.b\\model", filenamepath("C:\\a.b\\model"));
  EXPECT_EQ(".out", filenamepath(".out"));
  EXPECT_EQ("a.b/c", filenamepath("a.b/c"));
  EXPECT_EQ("x.y", filenamepath("x.y.z"));
}

TEST(FileNames, Cleanpath) {
  EXPECT_EQ("C:\\data/x.csv", cleanpath("  C:\\\\data//x.csv  "));
  EXPECT_EQ("\\\\server\\share", cleanpath("\\\\server\\share"));
  EXPECT_EQ("\\\\server\\share\\\\dir", cleanpath("\\\\server\\share\\\\dir"));
  EXPECT_EQ("\\\\server/x", cleanpath("\\\\server//x"));
  EXPECT_EQ("data/run/x.out", cleanpath("data///run//x.out"));
}

}  // namespace
}  // namespace quorvet
