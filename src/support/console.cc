#include "support/console.h"

#include <istream>
#include <ostream>

namespace quorvet {

void Console::line(std::string_view text) {
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  out_.put('\n');
}

void Console::text(std::string_view text) {
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void Console::newline() { out_.put('\n'); }

void Console::flush() { out_.flush(); }

bool Console::readLine(std::string& answer) {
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
