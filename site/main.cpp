// main.cpp - the viewer in the page: the address read as the command line, the desktop's
// start-up sequence on the page's canvases, Ctrl+S and Ctrl+P as downloads, then the browser's
// animation frames for good.
#include <GL/glut.h>
#include <emscripten.h>

#include <string>
#include <vector>

#include "app/outline_window.h"
#include "app/startup.h"
#include "objects/glut_solids.h"
#include "options/scene_file.h"
#include "options/scene_options.h"
#include "scene/handles.h"
#include "site/address.h"
#include "site/downloads.h"
#include "site/joined_solids.h"

namespace {

// The page's message line (index.html), as text: whatever the address held shows as typed.
EM_JS(void, say_on_page, (const char* text), {
  document.getElementById('message').textContent = UTF8ToString(text);
});

}  // namespace

// The address of the scene as it is now, for the page's "link to this view".
extern "C" EMSCRIPTEN_KEEPALIVE const char* site_view_address() {
  static std::string address;
  address = link_to_this_view();
  return address.c_str();
}

// A scene file chosen or dropped on the page: "" when read, else the reader's message.
extern "C" EMSCRIPTEN_KEEPALIVE const char* site_open_scene(const char* name, const char* bytes, int size) {
  static std::string message;
  message = open_scene_bytes(name, std::string(bytes, static_cast<size_t>(size)));
  return message.c_str();
}

// The largest scene file the reader takes (options/scene_file.h), for the page to read no more.
extern "C" EMSCRIPTEN_KEEPALIVE int site_scene_file_limit() { return static_cast<int>(SCENE_FILE_MAX); }

int main(int argc, char** argv) {
  // 1. The address's options, as the command line's: a refused one is said on the page, and the
  //    scene starts with its start values.
  const std::vector<std::string> words(argv + 1, argv + argc);
  SceneValues values;
  std::string error;
  bool outline = false;
  if (read_address_words(words, values, error, &outline) != AddressRead::READ) say_on_page(error.c_str());

  // 2. The desktop's start-up sequence, on the page's canvases, its solid spheres and tori drawn
  //    with their strips joined (one draw a solid); the scene the address asked for over the
  //    start-up scene, as the viewer sets its command line's.
  glut_solids::draw_solid_strips = site_solids::draw_joined_strips;
  int glut_argc = 1;
  start_up(&glut_argc, argv);
  if (!values.empty()) scene_with_values(scene_options(), values, start_up_scene(scene_options())).apply();

  // 3. What the desktop saves, downloaded; the "Scene Graph" window on G, or at once for
  //    ?outline=1; then the loop, which never returns.
  download_from_panel(glui);
  offer_outline(outline);
  glutMainLoop();
  return 0;
}
