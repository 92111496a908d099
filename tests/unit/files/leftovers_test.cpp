// leftovers_test.cpp - what a later save takes away of what killed ones left: only what carries
// the mark of an unfinished save, under one of a save's own names, of this user, lain untouched
// a while and of a process gone; a whole save left marked gets its mode; nothing else is touched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/leftovers.h"

namespace fs = std::filesystem;

namespace {

// A process that has ended (its pid free) and one that lives while the test runs.
struct Processes {
  pid_t gone = 0, living = 0;
  Processes() {
    gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    living = fork();
    if (living == 0) {
      pause();
      _exit(0);
    }
  }
  ~Processes() {
    kill(living, SIGKILL);
    waitpid(living, nullptr, 0);
  }
};

}  // namespace

TEST(Leftovers, OnlyWhatIsProvablyAKilledSavesIsTakenAwayOrFinished) {
  char pattern[] = "/tmp/leftovers-test.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const Processes p;
  ASSERT_GT(p.gone, 0);
  ASSERT_GT(p.living, 0);
  const std::string dead = std::to_string(p.gone), alive = std::to_string(p.living);
  enum Kind { FILE_, FOLDER, LINKED_FILE };
  enum After { GOES, STAYS, FINISHED };
  // name | kind | mode | holds something | lain an hour | what becomes of it
  const struct {
    std::string name;
    Kind kind;
    mode_t mode;
    bool full, old;
    After after;
  } cases[] = {
      {".teaparty-" + dead + "-3", FILE_, 01600, true, true, GOES},
      {".teaparty-" + dead + "-4", FILE_, 0644, true, true, STAYS},   // a user's, named like ours
      {".teaparty-" + dead + "-5", FILE_, 01644, true, true, STAYS},  // readable by others: no mark
      {".teaparty-" + alive + "-3", FILE_, 01600, true, true, STAYS},
      {".teaparty-" + dead + "-6", FILE_, 01600, true, false, STAYS},
      {".teaparty-" + dead + "x-3", FILE_, 01600, true, true, STAYS},
      {".teaparty-0" + dead + "-3", FILE_, 01600, true, true, STAYS},
      {".teaparty-" + dead + "-7", LINKED_FILE, 01600, true, true, STAYS},  // a second name elsewhere
      {"teaparty-20261216-142005.scene", FILE_, 01600, false, true, GOES},     // a claim
      {"teaparty-20261216-142005-2.scene", FILE_, 01600, true, true, FINISHED},
      {"teaparty-20261216-142006.scene", FILE_, 01600, false, false, STAYS},
      {"teaparty-20261216-142007.scene", FILE_, 0600, false, true, STAYS},
      {"notes.scene", FILE_, 01600, false, true, STAYS},
      {"teaparty-20261216-142005", FOLDER, 01700, false, true, GOES},
      {"teaparty-20261216-142005-2", FOLDER, 01700, true, true, FINISHED},
      {"teaparty-20261216-142008", FOLDER, 0755, false, true, STAYS},
      {"teaparty-2026121-142009", FOLDER, 01700, false, true, STAYS},
      {".teaparty-20261216-142005.partial-" + dead, FOLDER, 01700, true, true, GOES},
      {".teaparty-20261216-142005.partial-" + alive, FOLDER, 01700, true, true, STAYS},
      {".teaparty-20261216-142006.partial-" + dead, FOLDER, 0755, true, true, STAYS},
  };
  const std::time_t hour_ago = std::time(nullptr) - 3600;
  const std::string second_name = dir + ".link";
  for (const auto& c : cases) {
    const std::string at = dir + "/" + c.name;
    if (c.kind == FOLDER) {
      fs::create_directory(at);
      if (c.full) std::ofstream(at + "/front.png") << "picture";
    } else {
      std::ofstream out(at);
      if (c.full) out << "time = 3\n";
    }
    if (c.kind == LINKED_FILE) {
      ASSERT_EQ(link(at.c_str(), second_name.c_str()), 0);
    }
    chmod(at.c_str(), c.mode);
    const std::time_t when = c.old ? hour_ago : std::time(nullptr);
    const struct utimbuf times = {when, when};
    utime(at.c_str(), &times);
  }
  // A link of a temporary's name to a marked file elsewhere: neither goes.
  const std::string elsewhere = dir + ".elsewhere";
  std::ofstream(elsewhere) << "the user's";
  chmod(elsewhere.c_str(), 01600);
  fs::create_symlink(elsewhere, dir + "/.teaparty-" + dead + "-8");

  remove_leftovers(dir);

  for (const auto& c : cases) {
    struct stat st;
    const bool there = lstat((dir + "/" + c.name).c_str(), &st) == 0;
    EXPECT_EQ(there, c.after != GOES) << c.name;
    if (!there) continue;
    const mode_t finished = c.kind == FOLDER ? finished_folder_mode() : finished_file_mode();
    EXPECT_EQ(st.st_mode & 07777, c.after == FINISHED ? finished : c.mode) << c.name;
  }
  EXPECT_TRUE(fs::is_symlink(dir + "/.teaparty-" + dead + "-8"));
  EXPECT_TRUE(fs::exists(elsewhere));
  fs::remove_all(dir);
  fs::remove(elsewhere);
  fs::remove(second_name);
}

// The mark is the sticky bit with no permission for group or others, whatever the owner's.
TEST(Leftovers, TheMarkIsStickyAndPrivate) {
  const struct {
    mode_t mode;
    bool marked;
  } cases[] = {{01600, true}, {01700, true}, {01000, true}, {01400, true}, {0600, false},
               {01640, false}, {01601, false}, {03600, false}, {05600, false}, {0700, false}};
  for (const auto& c : cases) EXPECT_EQ(marked_unfinished(c.mode), c.marked) << std::oct << c.mode;
  EXPECT_TRUE(marked_unfinished(kUnfinishedFileMode));
  EXPECT_TRUE(marked_unfinished(kUnfinishedFolderMode));
  EXPECT_FALSE(marked_unfinished(finished_file_mode()));
  EXPECT_FALSE(marked_unfinished(finished_folder_mode()));
}
