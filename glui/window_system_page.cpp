// window_system_page.cpp - the toolkit's window system in the web page (window_system.h), built
// in window_system.cpp's place by Emscripten: the page's GLUT on canvases (site/canvas_glut.cpp),
// one canvas a window with a WebGL 2 context of its own, and Dear ImGui's frames drawn with its
// OpenGL 3 renderer (WebGL 2 is OpenGL ES 3). The page's keys need no rebinding: a browser
// hands Shift+Tab over as Tab with Shift held.
#include "glui/window_system.h"

#include <GL/freeglut.h>
#include <GLES3/gl3.h>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <utility>
#include <vector>

namespace {

// GLUT's entry callback says entered or left; the seam only needs the leaving, per window.
std::vector<std::pair<int, void (*)()>>& left_callbacks = *new std::vector<std::pair<int, void (*)()>>;

void on_entry(int state) {
  if (state != GLUT_LEFT) return;
  const int id = glutGetWindow();
  for (const auto& w : left_callbacks)
    if (w.first == id) w.second();
}

}  // namespace

namespace glui_ws {

int create_window(const char* title, int x, int y, int width, int height,
                  const WindowCallbacks& callbacks) {
  const int mode = glutGet(GLUT_INIT_DISPLAY_MODE);
  const int init_x = glutGet(GLUT_INIT_WINDOW_X), init_y = glutGet(GLUT_INIT_WINDOW_Y);
  const int init_w = glutGet(GLUT_INIT_WINDOW_WIDTH), init_h = glutGet(GLUT_INIT_WINDOW_HEIGHT);

  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
  glutInitWindowPosition(x < 0 || y < 0 ? -1 : x, x < 0 || y < 0 ? -1 : y);
  glutInitWindowSize(width, height);
  const int id = glutCreateWindow(title);
  glutDisplayFunc(callbacks.display);
  glutReshapeFunc(callbacks.reshape);
  glutMouseFunc(callbacks.mouse);
  glutMotionFunc(callbacks.motion);
  glutPassiveMotionFunc(callbacks.motion);
  glutKeyboardFunc(callbacks.keyboard);
  glutKeyboardUpFunc(callbacks.keyboard_up);
  glutSpecialFunc(callbacks.special);
  if (callbacks.pointer_left) {
    left_callbacks.emplace_back(id, callbacks.pointer_left);
    glutEntryFunc(on_entry);
  }

  glutInitDisplayMode(static_cast<unsigned>(mode));
  glutInitWindowPosition(init_x, init_y);
  glutInitWindowSize(init_w, init_h);
  return id;
}

int current_window() { return glutGetWindow(); }
void set_current_window(int window) { glutSetWindow(window); }
void post_redisplay(int window) { glutPostWindowRedisplay(window); }
void resize_current_window(int width, int height) { glutReshapeWindow(width, height); }
void swap_buffers() { glutSwapBuffers(); }
void set_cursor(int cursor) { glutSetCursor(cursor); }

int modifiers() { return glutGetModifiers(); }
void ignore_key_repeat(bool ignore) { glutIgnoreKeyRepeat(ignore ? 1 : 0); }

void set_idle_function(void (*f)()) { glutIdleFunc(f); }
void add_timer(unsigned ms, void (*f)(int value), int value) { glutTimerFunc(ms, f, value); }
int screen_width() { return glutGet(GLUT_SCREEN_WIDTH); }
int screen_height() { return glutGet(GLUT_SCREEN_HEIGHT); }
int screen_width_mm() { return glutGet(GLUT_SCREEN_WIDTH_MM); }

void renderer_init() { ImGui_ImplOpenGL3_Init("#version 300 es"); }
void renderer_new_frame() { ImGui_ImplOpenGL3_NewFrame(); }

void renderer_draw(ImDrawData* data, int width, int height, float red, float green, float blue) {
  glViewport(0, 0, width, height);
  glClearColor(red, green, blue, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace glui_ws
