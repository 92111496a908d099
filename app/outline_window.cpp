// outline_window.cpp - the "Scene Graph" window on GLUT: drawn with GL lines and GLUT's bitmap
// fonts (no toolkit, so that the panel's 52 controls stay the panel's alone); its events go to
// outline/outline_view, the views draw through outline/walk_drawing. The viewer's and the
// page's alike: the desktop's X window class and watch come through outline_window_opened.
//
// With TEAPARTY_OUTLINE_LAYOUT_FILE set, the window writes where its rows and buttons lie and
// where the walk stands to that file whenever they change, as the panel does with
// GLUI_LAYOUT_FILE, so that a test can point at a node as a person would.
#include "app/outline_window.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "glui/glui.h"
#include "objects/graph.h"
#include "objects/shapes.h"
#include "outline/outline_view.h"
#include "outline/walk_drawing.h"
#include "outline/walk_steps.h"
#include "render/input.h"
#include "render/render.h"
#include "render/view_windows.h"
#include "scene/handles.h"
#include "scene/state.h"

namespace {

constexpr unsigned kPlayBeatMs = 700;  // a step of play: long enough to see each node arrive

int outline_id = 0;  // the window's GLUT id; 0 until it first opens
bool shown = false;
OutlineState state;
std::vector<WalkStep> steps;
OutlineLayout layout;
unsigned play_generation = 0;  // a pause or a new play makes the pending beat stale

int node_count() { return static_cast<int>(steps.size()); }

std::string number(float v);

// What the window shows that the scene can change under it: the lit node's frames and colour
// as the window writes them, and the quadric style.
std::string live_text() {
  const int lit = state.lit();
  if (lit < 0) return "";
  const HandedOn h = handed_on(&env_node)[lit];
  std::string text = shapes::quadric_style() == GLU_LINE ? "line" : "fill";
  for (float v : h.local) text += number(v);
  for (float v : h.world) text += number(v);
  for (int c = 0; c < 3; ++c) text += number(h.colour[c]);
  return text;
}
std::string shown_live_text;  // as the window last drew it

// The views' walk while the window shows: the scene as always (or up to the step), then the
// lit node over it. Once a round of the three views, the window is redrawn if what it shows of
// the scene has changed (a spinner moved the lit node, the sun moved it): not on every round,
// since the day cycle keeps the views redrawing while the window mostly holds still.
void outline_scene() {
  walk_view.drawn = state.stepping ? state.step : -1;
  walk_view.lit = state.lit();
  draw_walk_view();
  if (current_view_window() == PERSPECTIVE_WINDOW && live_text() != shown_live_text)
    glutPostWindowRedisplay(outline_id);
}

void text(int x, int y, const std::string& s, void* font = GLUT_BITMAP_HELVETICA_12) {
  glRasterPos2i(x, y);
  glutBitmapString(font, reinterpret_cast<const unsigned char*>(s.c_str()));
}

void fill(const OutlineRect& r) {
  glBegin(GL_QUADS);
  glVertex2i(r.x, r.y);
  glVertex2i(r.x + r.w, r.y);
  glVertex2i(r.x + r.w, r.y + r.h);
  glVertex2i(r.x, r.y + r.h);
  glEnd();
}

void frame(const OutlineRect& r) {
  glBegin(GL_LINE_LOOP);
  glVertex2f(r.x + 0.5f, r.y + 0.5f);
  glVertex2f(r.x + r.w - 0.5f, r.y + 0.5f);
  glVertex2f(r.x + r.w - 0.5f, r.y + r.h - 0.5f);
  glVertex2f(r.x + 0.5f, r.y + r.h - 0.5f);
  glEnd();
}

// Words broken at blanks so that no line is wider than width pixels.
std::vector<std::string> wrapped(const std::string& s, int width, void* font) {
  std::vector<std::string> lines(1);
  size_t start = 0;
  while (start < s.size()) {
    size_t end = s.find(' ', start);
    if (end == std::string::npos) end = s.size();
    const std::string word = s.substr(start, end - start);
    const std::string joined = lines.back().empty() ? word : lines.back() + " " + word;
    if (!lines.back().empty() && glutBitmapLength(font, reinterpret_cast<const unsigned char*>(joined.c_str())) > width)
      lines.push_back(word);
    else
      lines.back() = joined;
    start = end + 1;
  }
  return lines;
}

std::string number(float v) {
  char s[16];
  std::snprintf(s, sizeof s, "%7.3f", std::fabs(v) < 0.0005f ? 0.0f : v);
  return s;
}

// The tree's links: from under each parent down to its children's rows.
void draw_links() {
  glColor3f(0.45f, 0.45f, 0.5f);
  glBegin(GL_LINES);
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].parent < 0) continue;
    const OutlineRect& p = layout.rows[steps[i].parent];
    const OutlineRect& r = layout.rows[i];
    const float x = p.x + 6.5f, mid = r.y + r.h / 2.0f;
    glVertex2f(x, p.y + p.h - 3.0f);
    glVertex2f(x, mid);
    glVertex2f(x, mid);
    glVertex2f(r.x - 1.0f, mid);
  }
  glEnd();
}

void draw_rows() {
  const int lit = state.lit(), drawn = state.drawn(node_count());
  for (size_t i = 0; i < steps.size(); ++i) {
    const OutlineRect& r = layout.rows[i];
    const int row = static_cast<int>(i);
    if (row == lit) {
      glColor3f(0.55f, 0.32f, 0.05f);
      fill(r);
    } else if (lit >= 0 && in_subtree(steps, row, lit)) {
      glColor3f(0.32f, 0.24f, 0.1f);
      fill(r);
    }
    if (row == state.focused) {
      glColor3f(1.0f, 0.75f, 0.3f);
      frame(r);
    }
    const bool done = row < drawn;
    if (done)
      glColor3f(0.95f, 0.95f, 0.95f);
    else
      glColor3f(0.5f, 0.5f, 0.5f);
    text(r.x + 4, r.y + 14, outline_row(steps[i].node));
    if (state.stepping && row == drawn - 1) text(kOutlineWidth - kOutlineMargin - 60, r.y + 14, "<- drawn");
  }
}

void draw_buttons() {
  for (int b = 0; b < OUTLINE_BUTTONS; ++b) {
    const OutlineRect& r = layout.buttons[b];
    const bool on = (b == OUTLINE_STEP_MODE && state.stepping) || (b == OUTLINE_PLAY && state.playing);
    if (on)
      glColor3f(0.26f, 0.45f, 0.75f);
    else
      glColor3f(0.2f, 0.25f, 0.35f);
    fill(r);
    glColor3f(0.95f, 0.95f, 0.95f);
    const std::string label = b == OUTLINE_PLAY && state.playing ? "Pause" : OUTLINE_BUTTON_LABELS[b];
    const int w = glutBitmapLength(GLUT_BITMAP_HELVETICA_12, reinterpret_cast<const unsigned char*>(label.c_str()));
    text(r.x + (r.w - w) / 2, r.y + 16, label);
  }
}

std::string step_line() { return walk_step_line(steps, state.drawn(node_count())); }

// What the lit node hands on: its frame relative to its parent and to the walk's start (the
// camera's frame), and the colour and quadric style the routines after it inherit.
void draw_details() {
  int y = layout.details_y;
  const int lit = state.lit();
  glColor3f(0.85f, 0.85f, 0.85f);
  if (lit < 0) {
    text(kOutlineMargin, y + 12, "Point at a node (or choose one with Up and Down) to light it up in the views");
    text(kOutlineMargin, y + 28, "and see what it hands on to its children.");
    return;
  }
  const std::vector<HandedOn> handed = handed_on(&env_node);
  const HandedOn& h = handed[lit];
  const int parent = steps[lit].parent;
  const std::string name = routine_name(steps[lit].node);
  text(kOutlineMargin, y + 12, "What " + name + " leaves on the matrix stack for its children:");
  y += 30;
  text(kOutlineMargin, y, parent < 0 ? "relative to the camera's frame" : "relative to " + routine_name(steps[parent].node) + "'s frame");
  text(kOutlineMargin + 276, y, "in the world (the camera's frame)");
  y += 16;
  for (int row = 0; row < 4; ++row) {
    std::string left, right;
    for (int col = 0; col < 4; ++col) {
      left += number(h.local[col * 4 + row]) + " ";
      right += number(h.world[col * 4 + row]) + " ";
    }
    text(kOutlineMargin, y, left, GLUT_BITMAP_8_BY_13);
    text(kOutlineMargin + 276, y, right, GLUT_BITMAP_8_BY_13);
    y += 15;
  }
  y += 14;
  text(kOutlineMargin, y, "What carries on to the routines after it (the walk saves only the matrix):");
  y += 18;
  text(kOutlineMargin, y, "current colour" + number(h.colour[0]) + number(h.colour[1]) + number(h.colour[2]) + "   (r g b)");
  y += 16;
  text(kOutlineMargin, y, std::string("quadric draw style   ") + (shapes::quadric_style() == GLU_LINE ? "GLU_LINE" : "GLU_FILL") +
                              "   (from Toggle Wireframe)");
}

void report_layout() {
  static std::string last;
  const char* path = std::getenv("TEAPARTY_OUTLINE_LAYOUT_FILE");
  if (path == nullptr || *path == '\0') return;
  std::string report = "window " + std::to_string(glutGet(GLUT_WINDOW_WIDTH)) + " " + std::to_string(glutGet(GLUT_WINDOW_HEIGHT)) + "\n";
  for (size_t i = 0; i < steps.size(); ++i) {
    const OutlineRect& r = layout.rows[i];
    report += "row " + routine_name(steps[i].node) + " " + std::to_string(r.x) + " " + std::to_string(r.y) + " " +
              std::to_string(r.w) + " " + std::to_string(r.h) + "\n";
  }
  for (int b = 0; b < OUTLINE_BUTTONS; ++b) {
    const OutlineRect& r = layout.buttons[b];
    report += "button " + std::to_string(b) + " " + std::to_string(r.x) + " " + std::to_string(r.y) + " " +
              std::to_string(r.w) + " " + std::to_string(r.h) + " " + OUTLINE_BUTTON_LABELS[b] + "\n";
  }
  report += "lit " + std::to_string(state.lit()) + "\nstep " + step_line() + "\n";
  if (report == last) return;
  const std::string temporary = std::string(path) + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << report;
    if (!out.flush()) return;
  }
  if (std::rename(temporary.c_str(), path) == 0) last = report;
}

void outline_display() {
  const int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, w, h, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glClearColor(0.1f, 0.1f, 0.12f, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  glColor3f(0.95f, 0.95f, 0.95f);
  text(kOutlineMargin, kOutlineMargin + 14, "The scene graph, in the order the walk draws it (children indented)");
  draw_links();
  draw_rows();
  draw_buttons();
  int y = layout.step_line_y;
  glColor3f(1.0f, 0.85f, 0.4f);
  for (const std::string& line : wrapped(step_line(), kOutlineWidth - 2 * kOutlineMargin, GLUT_BITMAP_HELVETICA_12)) {
    text(kOutlineMargin, y, line);
    y += 16;
  }
  draw_details();
  shown_live_text = live_text();
  glutSwapBuffers();
  report_layout();
}

void changed() {
  refresh();
  glutPostWindowRedisplay(outline_id);
}

void beat(int generation) {
  if (static_cast<unsigned>(generation) != play_generation || !state.playing) return;
  outline_play_beat(state, node_count());
  changed();
  if (state.playing) glutTimerFunc(kPlayBeatMs, beat, static_cast<int>(play_generation));
}

// Play starts its own chain of beats; anything that stops it leaves the old chain stale.
void after_event(bool was_playing) {
  if (state.playing && !was_playing) glutTimerFunc(kPlayBeatMs, beat, static_cast<int>(++play_generation));
  if (!state.playing) ++play_generation;
  changed();
}

void act(OutlineKey key) {
  const bool was_playing = state.playing;
  if (outline_key(state, key, node_count())) after_event(was_playing);
}

void outline_keyboard(unsigned char key, int, int) {
  if (key == ' ') act(OUTLINE_KEY_SPACE);
  if (key == 's' || key == 'S') act(OUTLINE_KEY_STEP);
  if (key == 27) act(OUTLINE_KEY_ESCAPE);
  if (key == 'g' || key == 'G') toggle_outline();
}

void outline_special(int key, int, int) {
  switch (key) {
    case GLUT_KEY_UP: act(OUTLINE_KEY_UP); break;
    case GLUT_KEY_DOWN: act(OUTLINE_KEY_DOWN); break;
    case GLUT_KEY_LEFT: act(OUTLINE_KEY_LEFT); break;
    case GLUT_KEY_RIGHT: act(OUTLINE_KEY_RIGHT); break;
    case GLUT_KEY_HOME: act(OUTLINE_KEY_HOME); break;
    case GLUT_KEY_END: act(OUTLINE_KEY_END); break;
    default: break;
  }
}

void outline_mouse(int button, int button_state, int x, int y) {
  if (button != GLUT_LEFT_BUTTON || button_state != GLUT_DOWN) return;
  const bool was_playing = state.playing;
  if (outline_click(state, layout, x, y, node_count())) after_event(was_playing);
}

void outline_motion(int x, int y) {
  if (outline_hover(state, layout, x, y)) changed();
}

void outline_entry(int entered) {
  if (entered == GLUT_LEFT && outline_leave(state)) changed();
}

void open_window() {
  steps = walk_steps(&env_node);
  std::vector<int> depths;
  for (const WalkStep& s : steps) depths.push_back(s.depth);
  layout = outline_layout(depths);
  state.step = node_count();

  const int previous = glutGetWindow();
  // Beside the panel, top-aligned with it: the panel opens at (900, 50) and sizes itself to
  // its rollouts afterwards, so its width is not known yet; its widest at the usual density is
  // about 330 pixels.
  int x = 1240, y = 50;
  if (glui != nullptr && glui->get_glut_window_id() != 0) {
    glutSetWindow(glui->get_glut_window_id());
    x = std::max(x, glutGet(GLUT_WINDOW_X) + glutGet(GLUT_WINDOW_WIDTH) + 12);
    y = glutGet(GLUT_WINDOW_Y);
  }
  glutInitWindowPosition(x, y);
  glutInitWindowSize(kOutlineWidth, kOutlineHeight);
  outline_id = glutCreateWindow("Scene Graph");
  if (outline_window_opened) outline_window_opened(outline_id);
  glutDisplayFunc(outline_display);
  glutKeyboardFunc(outline_keyboard);
  glutSpecialFunc(outline_special);
  glutMouseFunc(outline_mouse);
  glutPassiveMotionFunc(outline_motion);
  glutMotionFunc(outline_motion);
  glutEntryFunc(outline_entry);
  if (previous != 0) glutSetWindow(previous);
}

}  // namespace

void (*outline_window_opened)(int glut_id) = nullptr;

void offer_outline(bool open) {
  graph_key_action = toggle_outline;
  if (open) show_outline(true);
}

void toggle_outline() { show_outline(!shown); }

void show_outline(bool show) {
  const int previous = glutGetWindow();
  if (outline_id == 0) {
    if (!show) return;
    open_window();
  } else if (show != shown) {
    glutSetWindow(outline_id);
    if (show)
      glutShowWindow();
    else
      glutHideWindow();
  }
  shown = show;
  if (!shown) {
    state.hovered = -1;
    state.playing = false;
    ++play_generation;
  }
  display_scene = shown ? outline_scene : draw_scene_graph;
  refresh();
  if (previous != 0) glutSetWindow(previous);
}

void light_outline_node(int step) {
  state.hovered = step;
  if (outline_id != 0) glutPostWindowRedisplay(outline_id);
}
