/*
 * Writes console text to one stream and reads answers from another, while quiet mode diverts
 * ordinary lines into held_ instead. Every visible write passes through write() or put(), which
 * wipe any progress line first, so text never lands on its remains. Held text reaches the output
 * only through showHeld(), which each question and showAll() call. warn() and keepPara() skip the
 * quiet check. Once input fails, every later read returns false at once.
 */
#include "support/console.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace quorvet {

namespace {

// Leading blanks are skipped, so an indented "  ERROR" line still shows in quiet mode; an empty or
// all-blank line is held.
bool alwaysShown(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  text.remove_prefix(start);
  return text.starts_with("WARNING") || text.starts_with("ERROR");
}

}  // namespace

void Console::write(std::string_view text) {
  if (text.empty()) return;
  wipeProgress();
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void Console::put(char c) {
  wipeProgress();
  out_.put(c);
}

void Console::wipeProgress() {
  if (progressWidth_ == 0) return;
  out_ << '\r' << std::string(progressWidth_, ' ') << '\r';
  progressWidth_ = 0;
}

void Console::progress(std::string_view text) {
  if (!quiet_ || !progressAllowed_) return;
  const size_t width = progressWidth_;
  out_ << '\r' << text;
  // A shorter text is padded to the old width: "done" after "file 100 of 300" would otherwise
  // leave that line's last 11 characters showing.
  if (width > text.size()) out_ << std::string(width - text.size(), ' ');
  progressWidth_ = std::max(width, text.size());
  out_.flush();
}

void Console::line(std::string_view text) {
  if (quiet_ && !alwaysShown(text)) {
    held_.append(text).push_back('\n');
    return;
  }
  write(text);
  put('\n');
}

void Console::warn(std::string_view text) {
  write(text);
  put('\n');
  ++warnings_;
}

void Console::text(std::string_view text) {
  if (quiet_) {
    held_.append(text);
    return;
  }
  write(text);
}

void Console::newline() {
  if (quiet_) {
    held_.push_back('\n');
    return;
  }
  put('\n');
}

void Console::keepPara(std::string_view text) {
  put('\n');
  write(text);
  put('\n');
}

void Console::showHeld() {
  write(held_);
  held_.clear();
}

void Console::showAll() {
  showHeld();
  quiet_ = false;
}

void Console::replay(std::string_view shown, std::string_view held, int warnings) {
  write(shown);
  held_.append(held);
  warnings_ += warnings;
}

void Console::flush() { out_.flush(); }

bool Console::readLine(std::string& answer) {
  ++questions_;
  showHeld();  // a question is never asked unseen
  flush();
  if (inputClosed_ || !std::getline(in_, answer)) {
    inputClosed_ = true;
    answer.clear();
    return false;
  }
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return true;
}

bool Console::pause() {
  newline();
  line("Press Enter to Continue");
  std::string ignored;
  return readLine(ignored);
}

void Console::waitForEnter() {
  std::string ignored;
  readLine(ignored);
}

}  // namespace quorvet
