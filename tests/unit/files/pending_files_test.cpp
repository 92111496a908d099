// pending_files_test.cpp - output written under temporary names and renamed into place: what
// stands at a final name decides whether it may be replaced (a regular file only, keeping its
// permissions); a refusal at any final name leaves every file as it was; temporary names stay
// short and never outlive the files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/pending_files.h"

namespace fs = std::filesystem;

namespace {

class PendingFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pending-files-test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  static std::vector<unsigned char> bytes(const std::string& text) { return {text.begin(), text.end()}; }
  static std::string text_of(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Every name in the folder, hidden ones included.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  std::string dir_;
};

}  // namespace

// Only a regular file may be replaced. Anything else at the second of two final names refuses
// the whole commit: the thing itself, a link's target and the old file at the first name all
// stay as they were, and no temporary file is left.
TEST_F(PendingFilesTest, OnlyRegularFilesAreReplacedAndARefusalKeepsEveryOldFile) {
  // what stands at side.png | text the error must contain
  const struct {
    const char* kind;
    const char* error;
  } cases[] = {
      {"folder", "is a folder"},
      {"fifo", "is not a regular file (a FIFO)"},
      {"link", "is a symbolic link"},
      {"dangling link", "is a symbolic link"},
  };
  for (const auto& c : cases) {
    const std::string kind = c.kind;
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    std::ofstream(path("front.png")) << "OLD";
    std::ofstream(path("target")) << "TARGET";
    if (kind == "folder") {
      fs::create_directory(path("side.png"));
      std::ofstream(path("side.png/inner")) << "inner";
    } else if (kind == "fifo") {
      ASSERT_EQ(mkfifo(path("side.png").c_str(), 0644), 0);
    } else {
      fs::create_symlink(kind == "link" ? path("target") : path("nowhere"), path("side.png"));
    }
    const std::vector<std::string> before = names();

    PendingFiles files;
    std::string error;
    ASSERT_TRUE(files.write(path("front.png"), bytes("NEW front"), error)) << error;
    ASSERT_TRUE(files.write(path("side.png"), bytes("NEW side"), error)) << error;
    EXPECT_FALSE(files.commit(error)) << kind;
    EXPECT_NE(error.find("'" + path("side.png") + "' " + c.error), std::string::npos) << kind << ": " << error;
    EXPECT_EQ(text_of(path("front.png")), "OLD") << kind;
    EXPECT_EQ(text_of(path("target")), "TARGET") << kind;
    EXPECT_EQ(names(), before) << kind << ": files were added or removed";
    if (kind == "folder") {
      EXPECT_EQ(text_of(path("side.png/inner")), "inner");
    } else if (kind == "fifo") {
      struct stat st;
      ASSERT_EQ(lstat(path("side.png").c_str(), &st), 0);
      EXPECT_TRUE(S_ISFIFO(st.st_mode));
    } else {
      EXPECT_TRUE(fs::is_symlink(path("side.png"))) << kind;
    }
  }
}

// A device node is never replaced: the null device itself as a final name (it cannot be
// planted without root; nothing is renamed onto it because the refusal comes first).
TEST_F(PendingFilesTest, ADeviceNodeIsRefused) {
  PendingFiles files;
  std::string error;
  ASSERT_TRUE(files.write(path("front.png"), bytes("NEW"), error)) << error;
  // Written beside /dev/null would need /dev; checking the name needs no write at all.
  EXPECT_FALSE(check_final_name("/dev/null", error));
  EXPECT_NE(error.find("'/dev/null' is not a regular file (a device)"), std::string::npos) << error;
  files.discard();
  EXPECT_TRUE(names().empty());
}

// A replaced file keeps its permissions; a new file gets the usual ones (the umask's).
TEST_F(PendingFilesTest, AReplacedFileKeepsItsPermissions) {
  std::ofstream(path("private.scene")) << "OLD";
  ASSERT_EQ(chmod(path("private.scene").c_str(), 0600), 0);
  std::ofstream(path("shared.png")) << "OLD";
  ASSERT_EQ(chmod(path("shared.png").c_str(), 0664), 0);
  const mode_t mask = umask(022);
  PendingFiles files;
  std::string error;
  ASSERT_TRUE(files.write(path("private.scene"), bytes("NEW"), error)) << error;
  ASSERT_TRUE(files.write(path("shared.png"), bytes("NEW"), error)) << error;
  ASSERT_TRUE(files.write(path("new.png"), bytes("NEW"), error)) << error;
  EXPECT_TRUE(files.commit(error)) << error;
  files.drop_backups();
  umask(mask);
  const struct {
    const char* name;
    mode_t mode;
  } expected[] = {{"private.scene", 0600}, {"shared.png", 0664}, {"new.png", 0644}};
  for (const auto& e : expected) {
    struct stat st;
    ASSERT_EQ(stat(path(e.name).c_str(), &st), 0) << e.name;
    EXPECT_EQ(st.st_mode & 07777, e.mode) << e.name;
    EXPECT_EQ(text_of(path(e.name)), "NEW") << e.name;
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"new.png", "private.scene", "shared.png"}));
}

// A commit can be undone until it is kept: every old file comes back, every new one goes.
TEST_F(PendingFilesTest, UndoPutsTheOldFilesBack) {
  std::ofstream(path("front.png")) << "OLD";
  PendingFiles files;
  std::string error;
  ASSERT_TRUE(files.write(path("front.png"), bytes("NEW"), error)) << error;
  ASSERT_TRUE(files.write(path("side.png"), bytes("NEW"), error)) << error;
  ASSERT_TRUE(files.commit(error)) << error;
  EXPECT_EQ(text_of(path("front.png")), "NEW");
  files.undo();
  EXPECT_EQ(text_of(path("front.png")), "OLD");
  EXPECT_EQ(names(), std::vector<std::string>{"front.png"});
}

// The longest name a file system takes (255 bytes) is written: the temporary name beside it
// does not grow with it.
TEST_F(PendingFilesTest, TheLongestNameIsWritten) {
  const std::string name = std::string(249, 'n') + ".scene";
  ASSERT_EQ(name.size(), 255u);
  std::string error;
  EXPECT_TRUE(write_file_whole(path(name), bytes("time = 5\n"), error)) << error;
  EXPECT_EQ(text_of(path(name)), "time = 5\n");
  EXPECT_EQ(names(), std::vector<std::string>{name});
}

// Every rename of a commit of several files fails in turn (tests/helpers/rename_faults.cpp), old files
// at some of the final names: each time the commit says why, every file that stood there is
// back as it was, with its permissions, and nothing new is left, not even hidden.
TEST_F(PendingFilesTest, EveryFailedRenameOfACommitPutsEveryOldFileBack) {
  const std::string control = path("../" + fs::path(dir_).filename().string() + ".faults");
  const std::string log = control + ".log";
  setenv("RENAME_FAULTS", control.c_str(), 1);
  // final name | what stands there before (nullptr: nothing) | its mode
  const struct {
    const char* name;
    const char* old;
    mode_t mode;
  } outputs[] = {{"front.png", "OLD front", 0640}, {"side.png", nullptr, 0}, {"perspective.png", "OLD perspective", 0600},
                 {"s.scene", nullptr, 0}};
  auto stand = [&] {
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    std::ofstream(path("other.txt")) << "other";
    for (const auto& o : outputs) {
      if (!o.old) continue;
      std::ofstream(path(o.name)) << o.old;
      chmod(path(o.name).c_str(), o.mode);
    }
  };
  auto state = [&] {
    std::vector<std::string> out;
    for (const std::string& name : names()) {
      struct stat st;
      lstat(path(name).c_str(), &st);
      out.push_back(name + " " + std::to_string(st.st_mode & 07777) + " " + text_of(path(name)));
    }
    return out;
  };
  auto commit = [&](std::string& error) {
    PendingFiles files;
    for (const auto& o : outputs)
      if (!files.write(path(o.name), bytes(std::string("NEW ") + o.name), error)) return false;
    if (!files.commit(error)) return false;
    files.drop_backups();
    return true;
  };
  // Where hard links are not possible, an old file is kept as a whole copy instead: never moved
  // aside, so no rename of its own.
  for (const std::string mode : {"", "no-link "}) {
    // How many renames a whole commit makes, counted as it makes them.
    stand();
    fs::remove(log);
    std::ofstream(control) << mode;
    setenv("RENAME_FAULTS_LOG", log.c_str(), 1);
    std::string error;
    ASSERT_TRUE(commit(error)) << mode << error;
    unsetenv("RENAME_FAULTS_LOG");
    const std::string renames = text_of(log);
    const long count = std::count(renames.begin(), renames.end(), '\n');
    ASSERT_GE(count, 4) << mode << renames;
    for (long k = 1; k <= count; ++k) {
      stand();
      const std::vector<std::string> before = state();
      std::ofstream(control) << mode << "fail " << k;
      const std::string label = "[" + mode + "rename " + std::to_string(k) + " of " + std::to_string(count) + "]";
      EXPECT_FALSE(commit(error)) << label << " failed, and the commit said it was made";
      EXPECT_NE(error.find("Input/output error"), std::string::npos) << label << ": " << error;
      EXPECT_EQ(state(), before) << label << " failed";
    }
  }
  unsetenv("RENAME_FAULTS");
  fs::remove(control);
  fs::remove(log);
}

// On a file system without hard links or renameat2's flags, a process killed (SIGKILL, nothing
// can clean up) at any rename of a commit that replaces files leaves at each final name a whole
// file, the old one or the new, never nothing; its mode is the one it had.
TEST_F(PendingFilesTest, AKillAtAnyRenameLeavesAWholeFileAtEveryName) {
  const std::string control = path("../" + fs::path(dir_).filename().string() + ".faults");
  const std::string log = control + ".log";
  setenv("RENAME_FAULTS", control.c_str(), 1);
  const char* const outputs[] = {"front.png", "s.scene"};
  auto stand = [&] {
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    for (const char* name : outputs) {
      std::ofstream(path(name)) << "OLD " << name;
      chmod(path(name).c_str(), 0640);
    }
  };
  auto commit = [&] {
    PendingFiles files;
    std::string error;
    for (const char* name : outputs)
      if (!files.write(path(name), bytes(std::string("NEW ") + name), error)) return false;
    if (!files.commit(error)) return false;
    files.drop_backups();
    return true;
  };
  const std::string mode = "no-renameat2 no-link ";
  stand();
  std::ofstream(control) << mode;
  setenv("RENAME_FAULTS_LOG", log.c_str(), 1);
  fs::remove(log);
  ASSERT_TRUE(commit());
  unsetenv("RENAME_FAULTS_LOG");
  const std::string renames = text_of(log);
  const long count = std::count(renames.begin(), renames.end(), '\n');
  ASSERT_GE(count, 2) << renames;
  for (long k = 1; k <= count + 1; ++k) {
    stand();
    std::ofstream(control) << mode << "signal " << k << " " << SIGKILL;
    const pid_t child = fork();
    if (child == 0) _exit(commit() ? 0 : 1);
    ASSERT_GT(child, 0);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string label = "[killed at rename " + std::to_string(k) + " of " + std::to_string(count) + "]";
    if (k <= count) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << label << " " << status;
    }
    for (const char* name : outputs) {
      const std::string held = text_of(path(name));
      EXPECT_TRUE(held == std::string("OLD ") + name || held == std::string("NEW ") + name)
          << label << " " << name << " holds '" << held << "'" << (fs::exists(path(name)) ? "" : " (nothing there)");
      struct stat st;
      if (lstat(path(name).c_str(), &st) == 0) {
        EXPECT_EQ(st.st_mode & 07777, 0640u) << label << " " << name;
      }
    }
  }
  unsetenv("RENAME_FAULTS");
}
