// window.cpp - the fixed GL state of a view window and its orthographic projection.
// Each view window has its own context: windowinit (render/view_windows.cpp) runs once in each,
// right after creation, and gives all three identical lights, material, switches, evaluator
// grid and callbacks. The snapshot tool draws every view in one context without windows, and
// sets the same GL state.
#include <GL/gl.h>

#include "objects/teaset.h"
#include "render/projection.h"
#include "render/render.h"
#include "scene/state.h"

// Sets up the current context's lights, material, switches and evaluator grid; reads the light
// and material globals, writes none.
void view_gl_state() {
  // GL takes four colour components; the lamp's colour has three, and alpha is unused by lighting.
  const GLfloat lamp_color[4] = {light_color[0], light_color[1], light_color[2], 1.0f};

  glLightfv(GL_LIGHT0, GL_POSITION, sun_position);
  glLightfv(GL_LIGHT0, GL_AMBIENT, sun_intensity);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, sun_intensity);
  glLightfv(GL_LIGHT0, GL_SPECULAR, sun_intensity);
  glLightfv(GL_LIGHT1, GL_POSITION, light_position);
  glLightfv(GL_LIGHT1, GL_AMBIENT, lamp_color);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, lamp_color);
  glLightfv(GL_LIGHT1, GL_SPECULAR, lamp_color);
  glMaterialfv(GL_FRONT, GL_SPECULAR, mat_specular);
  glMaterialfv(GL_FRONT, GL_AMBIENT, mat_ambient);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, mat_diffuse);
  glMaterialf(GL_FRONT, GL_SHININESS, mat_shininess);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_NORMALIZE);
  glEnable(GL_MAP2_VERTEX_3);
  glEnable(GL_AUTO_NORMAL);
  glMapGrid2f(TEASET_GRID, 0.0f, 1.0f, TEASET_GRID, 0.0f, 1.0f);
  glClearColor(0.7f, 0.7f, 1.0f, 1.0f);
  glMatrixMode(GL_MODELVIEW);
}

// No window behind the context until windowinit says there is one.
void (*resize_view_window)(int width, int height) = nullptr;

// Reshape callback: viewport over the whole window, an orthographic volume whose shorter side
// spans 10 units, and a fresh identity model-view. A window without area keeps its previous
// projection and model-view (nothing is drawn into it anyway). A window made larger than the
// renderer's viewport (from outside: a window manager, xdotool) is given back the largest size
// it draws whole, in the window and in Ctrl+P's picture; the reshape that follows sets it up.
void myReshape(int w, int h) {
  GLint most[2] = {0, 0};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, most);
  const std::optional<WindowSize> fit = size_within_viewport(w, h, most[0], most[1]);
  if (fit && resize_view_window) resize_view_window(fit->width, fit->height);
  glViewport(0, 0, w, h);
  const std::optional<OrthoBounds> b = ortho_bounds(w, h);
  if (!b) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(b->left, b->right, b->bottom, b->top, b->near_plane, b->far_plane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}
