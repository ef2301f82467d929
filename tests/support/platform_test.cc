/*
 * Tests the platform layer in two parts. The first part covers pure rules that take the operating
 * system as an argument: path splitting, separators, line ends, wildcard matching, name order and
 * command-line quoting, checked for both systems on any host. The second part runs the host's file
 * calls against a temporary folder: opening, reading at offsets, creating, replacing, removing,
 * identifying and listing files. Failures there are checked by the errno value each call reports.
 * Linux and Windows each add one test of their own, for a large buffer's released pages and for
 * the console code page.
 */
#include "support/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif
#ifdef _WIN32
#include <windows.h>
#endif

#include "temp_folder.h"

namespace quorvet::platform {
namespace {

// Short names keep each case row on one line; P and W choose which system's rules a call applies,
// whatever the host.
constexpr Os P = Os::Posix;
constexpr Os W = Os::Windows;

TEST(PlatformRules, SplitFolder) {
  struct Case {
    Os os;
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {P, "Q100_Meta.out", "", "Q100_Meta.out"},
      {P, "../data/x", "../data/", "x"},
      {P, "/runs/Q*_Meta.out", "/runs/", "Q*_Meta.out"},
      {P, "runs/", "runs/", ""},
      // On POSIX "\" and ":" are ordinary characters of a name.
      {P, "..\\data\\x", "", "..\\data\\x"},
      {P, "C:Q1*.out", "", "C:Q1*.out"},
      {W, "..\\data\\x", "..\\data\\", "x"},
      {W, "../data/x", "../data/", "x"},
      {W, "a/b\\c", "a/b\\", "c"},
      {W, "C:\\runs\\Q*_Meta.out", "C:\\runs\\", "Q*_Meta.out"},
      {W, "C:Q1*.out", "C:", "Q1*.out"},
      {W, "c:", "c:", ""},
      {W, "C:\\", "C:\\", ""},
      {W, "\\\\server\\share\\Q1.out", "\\\\server\\share\\", "Q1.out"},
      // Only a letter before the colon is a drive.
      {W, "1:x", "", "1:x"},
      {W, "", "", ""},
  };
  for (const Case& c : cases) {
    const FolderAndName split = splitFolder(c.path, c.os);
    EXPECT_EQ(c.folder, split.folder) << c.path;
    EXPECT_EQ(c.name, split.name) << c.path;
    // lastName must return the same name part as splitFolder for every path.
    EXPECT_EQ(c.name, lastName(c.path, c.os)) << c.path;
  }
}

TEST(PlatformRules, Separators) {
  EXPECT_TRUE(isSeparator('/', P));
  EXPECT_FALSE(isSeparator('\\', P));
  EXPECT_TRUE(isSeparator('/', W));
  EXPECT_TRUE(isSeparator('\\', W));
  EXPECT_FALSE(isSeparator(':', W));
  EXPECT_EQ("\n", lineEnd(P));
  EXPECT_EQ("\r\n", lineEnd(W));
  // kLineEnd is the host's line end, tied to lineEnd for kHostOs.
  EXPECT_EQ(lineEnd(kHostOs), kLineEnd);
}

TEST(PlatformRules, WildcardMatch) {
  struct Case {
    const char* pattern;
    const char* name;
    bool posix;
    bool windows;
  } cases[] = {
      {"Q*_Meta.out", "Q100_Meta.out", true, true},
      {"Q*_Meta.out", "q100_meta.OUT", false, true},
      {"q1??.OUT", "Q100.out", false, true},
      {"*", "", true, true},
      {"*", "anything", true, true},
      {"", "", true, true},
      {"", "x", false, false},
      {"?", "", false, false},
      {"a*b*c", "aXbYbZc", true, true},
      {"a*b", "a*xb", true, true},  // a "*" in the name is matched like any character
      {"*.out", "x.outx", false, false},
      {"*.out", "x.out.out", true, true},
      {"Q?", "Qé", true, true},  // "?" takes a whole UTF-8 character
      {"Q??", "Qé", false, false},
      {"*é", "aé", true, true},
      {"É*", "é1", false, false},  // only ASCII letters are folded
      {"[a]", "a", false, false},  // no bracket classes
  };
  // Each pair is matched under both systems' rules: Windows folds ASCII case, POSIX compares
  // bytes.
  for (const Case& c : cases) {
    EXPECT_EQ(c.posix, wildcardMatch(c.pattern, c.name, P)) << c.pattern << " / " << c.name;
    EXPECT_EQ(c.windows, wildcardMatch(c.pattern, c.name, W)) << c.pattern << " / " << c.name;
  }
  // Many stars against a long near-miss stay fast.
  EXPECT_FALSE(wildcardMatch("*a*a*a*a*a*a*a*b", std::string(5000, 'a'), P));
}

// POSIX order is plain byte order: upper-case letters (65 to 90) come before '_' (95), which comes
// before lower case (97 to 122).
TEST(PlatformRules, NameOrder) {
  std::vector<std::string> names = {"b2", "B1", "a", "A", "_x", "Z"};
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return nameLess(a, b, P); });
  EXPECT_EQ((std::vector<std::string>{"A", "B1", "Z", "_x", "a", "b2"}), names);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return nameLess(a, b, W); });
  // Case ignored, letters taken as upper case (so "_" comes after them, as
  // NTFS orders names); names equal but for case in byte order.
  EXPECT_EQ((std::vector<std::string>{"A", "a", "B1", "b2", "Z", "_x"}), names);
  // Names equal but for case must not each be less than the other, or std::sort would lose its
  // strict weak ordering.
  EXPECT_FALSE(nameLess("abc", "ABC", W) && nameLess("ABC", "abc", W));
}

// Backslashes count only before a quote: 2n of them give n backslashes and the quote opens or
// closes quoting, and 2n+1 give n backslashes and a literal quote. A doubled quote inside quotes
// gives one quote, an unclosed quote runs to the end, and an empty line gives no arguments.
TEST(PlatformRules, WindowsCommandLine) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  } cases[] = {
      {"quorvet.exe -ts1 Q1.out", {"quorvet.exe", "-ts1", "Q1.out"}},
      {"  \"C:\\Program Files\\q\\quorvet.exe\"  a\t b ",
       {"C:\\Program Files\\q\\quorvet.exe", "a", "b"}},
      {"q \"C:\\runs\\Q 1*.out\"", {"q", "C:\\runs\\Q 1*.out"}},
      {"q C:\\runs\\", {"q", "C:\\runs\\"}},
      {"q \"C:\\runs\\\\\"", {"q", "C:\\runs\\"}},
      {"q a\\\\\\\"b", {"q", "a\\\"b"}},
      {"q a\\\\\"b c\"", {"q", "a\\b c"}},
      {"q \"\"", {"q", ""}},
      {"q \"a\"\"b\"", {"q", "a\"b"}},
      {"q ab\"c d\"ef", {"q", "abc def"}},
      {"q \"unclosed arg", {"q", "unclosed arg"}},
      {"q.exe", {"q.exe"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.args, splitWindowsCommandLine(c.line)) << c.line;
}

// Each argument is quoted and joined with spaces, and the line must split back into the same list.
// This covers empty arguments, embedded quotes and tabs, and a trailing backslash that must not
// escape the closing quote.
TEST(PlatformRules, QuotedArgumentsComeBackWhole) {
  const std::vector<std::string> args = {"quorvet.exe", "plain",         "",           "two words",
                                         "C:\\runs\\",  "C:\\my runs\\", "say \"hi\"", "\\\"",
                                         "a\\\\b",      "\\\\server\\x", "tab\there",  "end\\"};
  std::string line;
  for (const std::string& a : args) line += (line.empty() ? "" : " ") + quoteWindowsArgument(a);
  EXPECT_EQ(args, splitWindowsCommandLine(line)) << line;
}

// The system calls, on the machine the tests run on.
class PlatformFiles : public ::testing::Test {
 protected:
  testing::TempFolder dir;
  // Names are joined with '/', which both systems take as a separator.
  std::string path(const std::string& name) const { return dir.path() + "/" + name; }
};

TEST_F(PlatformFiles, ReadsBytesUntranslated) {
  // A Ctrl-Z byte and CR LF are data: text mode would end or change them.
  const std::string bytes = std::string("a\r\nb\x1a") + '\0' + "c\n";
  dir.write("in.bin", bytes);
  File file = openForReading(path("in.bin"));
  ASSERT_TRUE(file.isOpen()) << file.error();
  EXPECT_EQ(bytes.size(), file.size());
  // The buffer is four bytes longer than the file, so readAt must stop at the end and return the
  // count it actually read.
  std::string got(bytes.size() + 4, '-');
  EXPECT_EQ(bytes.size(), file.readAt(0, got.data(), got.size()));
  EXPECT_EQ(bytes, got.substr(0, bytes.size()));
  char two[2];
  EXPECT_EQ(2u, file.readAt(4, two, 2));
  EXPECT_EQ(std::string("\x1a\0", 2), std::string(two, 2));
  // An offset past the end reads nothing and leaves error at 0.
  EXPECT_EQ(0u, file.readAt(bytes.size() + 100, two, 2));
  EXPECT_EQ(0, file.error());
}

TEST_F(PlatformFiles, RefusesWhatIsNotAFile) {
  File missing = openForReading(path("absent"));
  EXPECT_FALSE(missing.isOpen());
  EXPECT_EQ(ENOENT, missing.error());
  // A folder is refused with EISDIR rather than opened.
  File folder = openForReading(dir.path());
  EXPECT_FALSE(folder.isOpen());
  EXPECT_EQ(EISDIR, folder.error());

  EXPECT_EQ(PathKind::Missing, pathInfo(path("absent")).kind);
  // A missing path is a kind, not an error, so error stays 0.
  EXPECT_EQ(0, pathInfo(path("absent")).error);
  EXPECT_EQ(PathKind::Folder, pathInfo(dir.path()).kind);
  dir.write("five", "12345");
  const PathInfo five = pathInfo(path("five"));
  EXPECT_EQ(PathKind::File, five.kind);
  EXPECT_EQ(5u, five.size);
}

TEST_F(PlatformFiles, WritesReplacesAndRemoves) {
  File out = createForWriting(path("out.tmp"));
  ASSERT_TRUE(out.isOpen()) << out.error();
  ASSERT_TRUE(out.writeAll("line 1\r\nline 2\n"));
  ASSERT_TRUE(out.close());
  EXPECT_FALSE(out.isOpen());
  EXPECT_TRUE(out.close());  // closing twice is harmless
  dir.write("out.ts1", "old");
  // replaceFile returns 0 on success; the temporary takes the place of the existing file and is
  // gone afterwards.
  EXPECT_EQ(0, replaceFile(path("out.tmp"), path("out.ts1")));
  EXPECT_EQ("line 1\r\nline 2\n", dir.read("out.ts1"));
  EXPECT_EQ(PathKind::Missing, pathInfo(path("out.tmp")).kind);
  EXPECT_EQ(0, removeFile(path("out.ts1")));
  // A second removal reports ENOENT as its return value.
  EXPECT_EQ(ENOENT, removeFile(path("out.ts1")));
  File nowhere = createForWriting(path("no/such/folder/x"));
  EXPECT_FALSE(nowhere.isOpen());
  // A missing folder on the way gives ENOENT, and creating over a folder gives EISDIR.
  EXPECT_EQ(ENOENT, nowhere.error());
  EXPECT_EQ(EISDIR, createForWriting(dir.path()).error());
}

// An interrupted run removes the hidden file of an output while it is
// still being written: nothing is left once the file is closed.
TEST_F(PlatformFiles, AFileBeingWrittenBesideAnotherCanBeRemoved) {
  dir.write("table.ts1", "an earlier table\n");
  std::string name = path(".table.ts1.XXXXXX");
  File file = createNewBeside(name, path("table.ts1"));
  ASSERT_TRUE(file.isOpen()) << file.error();
  ASSERT_TRUE(file.writeAll("part of a table\n"));
  // The name is removed while the file is still open; later writes and the close still succeed.
  EXPECT_EQ(0, removeFileInCleanUp(name.c_str()));
  EXPECT_TRUE(file.writeAll("the rest\n"));
  EXPECT_TRUE(file.close());
  EXPECT_EQ(PathKind::Missing, pathInfo(name).kind);
  // The earlier table.ts1 beside it is still writable.
  EXPECT_EQ(0, checkWritable(path("table.ts1")));
}

TEST_F(PlatformFiles, IdentityFollowsTheFileNotTheName) {
  dir.write("a.out", "x");
  dir.write("b.out", "x");
  dir.write("sub/c.out", "x");
  const FileIdentity a = identityOf(path("a.out"));
  ASSERT_TRUE(a.known);
  // A path through ".." or a doubled separator names the same file, so the identities compare
  // equal.
  EXPECT_EQ(a, identityOf(path("sub/../a.out")));
  EXPECT_EQ(a, identityOf(dir.path() + "//a.out"));
  EXPECT_FALSE(a == identityOf(path("b.out")));
  EXPECT_FALSE(a == identityOf(path("sub/c.out")));
  // A missing path's identity is not known, and two such identities do not compare equal.
  EXPECT_FALSE(identityOf(path("absent")) == identityOf(path("absent")));
  File open = openForReading(path("a.out"));
  // An open file reports the same identity as its path.
  EXPECT_EQ(a, open.identity());
  if (kHostOs == Os::Windows) {
    // On Windows, a backslash and a name differing only in case still reach the same file.
    EXPECT_EQ(a, identityOf(dir.path() + "\\A.OUT"));
  }
}

TEST_F(PlatformFiles, ListsAFolder) {
  dir.write("Q1_Meta.out", "1");
  dir.write("q2_meta.OUT", "2");
  dir.write("sub/inner.out", "3");
  dir.write("Dé.out", "4");
  FolderListing listing = listFolder(dir.path() + "/");
  EXPECT_EQ(0, listing.error);
  // Listing order is not fixed, so the names are sorted first; the sub-folder appears by name, and
  // "." and ".." are left out.
  std::sort(listing.names.begin(), listing.names.end());
  EXPECT_EQ((std::vector<std::string>{"Dé.out", "Q1_Meta.out", "q2_meta.OUT", "sub"}),
            listing.names);
  // A trailing separator on the folder gives the same listing.
  EXPECT_EQ(listing.names.size(), listFolder(dir.path()).names.size());
  EXPECT_EQ(ENOENT, listFolder(path("absent/")).error);
  // A file given as a folder fails with ENOTDIR.
  EXPECT_EQ(ENOTDIR, listFolder(path("Q1_Meta.out") + "/").error);
}

TEST_F(PlatformFiles, LongNames) {
  // Past the 260 characters of a plain Windows path.
  std::string deep = "";
  // Six parts of 50 letters, each with its '/', add 306 characters to the temporary folder's path.
  for (int i = 0; i < 6; ++i) deep += std::string(50, static_cast<char>('a' + i)) + "/";
  dir.write(deep + "x.out", "deep");
  ASSERT_GT(path(deep + "x.out").size(), 300u);
  File file = openForReading(path(deep + "x.out"));
  ASSERT_TRUE(file.isOpen()) << file.error();
  EXPECT_EQ(4u, file.size());
  EXPECT_EQ(std::vector<std::string>{"x.out"}, listFolder(path(deep)).names);
}

#ifdef __linux__
// Memory given back before the bytes before it are touched: touching them
// then takes their own pages, not the whole 2 MiB page they start. Counted
// in pages of the system's size (4, 16 or 64 KiB), with the bytes kept
// ending inside a page.
TEST(LargeBufferMemory, WhatIsGivenBackIsNeverTouched) {
  // 2 << 20 is 2 MiB, the large page size.
  constexpr size_t kLargePage = 2 << 20;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // An eighth of a large page, but at least two pages: with 4 KiB pages, 512 / 8 = 64.
  const size_t keptPages = std::max<size_t>(kLargePage / page / 8, 2);
  // The kept bytes end a third of the way into the last kept page: with 4 KiB pages, 63 * 4096 +
  // 1365 = 259413.
  const size_t kept = (keptPages - 1) * page + page / 3;
  platform::LargeBuffer buffer(2 * kLargePage);
  buffer.releaseFrom(kept);
  std::memset(buffer.data(), 1, kept);
  std::vector<unsigned char> resident(kLargePage / page);
  // mincore sets the low bit of each page's entry when the page is resident; only the first 2 MiB
  // is checked.
  ASSERT_EQ(0, mincore(buffer.data(), kLargePage, resident.data()));
  size_t pages = 0;
  for (const unsigned char r : resident) pages += r & 1;
  // Only the pages touched by memset may be resident, not every page of the first 2 MiB.
  EXPECT_LE(pages, keptPages);
  // The kept bytes still hold what was written after releaseFrom.
  for (size_t i = 0; i < kept; i += page) ASSERT_EQ(1, buffer.data()[i]);
}
#endif

#ifdef _WIN32
// The console is the user's shell's: its code page is set back as it was.
TEST(Platform, ConsoleCodePageIsSetBack) {
  // The code page is read before a prepare and restore pair, then compared after it.
  const UINT before = GetConsoleOutputCP();
  prepareConsole();
  restoreConsole();
  EXPECT_EQ(before, GetConsoleOutputCP());
}
#endif

}  // namespace
}  // namespace quorvet::platform
