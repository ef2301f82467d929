/*
 * Maps unit numbers to open input and output files and runs the console dialogue that retries a
 * failed open. openUnit finds or grows a free Slot, and openFile loops over names until one opens:
 * an input is read whole or in windows, and an output is created beside its target. The table
 * remembers the identity of every input and the place of every closed output, so an output never
 * replaces an input and writtenThisRun can answer later. close, closeAll and the other closing
 * paths give input blocks back to spareInputBlocks_, and after holdOutputs a closed output waits
 * in held_ until publish.
 */
#include "support/unit_table.h"

#include <cerrno>
#include <cstring>

#include "support/build_info.h"
#include "support/conversion_error.h"
#include "support/file_names.h"
#include "support/number_format.h"
#include "support/text.h"

namespace quorvet {

namespace {

constexpr size_t kSlots = 1000;

[[noreturn]] void fail(const std::string& message) { throw ConversionError(message); }

std::string notOverwritten(const std::string& name) {
  return "  " + name + " is an input file of this run; it is not overwritten.";
}

}  // namespace

// Unit numbers start one past the base and never below 10: base 1000 gives 1001, and a base of 5
// gives 10.
UnitTable::UnitTable(Console& console, int base)
    : console_(console), firstUnit_((base > 9 ? base : 9) + 1) {}

UnitTable::~UnitTable() { closeAll(); }

int UnitTable::openInput(std::string_view name, TextReading reading) {
  return openUnit(name, Kind::Input, reading);
}
int UnitTable::openOutput(std::string_view name) {
  return openUnit(name, Kind::Output, TextReading::Whole);
}

int UnitTable::openUnit(std::string_view name, Kind kind, TextReading reading) {
  // Blanks are part of a name (" a.q" and "a.q " are not "a.q"); where the
  // system drops those at the end (Windows), it does so itself.
  std::string working(cut(name, 1000));
  // Emptiness is tested on the trimmed name, but the untrimmed name is the one opened.
  if (trim(working).empty()) {
    throw ConversionError(std::string("Empty filename specified.  Bailing out.  Please contact ") +
                              supportEmail() + ".",
                          ConversionError::Start::AfterBlankLine,
                          ConversionError::Close::PromptDirectly);
  }
  Slot* slot = nullptr;
  // The first closed slot is reused, so a unit number freed by close is handed out again.
  for (Slot& s : slots_)
    if (!s.open) {
      slot = &s;
      break;
    }
  // Slots are made as they are first needed: a run opens a few at a time.
  if (!slot && slots_.size() < kSlots) {
    slot = &slots_.emplace_back();
    // The new slot is the last one, so its unit is firstUnit_ plus its index: the first slot made
    // for base 1000 gets 1001, the thousandth gets 2000.
    slot->unit = firstUnit_ + static_cast<int>(slots_.size()) - 1;
  }
  if (!slot) {
    throw ConversionError("No free file numbers.", ConversionError::Start::OnCurrentLine,
                          ConversionError::Close::WithoutPrompt);
  }
  // openFile returns only once a file is open on the slot; every other outcome throws, and the
  // slot is then not marked open.
  openFile(std::move(working), kind, reading, *slot);
  slot->open = true;
  return slot->unit;
}

void UnitTable::protectInput(const std::string& name) {
  const platform::FileIdentity file = platform::identityOf(name);
  // Only identities the platform could determine are kept, and each one only once.
  if (file.known && !isInput(file)) inputs_.push_back(file);
}

bool UnitTable::isInput(const platform::FileIdentity& file) const {
  for (const platform::FileIdentity& input : inputs_)
    if (input == file) return true;
  return false;
}

bool UnitTable::writtenThisRun(const std::string& name) const {
  // Outputs are compared by place, meaning folder and name, because noteWritten records places
  // rather than file identities.
  const FilePlace file = placeOf(name);
  for (const FilePlace& written : written_)
    if (samePlace(written, file)) return true;
  return false;
}

bool UnitTable::readThisRun(const std::string& name) const {
  const platform::FileIdentity file = platform::identityOf(name);
  return file.known && isInput(file);
}

// This pairs with holdOutputs, since close() only flushed this output. The target is recorded in
// written_ only after close succeeds, so a throwing close records nothing.
void UnitTable::publish(OutputFile& out) {
  out.close();
  noteWritten(out.target());
}

UnitTable::Slot* UnitTable::holder(const std::string& name) {
  const platform::FileIdentity file = platform::identityOf(name);
  // The first pass matches by identity. It covers inputs and outputs written directly, which have
  // no target place.
  if (file.known)
    for (Slot& s : slots_)
      if (s.open && (s.in || s.out) && s.target.name.empty() && s.identity == file) return &s;
  // An output written beside its target holds the target's name.
  const FilePlace target = placeOf(name);
  // The second pass matches outputs written beside their target by the place the name resolves to,
  // because such a target may not exist yet.
  for (Slot& s : slots_)
    if (s.open && s.out && samePlace(s.target, target)) return &s;
  return nullptr;
}

void UnitTable::noteWritten(const std::string& target) {
  FilePlace file = placeOf(target);
  // A place whose folder could not be identified is not recorded, so writtenThisRun never matches
  // it.
  if (file.folder.known) written_.push_back(std::move(file));
}

std::string UnitTable::namePrompt(const std::string& name) {
  console_.newline();
  console_.text("Check file exists and press enter or enter another file name: ");
  std::string answer;
  if (!console_.readLine(answer))
    fail("ERROR - Cannot open " + name + ": no console input to give another file name.");
  // At most 80 characters of the answer are kept, then trimmed. A blank answer retries the same
  // name.
  std::string typed(trim(cut(answer, 80)));
  if (typed.empty()) {
    console_.newline();
    console_.line("No file name entered.  Trying file again...");
    return name;
  }
  return typed;
}

void UnitTable::openFile(std::string name, Kind kind, TextReading reading, Slot& slot) {
  for (;;) {
    // Every attempt, including one with a name typed at the prompt, is cleaned and examined again
    // from the start.
    name = cleanPath(name);
    console_.newline();
    console_.text("Trying to open file " + name + "...");
    const platform::PathInfo info = platform::pathInfo(name);
    const bool exists = info.kind != platform::PathKind::Missing;

    if (kind == Kind::Input) {
      if (!exists) {
        console_.newline();
        console_.line("CHECK 0008 - \"" + name + "\" cannot be found");
        name = namePrompt(name);
        continue;
      }
      // A device or a pipe may never end (/dev/zero): only files are read.
      if (info.kind == platform::PathKind::Other) {
        console_.newline();
        fail("ERROR - Could not read input file " + name + ": not a file");
      }
      platform::File file = platform::openForReading(name);
      int error = file.error();
      const platform::FileIdentity identity =
          file.isOpen() ? file.identity() : platform::FileIdentity{};
      // A file that tells no size (one of /proc) is read whole, to its end.
      if (file.isOpen() && reading == TextReading::InWindows && file.size() > 0) {
        // Windowed reading keeps the file open and reads it through FileBytes. The whole-read
        // branch below closes the file at once.
        slot.in = std::make_unique<InputFile>(name, std::make_unique<FileBytes>(std::move(file)));
      } else {
        platform::LargeBuffer bytes;
        // When the open itself failed, error already holds the reason from the open. Otherwise
        // readWhole sets it on a failed read.
        const bool ok = file.isOpen() && readWhole(file, spareInputBlocks_, bytes, error);
        file.close();
        if (!ok) {
          console_.newline();
          fail("ERROR - Could not read input file " + name + ": " + std::strerror(error));
        }
        slot.in = std::make_unique<InputFile>(name, std::move(bytes));
      }
      // An input slot holds no output and no target place. Its identity lets holder and the
      // protection check recognise the file.
      slot.out.reset();
      slot.identity = identity;
      slot.target = {};
      if (identity.known && !isInput(identity)) inputs_.push_back(identity);
      console_.line("OK.");
      console_.line("Opened File Unit:" + formatInt(slot.unit, 4));
      return;
    }

    // A name already held by an open slot needs the user's consent: an input holder is refused,
    // and an output holder is closed so its unit can be reused.
    if (Slot* other = holder(name)) {
      console_.newline();
      console_.text(name + " is already open, close it? ");
      std::string answer;
      if (!console_.readLine(answer))
        fail("ERROR - Cannot open " + name +
             ": it is open already and no console input can answer.");
      // Only an answer starting with Y or y counts as yes; an empty line is a no.
      const bool yes = !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y');
      if (yes && other->in) {
        // Replacing a file this run is reading would destroy its input.
        console_.newline();
        console_.line(notOverwritten(name));
        name = namePrompt(name);
        continue;
      }
      if (!yes) {
        name = namePrompt(name);
        continue;
      }
      // The slot stays marked open; only its file is closed. Its unit must
      // not be written again: that would mix two outputs in one file.
      try {
        // The earlier output is finished and recorded as written before this one replaces it. A
        // failure here ends the run with a shorter message.
        other->out->closeForReuse();
        noteWritten(other->out->target());
      } catch (const ConversionError&) {
        throw ConversionError("  Unable to close file.", ConversionError::Start::OnCurrentLine,
                              ConversionError::Close::WithoutPrompt);
      }
    } else if (exists && isInput(platform::identityOf(name))) {
      console_.newline();
      console_.line(notOverwritten(name));
      name = namePrompt(name);
      continue;
    }

    for (;;) {
      // A link at the output's name is replaced itself: following it could
      // write anywhere, out of the folder too.
      const std::string link = platform::symbolicLinkTarget(name);
      // A name that is a link counts as a file, so the branch below replaces the link itself.
      const platform::PathKind now =
          link.empty() ? platform::pathInfo(name).kind : platform::PathKind::File;
      const bool exists = now != platform::PathKind::Missing;
      int error = 0;
      // The null device is the only non-file that is accepted; it is opened directly below.
      if (now == platform::PathKind::Other && !platform::isNullDevice(name)) {
        // Opening a pipe would wait for a reader; a device is no table.
        console_.newline();
        fail("ERROR - " + name + " is a pipe, socket or device, not a file: it is not replaced.");
      }
      // Reached for the null device or a folder. The slot gets no target place, and its identity
      // comes from the opened handle.
      if (exists && now != platform::PathKind::File) {
        // The null device is written directly; a folder fails to open.
        platform::File made = platform::createForWriting(name);
        if (made.isOpen()) {
          slot.identity = made.identity();
          slot.out = std::make_unique<OutputFile>(name, std::move(made));
          // closeInput is used rather than a plain reset, so the block of any earlier input on
          // this slot is kept for reuse.
          closeInput(slot);
          slot.target = {};
          console_.line("OK.  File Unit:" + formatInt(slot.unit, 4));
          return;
        }
        error = made.error();
      } else {
        // A file that may not be written is not replaced either.
        if (exists && link.empty()) error = platform::checkWritable(name);
        if (error == 0) {
          // The output is created beside the name, with the name as its target. When nothing is
          // returned, error holds the reason.
          if (std::unique_ptr<OutputFile> out = createOutputBeside(name, name, error)) {
            slot.out = std::move(out);
            closeInput(slot);
            slot.identity = {};
            // holder finds this slot through its target place, so the identity is left unknown.
            slot.target = placeOf(name);
            console_.line("OK.  File Unit:" + formatInt(slot.unit, 4));
            if (!link.empty())
              console_.line("   " + name + " is a link to " + link +
                            ": the output replaces the link, and " + link + " is left as it is.");
            return;
          }
        }
      }
      // Every failure ends up here. The inner loop retries the same name each time pause returns
      // true; a false pause ends the run with the last error.
      console_.line("Can't Open");
      console_.line("");
      console_.line(" Can't open: " + name);
      if (error == EBUSY) console_.line(" Another program has it open.");
      console_.line("");
      console_.line(" Another application or user maybe using it,");
      console_.line("    or the file's folder does not exist.");
      console_.line(" If so, close the file or create file path.");
      if (!console_.pause())
        fail("ERROR - Could not create output file " + name + ": " +
             (error == EBUSY ? "another program has it open" : std::strerror(error)));
    }
  }
}

UnitTable::Slot& UnitTable::slotOf(int unit) {
  // at() throws std::out_of_range for a unit beyond the slots made so far.
  return slots_.at(static_cast<size_t>(unit - firstUnit_));
}

void UnitTable::close(int& unit) {
  // A unit outside the slots made so far is ignored and left unchanged. A unit is set to 0 only
  // when its slot was open.
  if (unit < firstUnit_ || unit >= firstUnit_ + static_cast<int>(slots_.size())) return;
  Slot& slot = slotOf(unit);
  if (slot.open) {
    std::unique_ptr<OutputFile> out = std::move(slot.out);
    closeInput(slot);
    slot.open = false;
    // While holding, the output is flushed and parked in held_ instead of being closed, so publish
    // decides later whether it goes in its place.
    if (out && holding_) {
      out->flush();  // may throw: a write fails where it would have failed anyway
      // A held output waits with nothing to write: its buffers serve the
      // next output now.
      out->releaseBuffers();
      held_.push_back(std::move(out));
    } else if (out) {
      out->close();  // may throw: the driver reports it
      noteWritten(out->target());
    }
    console_.line("...Closed File Unit:" + formatInt(slot.unit, 4));
    unit = 0;
  }
  slot.open = false;
}

void UnitTable::discard(int& unit) {
  if (unit < firstUnit_ || unit >= firstUnit_ + static_cast<int>(slots_.size())) return;
  Slot& slot = slotOf(unit);
  // Only an open output is discarded; a closed slot, or one holding an input, is handed to close
  // instead.
  if (!slot.open || !slot.out) return close(unit);
  std::unique_ptr<OutputFile> out = std::move(slot.out);
  slot.open = false;
  // The output is not recorded in written_, so writtenThisRun will not report its name.
  out->closeQuietly();
  console_.line("...Closed File Unit:" + formatInt(slot.unit, 4) + ", nothing written to " +
                out->name());
  unit = 0;
}

// Every slot is emptied and marked closed. Outputs already moved to held_ are not touched here.
void UnitTable::closeAll() noexcept {
  for (Slot& s : slots_) {
    if (s.out) s.out->closeQuietly();
    s.out.reset();
    closeInput(s);
    s.open = false;
  }
}

void UnitTable::closeInput(Slot& slot) noexcept {
  if (!slot.in) return;
  // takeBlock has to run before the reset, while the input still owns its block.
  spareInputBlocks_.keep(slot.in->takeBlock());
  slot.in.reset();
}

// Neither accessor checks anything: the unit must be open and must hold a file of the requested
// kind.
InputFile& UnitTable::input(int unit) { return *slotOf(unit).in; }
OutputFile& UnitTable::output(int unit) { return *slotOf(unit).out; }

}  // namespace quorvet
