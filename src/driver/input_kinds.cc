/*
 * Holds the table of input kinds, one row per kind, linking each switch name and help line to its
 * input form, axis options, output naming, file looks and reading function. readEvent reaches a
 * reader through a row's read function, and inputKindOfSwitch matches switch arguments against the
 * rows in table order. looksSeen runs each row's FileLook tests on a file's first bytes.
 * wrongSwitchHint and otherKindHint turn those matches into a sentence that names the switch in
 * force and the kinds the file resembles.
 */
#include "driver/input_kinds.h"

#include <algorithm>
#include <vector>

#include "readers/durna_reader.h"
#include "readers/rafts_reader.h"
#include "readers/rorb_reader.h"
#include "readers/rows_reader.h"
#include "readers/swmm5_reader.h"
#include "readers/urbs_reader.h"
#include "readers/wbnm_reader.h"
#include "readers/xp_reader.h"
#include "support/text.h"

namespace quorvet {

namespace {

// -------------------------------------------------------- the reading calls

void readWbnmEvent(const Run& run, const ReaderContext& context, const EventInput& input,
                   int event) {
  // With multiEvent set, event n uses the n-th parsed WBNM event when one exists. Otherwise, for
  // example event 3 with 2 parsed, a fresh WbnmEvent takes the event number as its storm.
  if (run.options.multiEvent && static_cast<size_t>(event) <= run.wbnmEvents.size()) {
    readWbnm(*input.lines, context, run.wbnmEvents[static_cast<size_t>(event - 1)]);
    return;
  }
  WbnmEvent storm;
  storm.storm = event;
  readWbnm(*input.lines, context, storm);
}

void readRaftsEvent(const Run& run, const ReaderContext& context, const EventInput& input,
                    int event) {
  const RaftsStorm* storm =
      run.options.multiEvent ? &run.raftsStorms[static_cast<size_t>(event - 1)] : nullptr;
  readRafts(*input.lines, context, storm, event);
}

void readRorbEvent(const Run& run, const ReaderContext& context, const EventInput& input, int) {
  // These readers take no event number; each call reads the whole input under its switch options.
  readRorb(*input.lines, context, run.options.rorbStep);
}

void readUrbsEvent(const Run& run, const ReaderContext& context, const EventInput& input, int) {
  readUrbs(*input.lines, context, run.options.datedRows);
}

void readXpEvent(const Run& run, const ReaderContext& context, const EventInput& input, int) {
  // Reads the raw bytes rather than lines, matching this row's Bytes form.
  readXp(*input.bytes, context, run.options.swmm5Objects);
}

void readDurnaEvent(const Run&, const ReaderContext& context, const EventInput& input, int) {
  readDurna(*input.lines, context);
}

void readRowsEvent(const Run&, const ReaderContext& context, const EventInput& input, int) {
  readRows(*input.lines, context);
}

// ------------------------------------------------------------ the table

constexpr FileLook kWbnmLooks[] = {
    {.test = beginsLikeWbnm, .model = "WBNM", .phrase = "a WBNM metafile"},
};

// The summary look is marked unreadable, so phraseOf adds no switch to it, and its empty model
// keeps it out of the model list in wrongSwitchHint.
constexpr FileLook kRorbLooks[] = {
    {.test = beginsLikeRorbOutput, .model = "RORB", .phrase = "RORB output"},
    {.test = beginsLikeRorbBatchSummary,
     .model = "",
     .phrase = "a RORB batch run summary, which holds peaks but no hydrographs",
     .readable = false},
};

// The dated look is tested before the plain one, and find_if keeps the first test that passes. Its
// datedRows flag lets otherKindHint tell a dated file apart from an undated one.
constexpr FileLook kUrbsLooks[] = {
    {.test = beginsLikeDatedUrbs,
     .model = "URBS",
     .phrase = "URBS output with dated rows",
     .switchNote = " -date",
     .datedRows = true},
    {.test = beginsLikeUrbs, .model = "", .phrase = "URBS output"},
};

// Both looks belong to the same switch; the second one's note tells how to choose other objects.
constexpr FileLook kXpLooks[] = {
    {.test = beginsLikeXpInterfaceFile, .model = "XP", .phrase = "an XP interface file"},
    {.test = beginsLikeSwmm5Output,
     .model = "SWMM 5",
     .phrase = "EPA SWMM 5 binary output",
     .switchNote = " for the nodes' inflows, with -subcatchments or -links for theirs"},
};

// In the order in which hints name the kinds.
constexpr InputKindRow kInputKinds[] = {
    {.kind = InputKind::Wbnm,
     .switchName = "wbnm",
     .shownSwitch = "-wbnm",
     .help = "WBNM _Meta.out file (DEFAULT INPUT FORMAT).",
     .form = InputForm::LinesInWindows,
     .looks = kWbnmLooks,
     .read = readWbnmEvent,
     .axis = {.localFlows = true},
     .outputNames = totalAndLocalOutputNames,
     .switchChoosesTs1 = true},
    {.kind = InputKind::Rafts,
     .switchName = "rafts",
     .shownSwitch = "-rafts",
     .help = "XP-RAFTS .loc or .tot files.",
     .form = InputForm::Lines,
     .looks = {},
     .read = readRaftsEvent,
     .axis = {},
     .outputNames = eventOutputNames},
    {.kind = InputKind::Rorb,
     .switchName = "rorb",
     .shownSwitch = "-rorb",
     .help = "RORB .out files (step from -dt, or whole-minute printed times).",
     .form = InputForm::Lines,
     .looks = kRorbLooks,
     .read = readRorbEvent,
     .axis = {.seriesSpanAxis = true},
     .outputNames = plainOutputNames},
    {.kind = InputKind::Urbs,
     .switchName = "urbs",
     .shownSwitch = "-urbs",
     .help = "URBS .q files.",
     .form = InputForm::Lines,
     .looks = kUrbsLooks,
     .read = readUrbsEvent,
     .axis = {.sharedTimeColumn = true, .seriesSpanAxis = true},
     .outputNames = plainOutputNames},
    {.kind = InputKind::Xp,
     .switchName = "xp",
     .shownSwitch = "-xp",
     .help = "XP .int or .ext results files.\n"
             "EPA SWMM 5 .out files too: the total inflow of each node.",
     .form = InputForm::Bytes,
     .looks = kXpLooks,
     .read = readXpEvent,
     .axis = {.sharedTimeColumn = true},
     .outputNames = plainOutputNames,
     .namesObjects = true},
    {.kind = InputKind::Durna,
     .switchName = "durna",
     .shownSwitch = "-durna",
     .help = "DURNA fixed field formatted files.",
     .form = InputForm::Lines,
     .looks = {},
     .read = readDurnaEvent,
     .axis = {},
     .outputNames = plainOutputNames},
    {.kind = InputKind::Rows,
     .switchName = "row",
     .shownSwitch = "-rows",
     .help = "Data blocks in one or more rows (no time data exists).",
     .form = InputForm::Lines,
     .looks = {},
     .read = readRowsEvent,
     .axis = {.hourTimesCountValues = true},
     .outputNames = plainOutputNames,
     .peakSummary = false},
};

// ------------------------------------------------------------ the hint

// Text files of these models hold no NUL or other control bytes near the
// start; binary ones do, in their integer fields.
InputForm formOf(std::string_view bytes) {
  for (const char c : bytes.substr(0, 512)) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Any control byte other than tab through carriage return in the first 512 bytes marks the
    // input as binary.
    if (u < 0x09 || (u > 0x0D && u < 0x20)) return InputForm::Bytes;
  }
  return InputForm::Lines;
}

// "a", "a or b", "a, b or c".
std::string listed(const std::vector<std::string>& items, std::string_view comma) {
  std::string text;
  // For {a, b, c} with ", " this gives "a, b or c"; one item gets no separator, and no items give
  // an empty string.
  for (size_t k = 0; k < items.size(); ++k) {
    if (k > 0) text += k + 1 == items.size() ? " or " : comma;
    text += items[k];
  }
  return text;
}

}  // namespace

std::span<const InputKindRow> inputKinds() { return kInputKinds; }

const InputKindRow& inputKind(InputKind kind) {
  // Dereferences the found row directly, so `kind` must have a row in kInputKinds.
  return *std::ranges::find(kInputKinds, kind, &InputKindRow::kind);
}

const InputKindRow* inputKindOfSwitch(std::string_view rest) {
  for (const InputKindRow& row : kInputKinds) {
    const size_t length = row.switchName.size();
    // Compares the first switchName.size() characters of `rest`, or all of it when shorter, with
    // rows tried in table order; so "rows" matches "row" and "wbnmx" matches "wbnm".
    if (sameName(rest.substr(0, std::min(length, rest.size())), row.switchName)) return &row;
  }
  return nullptr;
}

namespace {

struct LookSeen {
  const InputKindRow* kind;
  const FileLook* look;
};

// What the first bytes look like: at most one look of each kind.
std::vector<LookSeen> looksSeen(std::string_view firstBytes) {
  firstBytes = firstBytes.substr(0, kFirstBytesLookedAt);
  const InputForm form = formOf(firstBytes);
  std::vector<LookSeen> seen;
  for (const InputKindRow& row : kInputKinds) {
    // A row is tried only when its form agrees with the data: Bytes rows for binary data, and the
    // Lines and LinesInWindows rows for text.
    if ((row.form == InputForm::Bytes) != (form == InputForm::Bytes)) continue;
    const auto look =
        std::ranges::find_if(row.looks, [&](const FileLook& l) { return l.test(firstBytes); });
    if (look != row.looks.end()) seen.push_back({&row, &*look});
  }
  return seen;
}

// "URBS output (-urbs)".
std::string phraseOf(const LookSeen& seen) {
  std::string phrase(seen.look->phrase);
  // Only readable looks name a switch, along with its note, such as "(-urbs -date)".
  if (seen.look->readable)
    phrase += " (" + std::string(seen.kind->shownSwitch) + std::string(seen.look->switchNote) + ")";
  return phrase;
}

std::string inForceText(InputKind inForce) {
  return "   Input switch in force: " + std::string(inputKind(inForce).shownSwitch);
}

}  // namespace

std::string wrongSwitchHint(InputKind inForce, std::string_view firstBytes) {
  std::vector<std::string> seen;
  for (const LookSeen& look : looksSeen(firstBytes)) seen.push_back(phraseOf(look));
  // When nothing matched, the hint lists the models of every look with a non-empty model: five in
  // table order, the last one joined by " or ".
  if (seen.empty()) {
    std::vector<std::string> models;
    for (const InputKindRow& row : kInputKinds)
      for (const FileLook& look : row.looks)
        if (!look.model.empty()) models.emplace_back(look.model);
    return inForceText(inForce) + "; the file begins like none of " + listed(models, ", ") +
           " output.";
  }
  // Every matched look is listed, the unreadable ones included, and they are all joined by " or ".
  return inForceText(inForce) + "; the file looks like " + listed(seen, " or ") + ".";
}

std::string otherKindHint(const Options& inForce, std::string_view firstBytes) {
  std::vector<std::string> seen;
  for (const LookSeen& look : looksSeen(firstBytes)) {
    // A look counts as already read only when both its kind and its datedRows agree with the
    // options; -urbs without -date on a dated file still gets the dated phrase as a hint.
    const bool read = look.kind->kind == inForce.input && look.look->datedRows == inForce.datedRows;
    if (look.look->readable && !read) seen.push_back(phraseOf(look));
  }
  // An empty string means there is no other kind worth suggesting.
  if (seen.empty()) return {};
  return inForceText(inForce.input) + "; the file looks like " + listed(seen, " or ") + ".";
}

}  // namespace quorvet
