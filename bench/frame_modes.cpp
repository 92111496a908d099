// frame_modes.cpp - the display callbacks of the benchmark's modes, the idle pass, the
// recorded scene lists and the check that a replayed frame draws what the real one draws.
#include "bench/frame_modes.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "app/outline_window.h"
#include "bench/evaluator_capture.h"
#include "bench/pass_clock.h"
#include "glui/glui.h"
#include "objects/graph.h"
#include "objects/shapes.h"
#include "outline/walk_drawing.h"
#include "render/render.h"
#include "render/view_windows.h"
#include "scene/handles.h"
#include "scene/state.h"

namespace {

// The node LIT and OUTLINE light up: the teacup, a parent with a child (the spoon) and 42 of
// the tea set's 74 patches, so a third of the scene's evaluation is drawn twice.
constexpr int kLitStep = 15;

GLuint scene_list[3];  // per view window, in its own context: as the GL records the walk
GLuint baked_list[3];  // the same with the tea set's meshes as triangles
long frames_drawn[3];  // per view window, in the current mode

// Index of the current GLUT window in window[], or -1.
int current_view() {
  const int id = glutGetWindow();
  for (int i = 0; i < 3; ++i)
    if (window[i] == id) return i;
  return -1;
}

// Counts and times one frame of the current view window.
void timed_frame(void (*draw)()) {
  const double start = clock_ms();
  draw();
  add_view_time(clock_ms() - start);
  const int view = current_view();
  if (view >= 0) ++frames_drawn[view];
}

void clear_and_swap() {
  glClearColor(sky_color[0], sky_color[1], sky_color[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFlush();
  glutSwapBuffers();
}

void replay_scene_list() { glCallList(scene_list[current_view()]); }
void replay_baked_list() { glCallList(baked_list[current_view()]); }
void cached_frame() {
  render_view_frame(current_view_window(), replay_scene_list);
  glutSwapBuffers();
}
void baked_frame() {
  render_view_frame(current_view_window(), replay_baked_list);
  glutSwapBuffers();
}

void real_display() { timed_frame(display); }
void floor_display() { timed_frame(clear_and_swap); }
void cached_display() { timed_frame(cached_frame); }
void baked_display() { timed_frame(baked_frame); }

// One 8-bit colour channel of an X pixel, from the channel's mask.
unsigned char channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  unsigned long v = pixel & mask;
  while ((mask & 1) == 0) {
    mask >>= 1;
    v >>= 1;
  }
  return static_cast<unsigned char>(v * 255 / mask);
}

// The RGB picture the X server shows for the current window (what the last swap put there).
std::vector<unsigned char> read_window() {
  Display* dpy = glXGetCurrentDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  const int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
  std::vector<unsigned char> rgb;
  if (!dpy || !drawable || w <= 0 || h <= 0) return rgb;
  XSync(dpy, False);
  XImage* image = XGetImage(dpy, drawable, 0, 0, w, h, AllPlanes, ZPixmap);
  if (!image) return rgb;
  rgb.reserve(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      for (unsigned long mask : {image->red_mask, image->green_mask, image->blue_mask})
        rgb.push_back(channel(pixel, mask));
    }
  XDestroyImage(image);
  return rgb;
}

}  // namespace

const char* mode_name(FrameMode mode) {
  switch (mode) {
    case FrameMode::REAL: return "pass";
    case FrameMode::FLOOR: return "floor";
    case FrameMode::CACHED: return "cached";
    case FrameMode::BAKED: return "baked";
    case FrameMode::LIT: return "lit";
    case FrameMode::OUTLINE: return "outline";
  }
  return "?";
}

void use_frame_mode(FrameMode mode) {
  void (*callback)() = mode == FrameMode::FLOOR    ? floor_display
                       : mode == FrameMode::CACHED ? cached_display
                       : mode == FrameMode::BAKED  ? baked_display
                                                   : real_display;
  const int previous = glutGetWindow();
  show_outline(mode == FrameMode::OUTLINE);
  light_outline_node(mode == FrameMode::OUTLINE ? kLitStep : -1);
  walk_view = WalkView();
  if (mode == FrameMode::LIT) walk_view.lit = kLitStep;
  if (mode != FrameMode::OUTLINE) display_scene = mode == FrameMode::LIT ? draw_walk_view : draw_scene_graph;
  for (int id : window) {
    glutSetWindow(id);
    glutDisplayFunc(callback);
  }
  if (previous) glutSetWindow(previous);
  std::fill(frames_drawn, frames_drawn + 3, 0);
}

void idle_pass() {
  const double start = clock_ms();
  GLUI_Master.run_idle_work();
  myGlutIdle();
  add_idle_time(clock_ms() - start);
  glutMainLoopEvent();
}

bool pass_until_views_drawn(int frames, double timeout_s) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration<double>(timeout_s);
  auto done = [frames] {
    return std::all_of(frames_drawn, frames_drawn + 3, [frames](long n) { return n >= frames; });
  };
  while (!done() && std::chrono::steady_clock::now() < deadline) idle_pass();
  return done();
}

namespace {

void record_list(GLuint& list, bool evaluated_meshes) {
  if (list == 0) list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  set_evaluator_capture(evaluated_meshes);
  gluQuadricDrawStyle(t, shapes::quadric_style());
  draw_scene_graph();
  set_evaluator_capture(false);
  glEndList();
}

// Adds the differences between a real picture and a replayed one to the check.
void compare(const std::vector<unsigned char>& real, const std::vector<unsigned char>& replayed,
             PixelCheck& check) {
  const size_t n = std::min(real.size(), replayed.size());
  for (size_t p = 0; p + 2 < n; p += 3) {
    int worst = 0;
    for (size_t c = p; c < p + 3; ++c) worst = std::max(worst, std::abs(real[c] - replayed[c]));
    check.max_diff = std::max(check.max_diff, worst);
    if (worst > 1) ++check.differing;
    ++check.pixels;
  }
}

}  // namespace

void record_scene_lists() {
  const int previous = glutGetWindow();
  for (int i = 0; i < 3; ++i) {
    glutSetWindow(window[i]);
    record_list(scene_list[i], false);
    record_list(baked_list[i], true);
  }
  if (previous) glutSetWindow(previous);
}

PixelCheck record_and_check_cached_frames() {
  const int moving = moving_sun;
  const float time = sun_time;
  moving_sun = 0;
  sun_time = 12;  // daylight: every object lit, the sky bright
  // Two real frames: a light position goes through the model-view the frame before left.
  use_frame_mode(FrameMode::REAL);
  pass_until_views_drawn(2, 10);
  record_scene_lists();
  std::vector<unsigned char> real[3];
  for (int i = 0; i < 3; ++i) {
    glutSetWindow(window[i]);
    real[i] = read_window();
  }
  PixelCheck check;
  for (FrameMode mode : {FrameMode::CACHED, FrameMode::BAKED}) {
    use_frame_mode(mode);
    pass_until_views_drawn(1, 10);
    for (int i = 0; i < 3; ++i) {
      glutSetWindow(window[i]);
      compare(real[i], read_window(), check);
    }
  }
  moving_sun = moving;
  sun_time = time;
  return check;
}
