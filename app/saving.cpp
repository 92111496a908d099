// saving.cpp - Ctrl+S and Ctrl+P over the panel: the scene file, and the views' pictures with
// the scene file and the scene as glTF, each written whole or not at all, and the note that
// says so.
#include "app/saving.h"

#include <GL/glut.h>
#include <unistd.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "base/paths.h"
#include "base/quoted.h"
#include "export/scene_export.h"
#include "files/leftovers.h"
#include "files/new_folder.h"
#include "files/pending_files.h"
#include "files/png_file.h"
#include "files/stop_signals.h"
#include "glui/glui.h"
#include "options/scene_file.h"
#include "options/scene_options.h"
#include "render/render.h"
#include "scene/handles.h"

namespace {

constexpr double kNoteSeconds = 6;  // long enough to read a path
constexpr double kFailureNoteSeconds = 12;  // a path and why it could not be written

GLUI* save_panel = nullptr;
std::string save_folder;

// "teaparty-20261216-142005" for the local time when.
std::string dated_name(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[64];
  std::strftime(text, sizeof text, "teaparty-%Y%m%d-%H%M%S", &local);
  return text;
}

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

// The scene file of scene.
std::vector<unsigned char> scene_bytes(const Scene& scene) {
  const std::string text = scene_file_text(scene_options(), scene);
  return std::vector<unsigned char>(text.begin(), text.end());
}

// One view's pixels, read from its back buffer between drawing the frame and showing it, so
// they are the window's own whatever covers it on the screen.
struct ViewPicture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // rows top to bottom
};

// False, with why in error, for a window too large for a picture: asked before its pixels are
// read, which would take gigabytes for nothing.
bool read_view(int view, ViewPicture& p, std::string& error) {
  glutSetWindow(window[view]);
  p.width = glutGet(GLUT_WINDOW_WIDTH);
  p.height = glutGet(GLUT_WINDOW_HEIGHT);
  error = png_size_refusal(p.width, p.height);
  if (!error.empty()) return false;
  render_view_frame(view, draw_scene_graph);
  std::vector<unsigned char> rows(static_cast<size_t>(p.width) * p.height * 3);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, p.width, p.height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  glutSwapBuffers();  // and shown, as display would show it
  rgb_top_down(rows.data(), p.width, p.height, 3, p.rgb);
  return true;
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
  // The scene and the pictures of the same moment: nothing runs between them.
  // One scene for the file and the glTF: the pictures are read from what the windows drew of it.
  const Scene shown_scene = Scene::capture();
  const std::vector<unsigned char> scene = scene_bytes(shown_scene);
  const int previous = glutGetWindow();
  const char* const names[] = {"front.png", "side.png", "perspective.png"};
  std::vector<unsigned char> pngs[3];
  for (int v = FRONT_WINDOW; v <= PERSPECTIVE_WINDOW; ++v) {
    ViewPicture p;
    if (!read_view(v, p, error) || !png_bytes(p.width, p.height, p.rgb, pngs[v], error)) {
      error = std::string(names[v]) + ": " + error;
      if (previous) glutSetWindow(previous);
      return false;
    }
  }
  // Read in the last view's context, with the view windows' GL state.
  std::vector<unsigned char> gltf;
  const bool exported = scene_gltf_bytes(scene_options(), shown_scene, "teaparty", GltfFormat::BINARY, gltf, error);
  if (previous) glutSetWindow(previous);
  if (!exported) return false;
  std::vector<SavedFile> files;
  for (int v = FRONT_WINDOW; v <= PERSPECTIVE_WINDOW; ++v) files.push_back({names[v], std::move(pngs[v])});
  files.push_back({"teaparty.scene", scene});
  files.push_back({"teaparty.glb", gltf});
  return save_folder_now(save_dir, when, files, folder, error);
}

bool save_folder_now(const std::string& save_dir, std::time_t when, const std::vector<SavedFile>& files,
                     std::string& folder, std::string& error) {
  StopSignalsDeferred deferred;
  remove_leftovers(save_dir);
  const std::string base = dated_name(when);
  const std::string hidden = saved_in(save_dir, "." + base + ".partial-" + std::to_string(getpid()));
  return write_new_folder(hidden, dated_names(save_dir, base, ""), files, folder, error);
}
