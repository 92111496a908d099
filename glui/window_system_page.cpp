// window_system_page.cpp - the toolkit's window system in the web page (window_system.h), built
// in window_system.cpp's place by Emscripten: the page's GLUT on canvases (site/canvas_glut.cpp),
// one canvas a window with a WebGL 2 context of its own (opened as on the desktop:
// window_system_glut.cpp), and Dear ImGui's frames drawn with its OpenGL 3 renderer (WebGL 2 is
// OpenGL ES 3). The page's keys need no rebinding: a browser hands Shift+Tab over as Tab with
// Shift held.
#include "glui/window_system.h"
#include "glui/window_system_glut.h"

#include <GL/freeglut.h>
#include <GLES3/gl3.h>

#include <cmath>
#include <unordered_map>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

namespace glui_ws {

int create_window(const char* title, int x, int y, int width, int height,
                  const WindowCallbacks& callbacks) {
  return open_glut_window(title, x, y, width, height, callbacks);
}

namespace {
std::unordered_map<int, float> scales;  // set_window_scale's, by window (1 where none was set)
}  // namespace

void set_window_scale(int window, float scale) {
  scales[window] = scale;
  canvas_glut_window_scale(window, scale);
}

// The page places windows in CSS pixels; a scaled canvas shows scale of its pixels to one.
int current_window_right() {
  const auto found = scales.find(glutGetWindow());
  const float scale = found == scales.end() || found->second <= 0.0f ? 1.0f : found->second;
  return glutGet(GLUT_WINDOW_X) + static_cast<int>(std::lround(glutGet(GLUT_WINDOW_WIDTH) / scale));
}

void renderer_init() { ImGui_ImplOpenGL3_Init("#version 300 es"); }
void renderer_new_frame() { ImGui_ImplOpenGL3_NewFrame(); }

void renderer_draw(ImDrawData* data, int width, int height, float red, float green, float blue) {
  glViewport(0, 0, width, height);
  glClearColor(red, green, blue, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace glui_ws
