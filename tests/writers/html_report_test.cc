/*
 * Tests the HTML report page built from the sample run. The page must be well-formed XML and
 * escape names. It must hold one box plot per location with a peak and one chart per table within
 * the limits, and put the critical group's charts first. It must stay small for a large run and
 * open in a headless browser. xmlFault is a hand-written checker for UTF-8 and XML
 * well-formedness. Where python3 or chromium is installed, its XML parser or a rendering script
 * checks the page again; where it is not, that check is skipped.
 */
#include "writers/html_report.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "test_support.h"
#include "writers/report_sample.h"

namespace quorvet {
namespace {

using testing::feedSampleRun;
using testing::SampleShape;
using testing::TempDir;

// The page of `report` fed the sample run of `shape`.
std::string samplePage(HtmlReport& report, const SampleShape& shape) {
  // The report is fed first, group by group. Only then is it asked for its page, together with the
  // locations and ensembles the feed returned.
  const testing::SampleRun run = feedSampleRun(report, shape);
  std::string page;
  report.appendHtml(page, run.locations, run.ensembles);
  return page;
}

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  // Searching again from at + 1 counts overlapping matches, so "aa" occurs twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The first fault that keeps `text` from being well-formed XML, or "": tags
// nest and close, attributes are quoted, & starts a known reference, all is
// UTF-8, one root.
std::string xmlFault(const std::string& text) {
  // In the first pass, each lead byte must be followed by as many continuation bytes (10xxxxxx) as
  // it announces, and no control byte other than tab, LF or CR may occur. 0xC3 0xA9 passes with
  // length 2. A lone 0xE9 announces 3 bytes, but the '<' after it is not a continuation byte, so
  // it fails.
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80             ? 1
                          : (c & 0xE0) == 0xC0 ? 2
                          : (c & 0xF0) == 0xE0 ? 3
                          : (c & 0xF8) == 0xF0 ? 4
                                               : 0;
    if (length == 0 || i + length > text.size()) return "not UTF-8 at " + std::to_string(i);
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
        return "not UTF-8 at " + std::to_string(i);
    if (c < 0x20 && c != '\n' && c != '\t' && c != '\r') return "control character";
    i += length;
  }
  // Returns the length of the reference whose '&' is at `at`, or 0 when it is neither one of the
  // five predefined names nor a decimal or hex character reference with at least one digit and a
  // closing ';'. "&#xE9;" gives 6, and "&nbsp;" gives 0.
  const auto reference = [&](size_t at) -> size_t {
    for (const char* name : {"amp;", "lt;", "gt;", "quot;", "apos;"})
      if (text.compare(at + 1, std::strlen(name), name) == 0) return 1 + std::strlen(name);
    size_t j = at + 1;
    if (j >= text.size() || text[j++] != '#') return 0;
    const bool hex = j < text.size() && text[j] == 'x';
    j += hex;
    const size_t digits = j;
    while (j < text.size() && (hex ? std::isxdigit(text[j]) : std::isdigit(text[j]))) ++j;
    return j > digits && j < text.size() && text[j] == ';' ? j + 1 - at : 0;
  };
  const auto isName = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':' || c == '_' ||
           c == '.';
  };
  // In the second pass, open is the stack of elements not yet closed. root turns true at the first
  // start tag, so a start tag met with an empty stack after that is a second root.
  std::vector<std::string> open;
  bool root = false;
  for (size_t i = 0; i < text.size();) {
    const std::string where = " at " + std::to_string(i);
    if (text[i] == '&') {
      const size_t n = reference(i);
      if (n == 0) return "bad reference" + where;
      i += n;
    } else if (text[i] != '<') {
      // Only whitespace may stand outside the root element.
      if (open.empty() && !std::isspace(static_cast<unsigned char>(text[i])))
        return "text outside the root" + where;
      ++i;
    } else if (text.compare(i, 4, "<!--") == 0) {
      const size_t end = text.find("-->", i);
      if (end == std::string::npos) return "open comment" + where;
      i = end + 3;
    } else if (text.compare(i, 9, "<!DOCTYPE") == 0) {
      if (root) return "DOCTYPE after the root";
      i = text.find('>', i) + 1;
    } else if (text.compare(i, 2, "</") == 0) {
      size_t j = i + 2;
      while (j < text.size() && isName(text[j])) ++j;
      const std::string name = text.substr(i + 2, j - i - 2);
      if (j >= text.size() || text[j] != '>') return "bad end tag" + where;
      // An end tag must match the innermost open element, so "<a><b></a></b>" fails here.
      if (open.empty() || open.back() != name) return "</" + name + "> closes nothing" + where;
      open.pop_back();
      i = j + 1;
    } else {
      size_t j = i + 1;
      while (j < text.size() && isName(text[j])) ++j;
      const std::string name = text.substr(i + 1, j - i - 1);
      if (name.empty()) return "bad start tag" + where;
      if (open.empty() && root) return "a second root" + where;
      root = true;
      std::vector<std::string> attributes;
      for (;;) {
        while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        if (j >= text.size()) return "open tag" + where;
        // A self-closing tag pushes nothing. Only a plain '>' leaves the element open on the
        // stack.
        if (text.compare(j, 2, "/>") == 0) {
          j += 2;
          break;
        }
        if (text[j] == '>') {
          open.push_back(name);
          ++j;
          break;
        }
        const size_t a = j;
        while (j < text.size() && isName(text[j])) ++j;
        const std::string attribute = text.substr(a, j - a);
        // Values must be quoted, so "<a x=1>" fails here. A value runs to the next copy of the
        // quote character that opened it.
        if (attribute.empty() || text[j] != '=' || (text[j + 1] != '"' && text[j + 1] != '\''))
          return "bad attribute in <" + name + ">" + where;
        for (const std::string& other : attributes)
          if (other == attribute) return "attribute twice" + where;
        attributes.push_back(attribute);
        const size_t end = text.find(text[j + 1], j + 2);
        if (end == std::string::npos) return "open attribute" + where;
        // Inside a value, '<' is refused, and each '&' must start a reference, as in text.
        for (size_t v = j + 2; v < end; ++v) {
          if (text[v] == '<') return "< in an attribute" + where;
          if (text[v] == '&' && reference(v) == 0) return "bad reference in an attribute" + where;
        }
        j = end + 1;
      }
      i = j;
    }
  }
  // At the end every element must be closed and a root must have been seen, so empty input gives
  // "no root".
  if (!open.empty()) return "<" + open.back() + "> not closed";
  return root ? "" : "no root";
}

// "" when python3 is missing or its XML parser takes the file; else its complaint.
std::string pythonXmlFault(const std::string& path) {
  // Returns "" when python3 is not on the PATH, so the check passes without it. The path goes
  // inside single quotes in a shell command, and stderr is merged so that a parse error's message
  // comes back.
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) return "";
  const std::string command =
      "python3 -c 'import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])' '" + path +
      "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string said;
  char buf[256];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) said.append(buf, n);
  // A non-zero exit with no output is reported as "failed".
  return pclose(pipe) == 0 ? "" : said.empty() ? "failed" : said;
}

TEST(HtmlReport, TheXmlCheckFindsFaults) {
  // The good sample has a DOCTYPE, an escaped '&' in an attribute, a self-closing element, and
  // decimal and hex references. Each bad sample breaks one rule: crossed tags, an unquoted value,
  // an undefined entity, two roots, an unclosed tag, '<' in a value, a non-UTF-8 byte, or a
  // repeated attribute.
  EXPECT_EQ("", xmlFault("<!DOCTYPE html>\n<a x=\"1 &amp; 2\"><b/>t &#233;&#xE9;</a>\n"));
  for (const char* bad : {"<a><b></a></b>", "<a x=1></a>", "<a>&nbsp;</a>", "<a></a><b></b>", "<a>",
                          "<a x=\"<\"></a>", "<a>\xE9</a>", "<a x='1' x='2'/>"})
    EXPECT_NE("", xmlFault(bad)) << bad;
}

TEST(HtmlReport, PageIsWellFormedWithABoxPlotPerLocationAndAChartPerTable) {
  // The title holds '&' and '<', and the sample's locations hold '<', '&' and '"', so the page's
  // escaping is tested in both places.
  HtmlReport report("Ensembles of Q100 & <test>");
  const std::string page = samplePage(report, SampleShape{});

  EXPECT_EQ("", xmlFault(page));
  TempDir dir;
  dir.write("report.html", page);
  EXPECT_EQ("", pythonXmlFault(dir.path() + "/report.html"));

  // Six locations with a peak (the seventh has none), thirty tables.
  EXPECT_EQ(6u + 30u, occurrences(page, "<svg "));
  // There are 30 tables: 3 groups of 10 files with one table each. There are 3 <h3> headings, one
  // per group.
  EXPECT_EQ(6u, occurrences(page, "<div id=\"location-"));
  EXPECT_EQ(3u, occurrences(page, "<h3>"));
  EXPECT_NE(std::string::npos, page.find("Ensembles of Q100 &amp; &lt;test&gt;"));
  EXPECT_NE(std::string::npos, page.find("Pond &lt;north&gt; &amp; &quot;east&quot;"));
  // The sample gives this name the single byte 0xE9, and the page carries it as the UTF-8 é.
  EXPECT_NE(std::string::npos, page.find("Culvert caf\xC3\xA9"));
  EXPECT_NE(std::string::npos, page.find("1 location has no numeric peak in any group."));
  // Nothing is fetched and nothing runs: the only addresses are namespaces.
  EXPECT_EQ(std::string::npos, page.find("<script"));
  EXPECT_EQ(std::string::npos, page.find("url("));
  EXPECT_EQ(std::string::npos, page.find(" src="));
  EXPECT_EQ(occurrences(page, "xmlns="), occurrences(page, "http"));
}

TEST(HtmlReport, CriticalRepresentativesAreChartedFirst) {
  ReportLimits limits;
  // With charts limited to 2, only the two representatives of the critical group are charted. Next
  // to the 6 box plots that gives 8 SVGs, and the rest of the group is noted as left out.
  limits.charts = 2;
  HtmlReport report("Q100", limits);
  const std::string page = samplePage(report, SampleShape{});
  EXPECT_EQ(2u, occurrences(page, ": the critical group's representative at "));
  EXPECT_EQ(6u + 2u, occurrences(page, "<svg "));
  EXPECT_NE(std::string::npos, page.find("more tables of this group left out"));
}

// The sample's mid-length storms are critical: their group's charts come
// first, marked. Its tables state no unit, so no axis shows one.
TEST(HtmlReport, TheCriticalGroupsChartsComeFirstAndNoUnitIsGuessed) {
  HtmlReport report("Q100");
  const std::string page = samplePage(report, SampleShape{});
  // Searches start at the hydrographs heading, so headings above it do not match. The first <h3>
  // after it must carry the ● of the critical group.
  const size_t charts = page.find("<h2 id=\"hydrographs\">");
  ASSERT_NE(std::string::npos, charts);
  EXPECT_EQ(page.find("<h3>\u25cf", charts), page.find("<h3>", charts));
  EXPECT_NE(std::string::npos, page.find("Q100_60min_TP*.out</h3>", charts));
  // The groups are fed as 30, 60 and 120 minutes. The sample's duration factor is largest for g =
  // 1, the 60-minute group, so that group's charts come before those of the 30-minute group.
  EXPECT_LT(page.find("Q100_60min_TP*.out</h3>", charts), page.find("Q100_30min_TP*.out</h3>"));
  EXPECT_EQ(std::string::npos, page.find("Q ("));
}

TEST(HtmlReport, ManyFilesAndSeriesKeepThePageSmall) {
  // 300 files in 30 groups, 500 locations, 30,000 series of 1,000 rows.
  const SampleShape shape{30, 10, 500, 2, 50, 1000};
  HtmlReport report("Large run");
  const std::string page = samplePage(report, shape);
  std::cout << "[ report ] " << page.size() << " bytes for 300 files, 600 tables, 30000 series\n";
  const ReportLimits limits;
  EXPECT_LT(page.size(), 4u << 20);
  // The expected count comes from the default limits, not from fixed numbers. Of the 499 locations
  // held, the page says 419 get no box plot, which leaves 80 drawn.
  EXPECT_EQ(limits.plottedBoxes / 30 + limits.charts, occurrences(page, "<svg "));
  EXPECT_NE(std::string::npos, page.find("12 of 50 series shown: those with the largest peaks."));
  EXPECT_NE(std::string::npos, page.find("419 locations with smaller peaks have no box plot here"));
  EXPECT_EQ("", xmlFault(page));
}

TEST(HtmlReport, OpensInAHeadlessBrowser) {
  // The script is given the page, the expected number of SVGs and a path for a screenshot. Its
  // output goes to a log, which is shown when the run fails.
  const std::string script = std::string(QUORVET_SCENARIOS) + "/../report_browser_check.sh";
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium is not installed";
  HtmlReport report("Q100 ensembles");
  const std::string page = samplePage(report, SampleShape{});
  TempDir dir;
  dir.write("quorvet_report.html", page);
  const std::string command = "bash '" + script + "' '" + dir.path() + "/quorvet_report.html' " +
                              std::to_string(occurrences(page, "<svg ")) + " '" + dir.path() +
                              "/shot.png' > '" + dir.path() + "/log' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_EQ(0, status) << dir.read("log");
  // The screenshot must start with the first four bytes of the PNG signature.
  EXPECT_EQ("\x89PNG", dir.read("shot.png").substr(0, 4));
}

}  // namespace
}  // namespace quorvet
