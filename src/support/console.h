// The program's one console: progress and error lines out, typed answers in.
//
// Output is line-oriented. text() leaves the line open for what follows;
// newline() ends it, so "preceded by an empty line" is newline() then
// line(): after a complete line it shows as one empty line.
//
// When standard input is closed or exhausted nobody can answer: every wait
// for Enter returns at once and readLine() reports that no answer came.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace quorvet {

class Console {
 public:
  Console(std::ostream& out, std::istream& in) : out_(out), in_(in) {}

  void line(std::string_view text);
  /// A line that tells the user that something asked for was not done in
  /// full; the run then ends with status 2 instead of 0.
  void warn(std::string_view text) {
    line(text);
    ++warnings_;
  }
  int warnings() const { return warnings_; }
  void text(std::string_view text);
  void newline();
  /// A line preceded by an empty line.
  void para(std::string_view text) {
    newline();
    line(text);
  }

  /// Reads one typed line (without its line end); false when no input is left.
  bool readLine(std::string& answer);
  /// Waits for Enter; returns at once when no input is left.
  void waitForEnter();
  /// Writes "Press Enter to Continue" after an empty line and waits for
  /// Enter. False when nobody can answer (standard input closed or
  /// exhausted).
  bool pause();

  void flush();

 private:
  std::ostream& out_;
  std::istream& in_;
  bool inputClosed_ = false;
  int warnings_ = 0;
};

}  // namespace quorvet
