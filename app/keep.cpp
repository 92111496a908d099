// keep.cpp - Ctrl+S and Ctrl+P over the panel: the scene file, and the views' pictures with
// the scene file and the scene as glTF, each written whole or not at all, and the note that
// says so.
#include "app/keep.h"

#include <GL/glut.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/paths.h"
#include "export/scene_export.h"
#include "files/pending_files.h"
#include "files/png_file.h"
#include "glui/glui.h"
#include "options/scene_file.h"
#include "options/scene_options.h"
#include "render/render.h"
#include "scene/handles.h"

namespace {

constexpr double kNoteSeconds = 6;  // long enough to read a path

GLUI* keep_panel = nullptr;
std::string keep_dir;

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

bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// dir/base + ending, or dir/base-2 + ending, ... : the first name not taken.
std::string free_name(const std::string& dir, const std::string& base, const std::string& ending) {
  std::string path = saved_in(dir, base + ending);
  for (int n = 2; exists(path); ++n) path = saved_in(dir, base + "-" + std::to_string(n) + ending);
  return path;
}

// The scene file of what the scene's variables, and so the panel's controls, hold now.
std::vector<unsigned char> scene_bytes() {
  const std::vector<SceneOption>& options = scene_options();
  const std::string text = scene_file_text(options, live_scene_values(options));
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

void remove_folder(const std::string& dir, const std::vector<std::string>& names) {
  for (const std::string& n : names) std::remove(saved_in(dir, n).c_str());
  rmdir(dir.c_str());
}

// A message about a file in the hidden folder, told in the name the user would have seen.
std::string as_final(std::string error, const std::string& hidden, const std::string& final_folder) {
  for (size_t at = error.find(hidden); at != std::string::npos; at = error.find(hidden, at + final_folder.size()))
    error.replace(at, hidden.size(), final_folder);
  return error;
}

void note(const std::string& text) {
  std::fprintf(stderr, "teaparty: %s\n", text.c_str());
  if (keep_panel) keep_panel->show_note(text, kNoteSeconds);
}

void on_shortcut(char letter) {
  std::string where, error;
  if (letter == 'S') {
    if (save_scene_now(keep_dir, std::time(nullptr), where, error))
      note("Scene saved: " + where);
    else
      note("Scene not saved: " + error);
  } else if (letter == 'P') {
    if (save_pictures_now(keep_dir, std::time(nullptr), where, error))
      note("Views saved: " + where + "/");
    else
      note("Views not saved: " + error);
  }
}

}  // namespace

void keep_from_panel(GLUI* panel, const std::string& save_dir) {
  keep_panel = panel;
  keep_dir = save_dir;
  panel->set_shortcut_handler(on_shortcut);
}

bool save_scene_now(const std::string& save_dir, std::time_t when, std::string& path, std::string& error) {
  path = free_name(save_dir, dated_name(when), ".scene");
  return write_file_whole(path, scene_bytes(), error);
}

bool save_pictures_now(const std::string& save_dir, std::time_t when, std::string& folder, std::string& error) {
  // The scene and the pictures of the same moment: nothing runs between them.
  const std::vector<unsigned char> scene = scene_bytes();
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
  const std::vector<SceneOption>& options = scene_options();
  const std::vector<unsigned char> gltf =
      scene_gltf_bytes(options, live_scene_values(options), "teaparty", GltfFormat::BINARY);
  if (previous) glutSetWindow(previous);

  const std::string base = dated_name(when);
  const std::string hidden = saved_in(save_dir, "." + base + ".partial-" + std::to_string(getpid()));
  if (mkdir(hidden.c_str(), 0755) != 0) {
    error = "could not make a folder in '" + save_dir + "': " + std::strerror(errno);
    return false;
  }
  // Each file into the hidden folder; on a failure the folder is taken away again.
  std::vector<std::string> written;
  auto put = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
    if (!write_file_whole(saved_in(hidden, name), bytes, error)) {
      error = as_final(error, hidden, saved_in(save_dir, base));
      remove_folder(hidden, written);
      return false;
    }
    written.push_back(name);
    return true;
  };
  for (int v = FRONT_WINDOW; v <= PERSPECTIVE_WINDOW; ++v)
    if (!put(names[v], pngs[v])) return false;
  if (!put("teaparty.scene", scene) || !put("teaparty.glb", gltf)) return false;
  folder = free_name(save_dir, base, "");
  if (std::rename(hidden.c_str(), folder.c_str()) != 0) {
    error = "could not write '" + folder + "': " + std::strerror(errno);
    remove_folder(hidden, written);
    return false;
  }
  return true;
}
