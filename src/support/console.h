// The program's one console: progress and error lines out, typed answers in.
//
// Output is line-oriented. text() leaves the line open for what follows;
// newline() ends it, so "preceded by an empty line" is newline() then
// line(): after a complete line it shows as one empty line.
//
// When standard input is closed or exhausted nobody can answer: every wait
// for Enter returns at once and readLine() reports that no answer came.
//
// Quiet mode (-quiet) is for runs over hundreds of files: progress lines
// are held back and only warnings, errors and what the driver keeps
// (keepPara) are shown. The lines held since the last dropHeld() are shown
// after all when the user must answer a question, or when an error ends the
// run (showAll), so that neither comes without the file it is about.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace quorvet {

class Console {
 public:
  Console(std::ostream& out, std::istream& in) : out_(out), in_(in) {}

  void line(std::string_view text);
  /// A line, or several separated by "\n", that tells the user that
  /// something asked for was not done in full; the run then ends with
  /// status 2 instead of 0. Shown in quiet mode too.
  void warn(std::string_view text);
  int warnings() const { return warnings_; }
  void text(std::string_view text);
  void newline();
  /// A line preceded by an empty line.
  void para(std::string_view text) {
    newline();
    line(text);
  }
  /// A line preceded by an empty line, shown in quiet mode too.
  void keepPara(std::string_view text);

  /// Holds back progress lines from now on; lines that begin with
  /// "WARNING" or "ERROR" are still shown.
  void setQuiet(bool quiet) { quiet_ = quiet; }
  /// The output is a terminal: in quiet mode, progress() shows its line.
  void allowProgressLine(bool allow) { progressAllowed_ = allow; }
  /// In quiet mode on a terminal, shows `text` ("file 120 of 300") on a
  /// line that the next progress() overwrites and any other output wipes
  /// first; a log never sees it.
  void progress(std::string_view text);
  /// Forgets the lines held back so far (a new file starts).
  void dropHeld() { held_.clear(); }
  /// Shows the lines held back and leaves quiet mode: the run is ending
  /// through an error, which must come with its context.
  void showAll();

  /// What is held back since the last dropHeld().
  std::string_view heldText() const { return held_; }
  /// Times an answer was asked for (readLine, pause, waitForEnter).
  int questions() const { return questions_; }
  /// Takes over what another console showed and holds, and its warnings: a
  /// file converted ahead of its turn on a console of its own is shown here
  /// when its turn comes.
  void replay(std::string_view shown, std::string_view held, int warnings);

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
  void write(std::string_view text);
  void put(char c);
  void wipeProgress();
  void showHeld();

  std::ostream& out_;
  std::istream& in_;
  bool inputClosed_ = false;
  int warnings_ = 0;
  int questions_ = 0;
  bool quiet_ = false;
  bool progressAllowed_ = false;
  size_t progressWidth_ = 0;  // of the progress line shown, 0 when none is
  std::string held_;          // quiet mode: what was not shown since dropHeld()
};

}  // namespace quorvet
