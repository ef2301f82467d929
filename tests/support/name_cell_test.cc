#include "support/name_cell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvet {
namespace {

std::string cell(std::string_view name, CellQuoting quoting) {
  std::string out;
  appendNameCell(out, name, quoting);
  return out;
}

// Each name as each table writes it: quoted as CSV quotes where the table
// takes quotes, else replaced; line ends and control characters replaced
// everywhere.
TEST(NameCell, EachTableGetsOneCellPerName) {
  struct Case {
    std::string name, always, whenNeeded, never;
  };
  const std::vector<Case> cases = {
      {"OUTLET", "\"OUTLET\"", "OUTLET", "OUTLET"},
      {"SUB,A", "\"SUB,A\"", "\"SUB,A\"", "SUB_A"},
      {"a\"b", "\"a\"\"b\"", "\"a\"\"b\"", "a_b"},
      {"a\r\nb", "\"a__b\"", "a__b", "a__b"},
      {"x,\ty\"", "\"x,_y\"\"\"", "\"x,_y\"\"\"", "x__y_"},
      {"Z\xc3\xbcrich", "\"Z\xc3\xbcrich\"", "Z\xc3\xbcrich", "Z\xc3\xbcrich"},
      {"", "\"\"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.always, cell(c.name, CellQuoting::Always)) << c.name;
    EXPECT_EQ(c.whenNeeded, cell(c.name, CellQuoting::WhenNeeded)) << c.name;
    EXPECT_EQ(c.never, cell(c.name, CellQuoting::Never)) << c.name;
  }
}

// A warning only for what is replaced, naming the location on one console
// line and saying how it is written.
TEST(NameCell, WarningNamesWhatWasReplaced) {
  EXPECT_EQ("", nameCellWarning("SUB,A", CellQuoting::WhenNeeded, ".csv"));
  EXPECT_EQ("", nameCellWarning("a\"b", CellQuoting::Always, ".ts2"));
  EXPECT_EQ(
      "WARNING - Location \"SUB,A\": its name holds a comma, which a .ts1 header cell cannot "
      "hold; it is written as SUB_A.",
      nameCellWarning("SUB,A", CellQuoting::Never, ".ts1"));
  EXPECT_EQ(
      "WARNING - Location \"a,\"b\\n\\x1b\": its name holds a comma, a double quote, a line end "
      "and a control character, which a .ts1 header cell cannot hold; it is written as a__b__.",
      nameCellWarning("a,\"b\n\x1b", CellQuoting::Never, ".ts1"));
  EXPECT_EQ(
      "WARNING - Location \"J,\\r3\": its name holds a line end, which a .csv header cell "
      "cannot hold; it is written as \"J,_3\".",
      nameCellWarning("J,\r3", CellQuoting::WhenNeeded, ".csv"));
}

}  // namespace
}  // namespace quorvet
