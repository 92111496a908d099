// kept_files.cpp - the scene file, the views' pictures and the glTF of one moment, as bytes
// (see kept_files.h).
#include "app/kept_files.h"

#include <GL/glut.h>

#include <utility>

#include "export/scene_export.h"
#include "files/png_file.h"
#include "options/scene_file.h"
#include "options/scene_options.h"
#include "render/render.h"
#include "scene/handles.h"

namespace {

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
  // RGBA, the one format every GL reads back (WebGL 2's default framebuffer gives no RGB);
  // the picture keeps RGB.
  std::vector<unsigned char> rows(static_cast<size_t>(p.width) * p.height * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glutSwapBuffers();  // and shown, as display would show it
  rgb_top_down(rows.data(), p.width, p.height, 4, p.rgb);
  return true;
}

}  // namespace

std::string dated_name(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[64];
  std::strftime(text, sizeof text, "teaparty-%Y%m%d-%H%M%S", &local);
  return text;
}

std::vector<unsigned char> scene_bytes(const Scene& scene) {
  const std::string text = scene_file_text(scene_options(), scene);
  return std::vector<unsigned char>(text.begin(), text.end());
}

bool kept_view_files(std::vector<FolderFile>& files, std::string& error) {
  // The scene and the pictures of the same moment: nothing runs between them. One scene for the
  // file and the glTF: the pictures are read from what the windows drew of it.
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
  files.clear();
  for (int v = FRONT_WINDOW; v <= PERSPECTIVE_WINDOW; ++v) files.push_back({names[v], std::move(pngs[v])});
  files.push_back({"teaparty.scene", scene});
  files.push_back({"teaparty.glb", std::move(gltf)});
  return true;
}
