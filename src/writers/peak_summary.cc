#include "writers/peak_summary.h"

#include "driver/run.h"
#include "support/file_names.h"
#include "support/number_format.h"
#include "support/text.h"

namespace quorvet {

namespace {

void quoted(std::string& b, std::string_view text) {
  b.push_back('"');
  b += rtrim(text);
  b.push_back('"');
}

// Summaries are written in the current folder, like every output.
std::string withoutFolder(std::string_view path) {
  const size_t s = path.find_last_of("/\\");
  return std::string(s == std::string_view::npos ? path : path.substr(s + 1));
}

}  // namespace

void writeGroupSummary(Run& run, int g, const std::string& pattern, const std::string& firstFile) {
  const size_t star = pattern.find('*');
  const bool wildcard = star != std::string::npos;
  std::string name;
  if (wildcard) {
    const std::string bare = withoutFolder(pattern);
    const size_t p = bare.find('*');
    name = std::string(rtrim(bare.substr(0, p))) + "_peak_Q_" +
           std::string(rtrim(bare.substr(p + 1))) + ".csv";
  } else {
    name = filenamepath(firstFile) + "_peak_Q.csv";
  }

  int unit = run.units.openOutput(name);
  OutputFile& out = run.units.output(unit);
  out.line(wildcard ? "\"ID\",\"Q Peak\",\"File\"" : "\"ID\",\"Q Peak\"");
  const LocationTable& table = run.locations;
  for (int k = 1; k <= table.NMID(); ++k) {
    std::string& b = out.buffer();
    quoted(b, table.MID(k));
    b.push_back(',');
    appendFixed(b, table.MQ(k, g), 16, 3);
    if (wildcard) {
      b.push_back(',');
      const int f = table.MI(k, g);
      quoted(b, f >= 1 && f <= run.NF ? run.FNAME[static_cast<size_t>(f - 1)] : "");
    }
    b.push_back('\n');
    out.flushIfFull();
  }
  run.units.closer(unit);
}

void writeEventSummary(Run& run, const std::string& matchedName) {
  const std::string name = filenamepath(matchedName) + "_peak_Q" + fileext(matchedName) + ".csv";
  int unit = run.units.openOutput(name);
  OutputFile& out = run.units.output(unit);
  const bool hours = run.opt.hours && run.opt.output == OutputForm::Csv;
  std::string& head = out.buffer();
  head += hours ? "Time (hr)   " : "Time (min)  ";
  for (const std::string& e : run.EVENT_LIST) {
    head.push_back(',');
    head += rtrim(e);
  }
  head.push_back('\n');
  const LocationTable& table = run.locations;
  for (int k = 1; k <= table.NMID(); ++k) {
    std::string& b = out.buffer();
    quoted(b, table.MID(k));
    for (int e = 1; e <= table.NEV(); ++e) {
      b.push_back(',');
      appendFixed(b, table.MQM(k, e), 16, 3);
    }
    b.push_back('\n');
    out.flushIfFull();
  }
  run.units.closer(unit);
}

}  // namespace quorvet
