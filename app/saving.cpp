// saving.cpp - Ctrl+S and Ctrl+P over the panel: the scene file, and the views' pictures with
// the scene file and the scene as glTF, each written whole or not at all, and the note that
// says so.
#include "app/saving.h"

#include "app/kept_files.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "base/paths.h"
#include "base/quoted.h"
#include "files/leftovers.h"
#include "files/new_folder.h"
#include "files/pending_files.h"
#include "files/stop_signals.h"
#include "glui/glui.h"

namespace {

constexpr double kNoteSeconds = 6;  // long enough to read a path
constexpr double kFailureNoteSeconds = 12;  // a path and why it could not be written

GLUI* save_panel = nullptr;
std::string save_folder;

// name in dir as the viewer's notes show it: in the current folder without "./".
std::string saved_in(const std::string& dir, const std::string& name) {
  return in_folder(dir == "." ? "" : dir, name);
}

// dir/base + ending, then dir/base-2 + ending, ...: the names a save takes the first free one of.
NewNames dated_names(const std::string& dir, const std::string& base, const std::string& ending) {
  return [dir, base, ending](int n) {
    return saved_in(dir, n == 1 ? base + ending : base + "-" + std::to_string(n) + ending);
  };
}

void note(const std::string& text, double seconds = kNoteSeconds) {
  std::fprintf(stderr, "teaparty: %s\n", text.c_str());
  if (save_panel) save_panel->show_note(text, seconds);
}

void on_shortcut(char letter) {
  if (letter != 'S' && letter != 'P') return;
  // What a save keeps is what the panel shows, typing not yet entered included.
  if (const GLUI_Spinner* refused = save_panel ? save_panel->commit_typing() : nullptr) {
    note(std::string(letter == 'S' ? "Scene" : "Views") + " not saved: the text typed in \"" + refused->get_name() +
             "\" is not a number",
         kFailureNoteSeconds);
    return;
  }
  std::string where, error;
  if (letter == 'S') {
    if (save_scene_now(save_folder, std::time(nullptr), where, error))
      note("Scene saved: " + shown(where, SHOWN_PATH_MAX));
    else
      note("Scene not saved: " + error, kFailureNoteSeconds);
  } else if (letter == 'P') {
    if (save_pictures_now(save_folder, std::time(nullptr), where, error))
      note("Views saved with teaparty.scene and teaparty.glb: " + shown(where + "/", SHOWN_PATH_MAX));
    else
      note("Views not saved: " + error, kFailureNoteSeconds);
  }
}

}  // namespace

void save_from_panel(GLUI* panel, const std::string& save_dir) {
  save_panel = panel;
  save_folder = save_dir;
  panel->set_shortcut_handler(on_shortcut);
}

bool save_scene_now(const std::string& save_dir, std::time_t when, std::string& path, std::string& error) {
  // What the scene's variables, and so the panel's controls, hold now.
  const std::vector<unsigned char> bytes = scene_bytes(Scene::capture());
  StopSignalsDeferred deferred;
  remove_leftovers(save_dir);
  return write_new_file(dated_names(save_dir, dated_name(when), ".scene"), bytes, path, error);
}

bool save_pictures_now(const std::string& save_dir, std::time_t when, std::string& folder, std::string& error) {
  std::vector<SavedFile> files;
  return kept_view_files(files, error) && save_folder_now(save_dir, when, files, folder, error);
}

bool save_folder_now(const std::string& save_dir, std::time_t when, const std::vector<SavedFile>& files,
                     std::string& folder, std::string& error) {
  StopSignalsDeferred deferred;
  remove_leftovers(save_dir);
  const std::string base = dated_name(when);
  const std::string hidden = saved_in(save_dir, "." + base + ".partial-" + std::to_string(getpid()));
  return write_new_folder(hidden, dated_names(save_dir, base, ""), files, folder, error);
}
