// saving_test.cpp - the viewer's saves as they meet other programs and the file system: two
// viewers saving into one folder at once never overwrite each other, whatever the file system
// offers for a rename that does not replace; a rename that fails at any step leaves the folder
// as it was; a signal during a save leaves nothing; a later save takes away what a killed one
// left, and nothing else; every message shows the folder's name escaped, on one line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/saving.h"
#include "options/scene_file.h"
#include "options/scene_options.h"
#include "scene/state.h"

namespace fs = std::filesystem;

namespace {

constexpr std::time_t kWhen = 1797430805;  // 2026-12-16 14:20:05 UTC

std::string text_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> bytes(const std::string& text) { return {text.begin(), text.end()}; }

class SavingTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    char pattern[] = "/tmp/teaparty-keep-test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    saves_ = dir_ + "/saves";
    fs::create_directory(saves_);
    control_ = dir_ + "/faults";
    setenv("RENAME_FAULTS", control_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("RENAME_FAULTS");
    unsetenv("RENAME_FAULTS_LOG");
    fs::remove_all(dir_);
  }

  // What tests/helpers/rename_faults.cpp is to do from the next call on (words of their own each time,
  // so that its count starts again even when they say the same).
  void faults(const std::string& words) { std::ofstream(control_) << words << "\n# " << ++said_; }

  // Everything in the save folder, hidden names included, with what each file holds.
  std::map<std::string, std::string> contents() const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(saves_))
      out[fs::relative(e.path(), saves_).string()] = e.is_directory() ? "(folder)" : text_of(e.path());
    return out;
  }

  std::string dir_, saves_, control_;
  int said_ = 0;
};

// Runs save(writer, i) for i = 1..count in each of two processes at once; each line of the
// result is what one save said: "PATH\tWHAT" for a save that says it wrote WHAT at PATH.
std::vector<std::string> race(int count, std::string (*save)(char writer, int i)) {
  int pipes[2][2];
  pid_t pids[2];
  for (int w = 0; w < 2; ++w) {
    if (pipe(pipes[w]) != 0) return {};
    pids[w] = fork();
    if (pids[w] == 0) {
      close(pipes[w][0]);
      std::string said;
      for (int i = 1; i <= count; ++i) said += save(static_cast<char>('A' + w), i) + "\n";
      const char* p = said.data();
      for (size_t left = said.size(); left > 0;) {
        const ssize_t n = write(pipes[w][1], p, left);
        if (n <= 0) _exit(1);
        p += n;
        left -= static_cast<size_t>(n);
      }
      _exit(0);
    }
    close(pipes[w][1]);
  }
  std::vector<std::string> lines;
  for (int w = 0; w < 2; ++w) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(pipes[w][0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(pipes[w][0]);
    int status = 0;
    waitpid(pids[w], &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer " << w << " ended with " << status;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  return lines;
}

std::string race_folder;

// A Ctrl+S of the writer's own scene (its teapot-x says who and which); "" when it failed.
std::string save_scene_of(char writer, int i) {
  teapot_x = static_cast<float>(writer == 'A' ? i : -i);
  std::string path, error;
  if (!save_scene_now(race_folder, kWhen, path, error)) return "not saved: " + error;
  char value[32];
  std::snprintf(value, sizeof value, "teapot-x = %d", writer == 'A' ? i : -i);
  return path + "\t" + value;
}

// A Ctrl+P's folder holding one file that says who wrote it.
std::string save_folder_of(char writer, int i) {
  const std::string what = std::string(1, writer) + std::to_string(i);
  std::string folder, error;
  if (!save_folder_now(race_folder, kWhen, {{"who", bytes(what)}, {"more", bytes(what)}}, folder, error))
    return "not saved: " + error;
  return folder + "/who\t" + what;
}

// The line of the file's text that starts with the start of what.
std::string line_like(const std::string& text, const std::string& what) {
  const std::string start = what.substr(0, what.find('=') == std::string::npos ? what.size() : what.find('='));
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, start.size(), start) == 0) return line;
  return "";
}

}  // namespace

// Two viewers saving into one folder at the same second, 200 times each, Ctrl+S and Ctrl+P:
// every save says it was saved, every name it names holds what that save wrote, and there are
// as many saves as messages. On a file system with renameat2's RENAME_NOREPLACE, without it,
// and without hard links either.
TEST_F(SavingTest, TwoViewersSavingAtOnceNeverOverwriteEachOther) {
  race_folder = saves_;
  for (const char* mode : {"", "no-renameat2", "no-renameat2 no-link"}) {
    fs::remove_all(saves_);
    fs::create_directory(saves_);
    faults(mode);
    const struct {
      const char* kind;
      std::string (*save)(char, int);
    } kinds[] = {{"Ctrl+S", save_scene_of}, {"Ctrl+P", save_folder_of}};
    size_t messages = 0;
    for (const auto& k : kinds) {
      const std::vector<std::string> said = race(200, k.save);
      ASSERT_EQ(said.size(), 400u) << "[" << mode << "] " << k.kind;
      messages += said.size();
      std::vector<std::string> wrong;  // what each save that lied said, and what its name holds
      for (const std::string& line : said) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) {
          wrong.push_back(line);
          continue;
        }
        const std::string path = line.substr(0, tab), what = line.substr(tab + 1);
        const std::string held = text_of(path);
        if (held != what && line_like(held, what) != what)
          wrong.push_back("'" + what + "' at " + path + ", which holds '" + line_like(held, what) + "'");
      }
      EXPECT_TRUE(wrong.empty()) << "[" << mode << "] " << k.kind << ": " << wrong.size() << " of " << said.size()
                                 << " saves wrote elsewhere than they said, the first: " << (wrong.empty() ? "" : wrong[0]);
    }
    size_t saved = 0;
    for (const auto& e : fs::directory_iterator(saves_)) {
      EXPECT_NE(e.path().filename().string()[0], '.') << "[" << mode << "] left " << e.path();
      ++saved;
    }
    EXPECT_EQ(saved, messages) << "[" << mode << "] saves in the folder against \"saved\" messages";
  }
}

// A name taken by anything (a file, a link to nowhere, an empty folder) is passed over, never
// replaced, however the rename that does not replace is made.
TEST_F(SavingTest, ANameTakenByAnythingIsPassedOver) {
  for (const char* mode : {"", "no-renameat2", "no-renameat2 no-link"}) {
    for (const char* kind : {"file", "dangling link", "empty folder"}) {
      fs::remove_all(saves_);
      fs::create_directory(saves_);
      faults(mode);
      for (const char* taken : {"teaparty-20261216-142005", "teaparty-20261216-142005.scene"}) {
        const std::string at = saves_ + "/" + taken;
        if (std::string(kind) == "file") std::ofstream(at) << "OLD";
        if (std::string(kind) == "dangling link") fs::create_symlink(dir_ + "/nowhere", at);
        if (std::string(kind) == "empty folder") fs::create_directory(at);
      }
      const auto before = contents();
      std::string scene, folder, error;
      ASSERT_TRUE(save_scene_now(saves_, kWhen, scene, error)) << mode << " " << kind << ": " << error;
      ASSERT_TRUE(save_folder_now(saves_, kWhen, {{"front.png", bytes("NEW")}}, folder, error))
          << mode << " " << kind << ": " << error;
      EXPECT_EQ(scene, saves_ + "/teaparty-20261216-142005-2.scene") << "[" << mode << "] over a " << kind;
      EXPECT_EQ(folder, saves_ + "/teaparty-20261216-142005-2") << "[" << mode << "] over a " << kind;
      auto after = contents();
      for (const auto& [name, held] : before) EXPECT_EQ(after[name], held) << "[" << mode << "] " << kind << " " << name;
      EXPECT_EQ(after.size(), before.size() + 3) << "[" << mode << "] over a " << kind;
    }
  }
}

// Ctrl+P's renames fail one after the other (each file into the hidden folder, then the
// folder into place): each time the note says why, the save folder holds exactly what it held
// (an earlier save, another file), and nothing new is left, not even hidden.
TEST_F(SavingTest, EveryFailedRenameOfCtrlPLeavesTheFolderAsItWas) {
  const std::vector<SavedFile> files = {{"front.png", bytes("F")},      {"side.png", bytes("S")},
                                       {"perspective.png", bytes("P")}, {"teaparty.scene", bytes("T")},
                                       {"teaparty.glb", bytes("G")}};
  std::string folder, error;
  ASSERT_TRUE(save_folder_now(saves_, kWhen, files, folder, error)) << error;
  std::ofstream(saves_ + "/mine.scene") << "time = 3\n";
  const auto before = contents();
  // How many renames a save makes, counted as it makes them.
  const std::string log = dir_ + "/renames";
  setenv("RENAME_FAULTS_LOG", log.c_str(), 1);
  ASSERT_TRUE(save_folder_now(saves_, kWhen, files, folder, error)) << error;
  unsetenv("RENAME_FAULTS_LOG");
  fs::remove_all(folder);
  ASSERT_EQ(contents(), before);
  std::istringstream renames(text_of(log));
  const long count = std::count(std::istreambuf_iterator<char>(renames), std::istreambuf_iterator<char>(), '\n');
  // A rename a file, then the folder's, the first taken name tried too.
  ASSERT_GE(count, 6) << text_of(log);
  for (long k = 1; k <= count; ++k) {
    faults("fail " + std::to_string(k));
    EXPECT_FALSE(save_folder_now(saves_, kWhen, files, folder, error)) << "rename " << k;
    EXPECT_NE(error.find("Input/output error"), std::string::npos) << "rename " << k << ": " << error;
    EXPECT_EQ(error.find(".partial-"), std::string::npos) << "rename " << k << " named the hidden folder: " << error;
    EXPECT_EQ(contents(), before) << "rename " << k << " failed";
  }
}

// Saves cut short by SIGKILL leave hidden partial folders, marked as unfinished: a later save
// takes away those of processes that are gone, once they have lain untouched for a while.
// Nothing else goes: not a live process's, not a fresh one (a viewer on another machine may be
// filling it), not a name of another pattern, not a file of that name, not a folder of that
// name without the mark (a user's own, holding the user's files), not a link of that name to a
// folder, not a folder with a folder in it (nor any file beside that folder), not another
// user's folder.
TEST_F(SavingTest, ALaterSaveTakesAwayOnlyTheLeftoversOfProcessesGone) {
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const pid_t living = fork();  // another viewer, saving
  if (living == 0) {
    pause();
    _exit(0);
  }
  ASSERT_GT(living, 0);
  struct Ended {
    pid_t pid;
    ~Ended() {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } ended{living};
  const std::string dead = std::to_string(gone), alive = std::to_string(living);
  // name | a folder (else a file) | lain untouched for an hour | marked unfinished | taken away
  const struct {
    std::string name;
    bool folder, old, marked, goes;
  } cases[] = {
      {".teaparty-20261216-142005.partial-" + dead, true, true, true, true},
      {".teaparty-20261216-142005.partial-" + alive, true, true, true, false},
      {".teaparty-20261216-142006.partial-" + dead, true, false, true, false},
      {".teaparty-20261216-14200x.partial-" + dead, true, true, true, false},
      {".teaparty-20261216-142007.partial-" + dead + "x", true, true, true, false},
      {".teaparty-20261216-142008.partial-0" + dead, true, true, true, false},
      {"teaparty-20261216-142005.partial-" + dead, true, true, true, false},
      {".teaparty-20261216-142009.partial-" + dead, false, true, true, false},
      {".teaparty-20261216-142013.partial-" + dead, true, true, false, false},
  };
  const std::time_t hour_ago = std::time(nullptr) - 3600;
  for (const auto& c : cases) {
    const std::string at = saves_ + "/" + c.name;
    if (c.folder) {
      fs::create_directory(at);
      std::ofstream(at + "/front.png") << "half";
      chmod(at.c_str(), c.marked ? 01700 : 0755);
    } else {
      std::ofstream(at) << "a file";
    }
    const struct utimbuf times = {c.old ? hour_ago : std::time(nullptr), c.old ? hour_ago : std::time(nullptr)};
    utime(at.c_str(), &times);
  }
  const std::string nested = saves_ + "/.teaparty-20261216-142010.partial-" + dead;
  fs::create_directories(nested + "/inner");
  std::ofstream(nested + "/front.png") << "not a save's";
  chmod(nested.c_str(), 01700);
  const struct utimbuf times = {hour_ago, hour_ago};
  utime(nested.c_str(), &times);
  // A link of a leftover's name to a folder of the user's elsewhere.
  const std::string elsewhere = dir_ + "/elsewhere", link = saves_ + "/.teaparty-20261216-142011.partial-" + dead;
  fs::create_directory(elsewhere);
  std::ofstream(elsewhere + "/front.png") << "the user's";
  chmod(elsewhere.c_str(), 01700);
  fs::create_directory_symlink(elsewhere, link);
  utime(elsewhere.c_str(), &times);
  // Another user's leftover (a uid that is not this process's), where this process may give
  // its folders away (as root).
  const std::string theirs = saves_ + "/.teaparty-20261216-142012.partial-" + dead;
  fs::create_directory(theirs);
  std::ofstream(theirs + "/front.png") << "theirs";
  chmod(theirs.c_str(), 01700);
  const bool given_away = geteuid() == 0 && chown(theirs.c_str(), geteuid() + 4242, getegid()) == 0;
  utime(theirs.c_str(), &times);

  for (const char* save : {"Ctrl+S", "Ctrl+P"}) {
    std::string path, error;
    const bool saved = std::string(save) == "Ctrl+S"
                           ? save_scene_now(saves_, kWhen, path, error)
                           : save_folder_now(saves_, kWhen, {{"front.png", bytes("NEW")}}, path, error);
    ASSERT_TRUE(saved) << save << ": " << error;
    for (const auto& c : cases)
      EXPECT_EQ(fs::exists(fs::symlink_status(saves_ + "/" + c.name)), !c.goes) << save << ": " << c.name;
    EXPECT_TRUE(fs::is_directory(nested + "/inner")) << save;
    EXPECT_EQ(text_of(nested + "/front.png"), "not a save's") << save;
    EXPECT_TRUE(fs::is_symlink(link)) << save;
    EXPECT_EQ(text_of(elsewhere + "/front.png"), "the user's") << save;
    if (given_away) {
      EXPECT_EQ(text_of(theirs + "/front.png"), "theirs") << save;
    }
    fs::remove_all(path);
    // The leftover again, for the next kind of save.
    fs::create_directory(saves_ + "/" + cases[0].name);
    chmod((saves_ + "/" + cases[0].name).c_str(), 01700);
    utime((saves_ + "/" + cases[0].name).c_str(), &times);
  }
}

// A stop signal in the middle of Ctrl+P (sent as each of its renames is made) ends the viewer
// by that signal, and nothing of the save is left, not even hidden: no folder at all, or at
// the last rename the whole one. A signal the viewer ignores stays ignored, and the save is made.
TEST_F(SavingTest, AStopSignalDuringASaveLeavesNothingHalfDone) {
  const std::vector<SavedFile> files = {{"front.png", bytes("F")}, {"side.png", bytes("S")}, {"more", bytes("M")}};
  const std::map<std::string, std::string> whole = {{"teaparty-20261216-142005", "(folder)"},
                                                    {"teaparty-20261216-142005/front.png", "F"},
                                                    {"teaparty-20261216-142005/side.png", "S"},
                                                    {"teaparty-20261216-142005/more", "M"}};
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    for (int at = 1; at <= 4; ++at) {
      for (bool ignored : {false, true}) {
        fs::remove_all(saves_);
        fs::create_directory(saves_);
        faults("signal " + std::to_string(at) + " " + std::to_string(sig));
        const pid_t saver = fork();
        if (saver == 0) {
          if (ignored) signal(sig, SIG_IGN);
          std::string folder, error;
          _exit(save_folder_now(saves_, kWhen, files, folder, error) ? 0 : 1);
        }
        ASSERT_GT(saver, 0);
        int status = 0;
        waitpid(saver, &status, 0);
        const std::string label = "[" + std::string(strsignal(sig)) + (ignored ? " ignored" : "") + " at rename " +
                                  std::to_string(at) + "]";
        const auto left = contents();
        if (ignored) {
          EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << label << " status " << status;
          EXPECT_EQ(left, whole) << label;
          continue;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << label << " status " << status;
        EXPECT_TRUE(left.empty() || left == whole) << label << " left " << left.size() << " names, the first "
                                                    << (left.empty() ? "" : left.begin()->first);
        EXPECT_EQ(left.empty(), at < 4) << label;
      }
    }
  }
}

// Every message of a save that names the folder shows it as the tool's messages show input:
// escaped, on one line, nothing reaching the terminal as a control sequence.
TEST_F(SavingTest, MessagesShowTheFolderEscaped) {
  const std::string hostile = saves_ + "/\x1b]0;owned\x07\x1b[31mred\nline";
  const std::string shown = saves_ + "/\\x1b]0;owned\\x07\\x1b[31mred\\nline";
  // save | whether the folder is there | which rename fails (0: none) | what its error must hold
  const struct {
    const char* save;
    bool folder;
    int failing;
    std::string error;
  } cases[] = {
      {"Ctrl+S", false, 0, "could not write '" + shown + "/teaparty-20261216-142005.scene': No such file or directory"},
      {"Ctrl+P", false, 0, "could not make a folder in '" + shown + "': No such file or directory"},
      {"Ctrl+S", true, 1, "could not write '" + shown + "/teaparty-20261216-142005.scene': Input/output error"},
      {"Ctrl+P", true, 1, "could not write '" + shown + "/teaparty-20261216-142005/front.png': Input/output error"},
      {"Ctrl+P", true, 2, "could not write '" + shown + "/teaparty-20261216-142005': Input/output error"},
  };
  for (const auto& c : cases) {
    fs::remove_all(hostile);
    if (c.folder) fs::create_directory(hostile);
    faults(c.failing ? "fail " + std::to_string(c.failing) : "");
    std::string path, error;
    const bool saved = std::string(c.save) == "Ctrl+S"
                           ? save_scene_now(hostile, kWhen, path, error)
                           : save_folder_now(hostile, kWhen, {{"front.png", bytes("NEW")}}, path, error);
    EXPECT_FALSE(saved) << c.save;
    EXPECT_EQ(error, c.error) << c.save << " at rename " << c.failing;
  }
}

// A save killed (SIGKILL: nothing can clean up) at each of its renames, on a file system with
// renameat2's flags and on one with neither them nor hard links: no name shows a save that is
// not whole (an empty file or folder claimed for the rename is refused by the scene reader, an
// unfinished file never read as a scene), and once what it left has lain a while, the next save
// takes all of it away, hidden temporaries included, and keeps every whole save.
TEST_F(SavingTest, AKilledSaveLeavesNothingThatPassesForOneAndTheNextSaveClearsIt) {
  const std::vector<SavedFile> files = {{"front.png", bytes("F")}, {"teaparty.scene", bytes("time = 3\n")}};
  const std::vector<SceneOption>& options = scene_options();
  auto save = [&](bool scene, std::string& path, std::string& error) {
    return scene ? save_scene_now(saves_, kWhen, path, error) : save_folder_now(saves_, kWhen, files, path, error);
  };
  for (const char* mode : {"", "no-renameat2 no-link"}) {
    for (bool scene : {true, false}) {
      const std::string log = dir_ + "/renames";
      fs::remove_all(saves_);
      fs::create_directory(saves_);
      faults(mode);
      setenv("RENAME_FAULTS_LOG", log.c_str(), 1);
      fs::remove(log);
      std::string path, error;
      ASSERT_TRUE(save(scene, path, error)) << error;
      unsetenv("RENAME_FAULTS_LOG");
      const std::string whole_scene = text_of(scene ? path : path + "/teaparty.scene");
      std::istringstream renames(text_of(log));
      const long count = std::count(std::istreambuf_iterator<char>(renames), std::istreambuf_iterator<char>(), '\n');
      for (long k = 1; k <= count; ++k) {
        const std::string label = std::string("[") + mode + (scene ? "] Ctrl+S" : "] Ctrl+P") + " killed at rename " +
                                  std::to_string(k) + " of " + std::to_string(count);
        fs::remove_all(saves_);
        fs::create_directory(saves_);
        faults(std::string(mode) + " signal " + std::to_string(k) + " " + std::to_string(SIGKILL));
        const pid_t saver = fork();
        if (saver == 0) _exit(save(scene, path, error) ? 0 : 1);
        ASSERT_GT(saver, 0);
        int status = 0;
        waitpid(saver, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << label << " status " << status;
        faults(mode);
        // What a user or a program reading the folder now finds under the saves' names.
        size_t whole = 0;
        for (const auto& e : fs::directory_iterator(saves_)) {
          const std::string name = e.path().filename().string();
          if (name[0] == '.') continue;
          const std::string scene_file = scene ? e.path().string() : e.path().string() + "/teaparty.scene";
          SceneValues values;
          std::string refusal;
          if (read_scene_file(scene_file, options, values, refusal)) {
            EXPECT_EQ(text_of(scene_file), whole_scene) << label << ": " << name;
            ++whole;
          }
        }
        // Everything left lies untouched an hour; the next save takes away what is not whole.
        const struct utimbuf hour_ago = {std::time(nullptr) - 3600, std::time(nullptr) - 3600};
        for (const auto& e : fs::directory_iterator(saves_)) utime(e.path().c_str(), &hour_ago);
        ASSERT_TRUE(save(scene, path, error)) << label << ": the next save: " << error;
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(saves_)) left.push_back(e.path().filename().string());
        EXPECT_EQ(left.size(), whole + 1) << label << ": whole saves " << whole << ", the first left "
                                          << (left.empty() ? "" : left[0]);
        for (const std::string& name : left) EXPECT_NE(name[0], '.') << label << ": left " << name;
      }
    }
  }
}
