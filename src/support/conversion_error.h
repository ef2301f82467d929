// The one error of a run. Whatever cannot go on (a reader, the time axis,
// the event set-up, the file opener, an output that cannot be written)
// throws it with the whole message, file and line included; only the driver
// catches it, shows it, closes the files and ends the run with status 1.
#pragma once

#include <stdexcept>
#include <string>

namespace quorvet {

class ConversionError : public std::runtime_error {
 public:
  /// How the message is set off from the console text before it.
  enum class Start {
    AfterBlankLine,  // an empty line, then the message
    OnCurrentLine,   // the message goes on where the console stands
  };
  /// What follows the message.
  enum class Close {
    PromptAfterBlankLine,  // an empty line, "Press Enter to Close", a wait
    PromptDirectly,        // "Press Enter to Close" and a wait
    WithoutPrompt,         // nothing: the run just ends
  };

  explicit ConversionError(const std::string& message, Start start = Start::AfterBlankLine,
                           Close close = Close::PromptAfterBlankLine)
      : std::runtime_error(message), start_(start), close_(close) {}

  /// An error that first shows `notice` and waits for Enter ("Press Enter
  /// to Continue") before the message, for limits the user should see stop
  /// the run even when the message that follows is a general one.
  static ConversionError afterNotice(const std::string& notice, const std::string& message) {
    ConversionError error(message, Start::OnCurrentLine);
    error.notice_ = notice;
    return error;
  }

  /// The same error (how it is set off, its notice) with another message.
  ConversionError withMessage(const std::string& message) const {
    ConversionError error(message, start_, close_);
    error.notice_ = notice_;
    return error;
  }

  Start start() const { return start_; }
  Close close() const { return close_; }
  const std::string& notice() const { return notice_; }

 private:
  Start start_;
  Close close_;
  std::string notice_;
};

}  // namespace quorvet
