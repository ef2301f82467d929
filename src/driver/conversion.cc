#include "driver/conversion.h"

#include "readers/durna_reader.h"
#include "readers/rafts_reader.h"
#include "readers/rorb_reader.h"
#include "readers/rows_reader.h"
#include "readers/urbs_reader.h"
#include "readers/wbnm_reader.h"
#include "readers/xp_reader.h"
#include "writers/csv_writer.h"
#include "writers/ts1_writer.h"
#include "writers/ts2_writer.h"

namespace quorvet {

void readEvent(Run& run, const EventInput& input, int event) {
  const Options& options = run.options;
  const PeakColumn peaks{options.multiEvent, options.multiEvent ? event : run.group,
                         static_cast<int>(run.fileNames.size())};
  const ReaderContext context{run.store,   run.locations, peaks,
                              run.console, run.inputName, options.output == OutputForm::Ts2};
  switch (options.input) {
    case InputKind::Wbnm:
      if (options.multiEvent && static_cast<size_t>(event) <= run.wbnmEvents.size())
        readWbnm(*input.lines, context, run.wbnmEvents[static_cast<size_t>(event - 1)]);
      else {
        WbnmEvent storm;
        storm.storm = event;
        readWbnm(*input.lines, context, storm);
      }
      break;
    case InputKind::Rafts: {
      const RaftsStorm* storm =
          options.multiEvent ? &run.raftsStorms[static_cast<size_t>(event - 1)] : nullptr;
      readRafts(*input.lines, context, storm, event);
      break;
    }
    case InputKind::Rorb:
      readRorb(*input.lines, context, options.rorbStep);
      break;
    case InputKind::Urbs:
      readUrbs(*input.lines, context, options.datedRows);
      break;
    case InputKind::Durna:
      readDurna(*input.lines, context);
      break;
    case InputKind::Rows:
      readRows(*input.lines, context);
      break;
    case InputKind::Xp:
      readXp(*input.bytes, context, options.swmm5Objects);
      break;
  }
}

AxisOptions axisOptions(const Options& options) {
  const InputKind kind = options.input;
  AxisOptions axis;
  axis.sharedTimeColumn = kind == InputKind::Xp || kind == InputKind::Urbs;
  axis.seriesSpanAxis = kind == InputKind::Rorb || kind == InputKind::Urbs;
  axis.hourTimesCountValues = kind == InputKind::Rows;
  axis.localFlows = kind == InputKind::Wbnm;
  axis.zeroAtStart = options.zeroStart;
  axis.zeroAtEnd = options.zeroEnd;
  return axis;
}

void writeTables(Run& run, const TimeAxis& axis, OutputFile& main, OutputFile* local) {
  const Options& options = run.options;
  switch (options.output) {
    case OutputForm::Ts1:
      writeTs1(run.store, axis,
               Ts1Header{run.inputName, options.invocation, options.zeroStart, options.zeroEnd},
               run.console, main, local);
      break;
    case OutputForm::Csv:
      if (run.csvColumnLimit < 1) run.csvColumnLimit = run.store.seriesCount();
      writeCsv(run.store, axis, run.csvColumnLimit, options.hours, run.console, main, local);
      break;
    case OutputForm::Ts2:
      writeTs2(run.store, run.console, main);
      break;
  }
}

void convertEvent(Run& run, const EventInput& input, int event, OutputFile& main,
                  OutputFile* local) {
  run.console.para("Converting...");
  run.store.startEvent();
  readEvent(run, input, event);
  const AxisOptions options = axisOptions(run.options);
  const TimeAxis axis = buildTimeAxis(run.store, options, run.console, run.inputName);
  placeSeries(run.store, axis, options);
  writeTables(run, axis, main, local);
}

}  // namespace quorvet
