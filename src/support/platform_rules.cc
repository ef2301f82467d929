// The rules of both systems; the system calls are in platform_posix.cc and
// platform_windows.cc.
#include <algorithm>

#include "support/platform.h"

namespace quorvet::platform {

namespace {

// Letters fold to upper case, as NTFS orders names: "_" then sorts after
// every letter, as in a folder listing on Windows.
char foldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameForMatching(char a, char b, Os os) {
  return a == b || (os == Os::Windows && foldAscii(a) == foldAscii(b));
}

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The index after the UTF-8 character that starts at `i`.
size_t nextCharacter(std::string_view s, size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

}  // namespace

FolderAndName splitFolder(std::string_view path, Os os) {
  size_t cut = 0;
  for (size_t i = path.size(); i > 0; --i)
    if (isSeparator(path[i - 1], os)) {
      cut = i;
      break;
    }
  // "C:name" names a file in the current folder of drive C.
  if (cut == 0 && os == Os::Windows && path.size() >= 2 && path[1] == ':' && isDriveLetter(path[0]))
    cut = 2;
  return {std::string(path.substr(0, cut)), std::string(path.substr(cut))};
}

std::string lastName(std::string_view path, Os os) { return splitFolder(path, os).name; }

bool wildcardMatch(std::string_view pattern, std::string_view name, Os os) {
  // Greedy with one point of return: the last "*" seen takes one more
  // character each time the rest fails, so the cost stays polynomial
  // whatever the pattern. "?" and "*" step over whole UTF-8 characters, as
  // a user counts them.
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n = nextCharacter(name, n);
    } else if (p < pattern.size() && sameForMatching(pattern[p], name[n], os)) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = starN = nextCharacter(name, starN);
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool nameLess(std::string_view a, std::string_view b, Os os) {
  if (os == Os::Windows) {
    const auto folded = [](char x, char y) {
      return static_cast<unsigned char>(foldAscii(x)) < static_cast<unsigned char>(foldAscii(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded)) return false;
  }
  return a < b;
}

std::vector<std::string> splitWindowsCommandLine(std::string_view line) {
  std::vector<std::string> args;
  size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  if (i < line.size()) {
    // The program name: quotes group, backslashes are plain.
    std::string program;
    bool quoted = false;
    for (; i < line.size() && (quoted || !isBlank(line[i])); ++i) {
      if (line[i] == '"')
        quoted = !quoted;
      else
        program.push_back(line[i]);
    }
    args.push_back(std::move(program));
  }
  for (;;) {
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::string arg;
    bool quoted = false;
    while (i < line.size() && (quoted || !isBlank(line[i]))) {
      size_t backslashes = 0;
      while (i < line.size() && line[i] == '\\') {
        ++backslashes;
        ++i;
      }
      if (i < line.size() && line[i] == '"') {
        arg.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          arg.push_back('"');
          ++i;
        } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          arg.push_back('"');  // "" inside quotes, and the quotes go on
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg.append(backslashes, '\\');
        if (i < line.size() && (quoted || !isBlank(line[i]))) arg.push_back(line[i++]);
      }
    }
    args.push_back(std::move(arg));
  }
  return args;
}

std::string quoteWindowsArgument(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos)
    return std::string(argument);
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  // Backslashes before the closing quote are doubled so it still closes.
  quoted.append(backslashes * 2, '\\');
  quoted.push_back('"');
  return quoted;
}

}  // namespace quorvet::platform
