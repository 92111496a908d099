// render_gl_test.cpp - window set-up, projection, frames, idle and input callbacks in a real
// GL context: state read back from GL, the model-view matrix display leaves for the traversal
// (seen by a probe node put in place of the scene), feedback of the quadric t, and redisplays
// counted in three windows of our own.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "glui/glui.h"
#include "objects/graph.h"
#include "render/input.h"
#include "render/render.h"
#include "render/view_windows.h"
#include "scene/handles.h"
#include "scene/reset.h"
#include "scene/state.h"
#include "tests/helpers/day_cycle_table.h"
#include "tests/gl/feedback.h"
#include "tests/gl/window/gl_window.h"
#include "tests/helpers/scene_state.h"

namespace {

// What display hands the scene graph, recorded from inside the traversal.
struct Probe {
  int calls = 0;
  GlMatrix modelview{};
} probe;

void probe_draw() {
  ++probe.calls;
  probe.modelview = current_modelview();
}

// The shell's handles as start-up leaves them: both quadrics, the wired graph (wired before
// every test, tests/gl/isolation_gl.cpp) and the panel, made once per process.
void ensure_scene() {
  static GLUI* const panel = [] {
    if (quadric == nullptr) quadric = gluNewQuadric();
    return GLUI_Master.create_glui("Control", 0, 900, 50);
  }();
  glui = panel;
}

void expect_vec(const float* got, std::initializer_list<float> want, float tol, const char* what) {
  int i = 0;
  for (float w : want) {
    EXPECT_NEAR(got[i], w, tol) << what << "[" << i << "]";
    ++i;
  }
}

// The whole scene state as it was when made, put back when destroyed.
struct SavedState {
  const SceneState saved = SceneState::capture();
  ~SavedState() { saved.restore(); }
};

class RenderGl : public testing::Test {
 protected:
  void SetUp() override {
    id_ = ensure_gl_window();
    ensure_scene();
    glutSetWindow(id_);
    saved_ = std::make_unique<SavedState>();
    // windowinit's lights, material and switches stay in this window, which the other GL
    // tests share: they are taken back after the test.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();  // as in a new context
    windowinit();
    myReshape(400, 400);
    probe = Probe{};
  }
  void TearDown() override {
    saved_.reset();
    glutSetWindow(id_);
    glPopAttrib();
    // windowinit made this window a view: display would draw it in later tests' loop passes.
    glutDisplayFunc([] {});
    glutReshapeFunc(nullptr);
    glutKeyboardFunc(nullptr);
    glutMouseFunc(nullptr);
  }

  // Makes the test window play one view: it alone takes that slot of window[].
  void play(int role) {
    for (int i = 0; i < 3; ++i) window[i] = (i == role) ? id_ : 0;
  }
  // Puts the probe in place of the scene, so a frame records the matrix the scene would get.
  void use_probe() { env_node = treenode{probe_draw, nullptr, nullptr}; }

  // One frame with the probe as the scene; returns the model-view the scene was drawn under.
  GlMatrix frame_matrix(int role) {
    play(role);
    use_probe();
    probe = Probe{};
    display();
    EXPECT_EQ(probe.calls, 1);
    return probe.modelview;
  }

  int id_ = 0;
  std::unique_ptr<SavedState> saved_;
};

// ---------------------------------------------------------------------------------------------
// windowinit and myReshape

TEST_F(RenderGl, WindowInitSetsLightsMaterialSwitchesAndGrid) {
  const float position[4] = {1, 2, 3, 1}, intensity[4] = {0.1f, 0.2f, 0.3f, 1};
  std::copy(position, position + 4, sun_position);
  std::copy(intensity, intensity + 4, sun_intensity);
  glLoadIdentity();
  windowinit();

  GLfloat v[4];
  for (GLenum what : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR}) {
    glGetLightfv(GL_LIGHT0, what, v);
    expect_vec(v, {0.1f, 0.2f, 0.3f, 1}, 1e-6f, "light 0 colour");
    glGetLightfv(GL_LIGHT1, what, v);
    expect_vec(v, {0.5f, 0.6f, 0.8f, 1}, 1e-6f, "light 1 colour");
  }
  glGetLightfv(GL_LIGHT0, GL_POSITION, v);
  expect_vec(v, {1, 2, 3, 1}, 1e-6f, "light 0 position");
  glGetLightfv(GL_LIGHT1, GL_POSITION, v);
  expect_vec(v, {1.5f, 4.5f, -1.4f, 1}, 1e-6f, "light 1 position");

  glGetMaterialfv(GL_FRONT, GL_SPECULAR, v);
  expect_vec(v, {1, 1, 1, 1}, 1e-6f, "specular");
  glGetMaterialfv(GL_FRONT, GL_SHININESS, v);
  EXPECT_FLOAT_EQ(v[0], 100);

  for (GLenum cap : {GL_LIGHTING, GL_COLOR_MATERIAL, GL_LIGHT0, GL_LIGHT1, GL_DEPTH_TEST,
                     GL_NORMALIZE, GL_MAP2_VERTEX_3, GL_AUTO_NORMAL}) {
    EXPECT_TRUE(glIsEnabled(cap)) << "capability 0x" << std::hex << cap;
  }
  GLint i[2];
  glGetIntegerv(GL_DEPTH_FUNC, i);
  EXPECT_EQ(i[0], GL_LEQUAL);
  glGetIntegerv(GL_SHADE_MODEL, i);
  EXPECT_EQ(i[0], GL_SMOOTH);
  glGetIntegerv(GL_MAP2_GRID_SEGMENTS, i);
  EXPECT_EQ(i[0], 8);
  EXPECT_EQ(i[1], 8);
  glGetFloatv(GL_MAP2_GRID_DOMAIN, v);
  expect_vec(v, {0, 1, 0, 1}, 0, "grid domain");
  glGetFloatv(GL_COLOR_CLEAR_VALUE, v);
  expect_vec(v, {0.7f, 0.7f, 1, 1}, 1e-6f, "clear colour");
  glGetIntegerv(GL_MATRIX_MODE, i);
  EXPECT_EQ(i[0], GL_MODELVIEW);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderGl, ReshapeKeepsTheShorterSideAtTenUnitsAndResetsTheModelview) {
  const struct {
    int w, h;
    float half_width, half_height;
  } cases[] = {{400, 400, 5, 5}, {800, 400, 10, 5}, {400, 800, 5, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    glTranslatef(1, 2, 3);  // a camera the reshape must discard
    myReshape(c.w, c.h);

    GLfloat p[16];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    EXPECT_FLOAT_EQ(p[0], 1 / c.half_width);
    EXPECT_FLOAT_EQ(p[5], 1 / c.half_height);
    EXPECT_FLOAT_EQ(p[10], -2.0f / 50);  // depth -25..25
    EXPECT_FLOAT_EQ(p[12], 0);           // centred on the line of sight
    EXPECT_FLOAT_EQ(p[13], 0);
    EXPECT_FLOAT_EQ(p[14], 0);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], c.w);
    EXPECT_EQ(viewport[3], c.h);
    GLint mode;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    const GlMatrix m = current_modelview();
    for (int k = 0; k < 16; ++k) EXPECT_EQ(m.m[k], (k % 5 == 0) ? 1.0f : 0.0f) << k;
  }
}

TEST_F(RenderGl, ZeroSizeReshapeKeepsThePreviousProjection) {
  myReshape(400, 800);
  GLfloat before[16];
  glGetFloatv(GL_PROJECTION_MATRIX, before);
  for (auto [w, h] : {std::pair{0, 400}, std::pair{400, 0}, std::pair{0, 0}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    myReshape(w, h);
    GLfloat after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(after[k], before[k]) << k;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], w);
    EXPECT_EQ(viewport[3], h);
    GLint mode;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

// ---------------------------------------------------------------------------------------------
// display: day cycle, lights and sky

TEST_F(RenderGl, FrameGivesTheDayCycleToTheSunLightAndTheSky) {
  // At the worked distance and off it: the path's x and y scale with the distance, its tilt z
  // does not, and the colours do not depend on it.
  play(FRONT_WINDOW);
  use_probe();
  for (float distance : {kWorkedSunDistance, 8.0f}) {
    const float scale = distance / kWorkedSunDistance;
    for (const DayCase& c : kDay) {
      SCOPED_TRACE(testing::Message() << "sun_distance " << distance << ", sun_time " << c.time);
      myReshape(400, 400);  // identity: this frame's light positions land in eye coordinates
      sun_distance = distance;
      sun_time = c.time;
      display();
      const float position[3] = {c.position[0] * scale, c.position[1] * scale, c.position[2]};
      GLfloat v[4];
      for (GLenum what : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR}) {
        glGetLightfv(GL_LIGHT0, what, v);
        expect_vec(v, {c.intensity[0], c.intensity[1], c.intensity[2], 1}, 1e-3f, "sun colour");
      }
      glGetLightfv(GL_LIGHT0, GL_POSITION, v);
      expect_vec(v, {position[0], position[1], position[2], 1}, 1e-3f, "sun light position");
      expect_vec(sun_position, {position[0], position[1], position[2], 1}, 1e-3f, "sun_position");
      glGetFloatv(GL_COLOR_CLEAR_VALUE, v);
      expect_vec(v, {c.sky[0], c.sky[1], c.sky[2], 1}, 1e-3f, "clear colour");
      expect_vec(sky_color, {c.sky[0], c.sky[1], c.sky[2]}, 1e-3f, "sky_color");
    }
  }
}

TEST_F(RenderGl, LampLightFollowsTheGroundThePoleAndItsTimesOffTheirStartValues) {
  // Every value the frame reads to switch and place the lamp, away from its start value.
  const struct {
    const char* name;
    float ground, pole, pole_x, pole_z;  // pole_z is "Pole Z": the lamp stands at z = -pole_z
    float on_time, off_time, time;
    bool lit;
    float light[3];  // where light 1 goes while lit: over the pole, at the globe's centre
  } cases[] = {
      {"raised ground", 1.5f, 4, 1.5f, -2, 18.5f, 9, 23, true, {1.5f, 2.5f, 2}},
      {"lowered ground, tall pole", -0.5f, 8, 1.5f, -2, 18.5f, 9, 3, true, {1.5f, 4.5f, 2}},
      {"lamp moved", 0.5f, 4, -3, 1.25f, 18.5f, 9, 23, true, {-3, 1.5f, -1.25f}},
      {"off late, still lit at noon", 0.5f, 4, 1.5f, -2, 18.5f, 13, 12, true, {1.5f, 1.5f, 2}},
      {"off late, out after it", 0.5f, 4, 1.5f, -2, 18.5f, 13, 13.5f, false, {}},
      {"on early, lit after it", 0.5f, 4, 1.5f, -2, 16, 9, 16.5f, true, {1.5f, 1.5f, 2}},
      {"on early, out before it", 0.5f, 4, 1.5f, -2, 16, 9, 15.5f, false, {}},
  };
  play(FRONT_WINDOW);
  use_probe();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    myReshape(400, 400);  // identity: light 1 lands in eye coordinates as the frame gives it
    ground_height = c.ground;
    pole_height = c.pole;
    light_position[0] = c.pole_x;
    lamp_pos_z = c.pole_z;
    light_on_time = c.on_time;
    light_off_time = c.off_time;
    sun_time = c.time;
    display();
    EXPECT_EQ(light_on, c.lit);
    EXPECT_EQ(static_cast<bool>(glIsEnabled(GL_LIGHT1)), c.lit);
    if (c.lit) {
      GLfloat v[4];
      glGetLightfv(GL_LIGHT1, GL_POSITION, v);
      expect_vec(v, {c.light[0], c.light[1], c.light[2], 1}, 1e-6f, "lamp light position");
    }
  }
}

TEST_F(RenderGl, LampSwitchesAtItsStrictEdgesAndFollowsThePole) {
  const struct {
    float time;
    bool lit;
  } cases[] = {{6, true}, {8.99f, true}, {9, false}, {12, false}, {18.5f, false}, {18.51f, true}};
  lamp_pos_z = 3;
  play(FRONT_WINDOW);
  use_probe();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "sun_time " << c.time);
    myReshape(400, 400);
    light_position[1] = 7;  // a height no frame would compute, to see whether it is rewritten
    light_on = !c.lit;
    sun_time = c.time;
    display();
    EXPECT_EQ(light_on, c.lit);
    EXPECT_EQ(static_cast<bool>(glIsEnabled(GL_LIGHT1)), c.lit);
    EXPECT_FLOAT_EQ(light_position[2], -3);  // the pole follows even while the lamp is off
    if (c.lit) {
      EXPECT_FLOAT_EQ(light_position[1], 1.5f);  // 0.5 + 4 - 3
      GLfloat v[4];
      glGetLightfv(GL_LIGHT1, GL_POSITION, v);
      expect_vec(v, {1.5f, 1.5f, -3, 1}, 1e-6f, "lamp light position");
    } else {
      EXPECT_FLOAT_EQ(light_position[1], 7);
    }
  }
}

TEST_F(RenderGl, LightsStayFixedInSceneCoordinatesAfterTheFirstFrame) {
  // The positions go through the matrix the window's previous frame left, so from the second
  // frame on they sit where the scene is, not in front of the camera.
  sun_time = 20;  // sun at (-14, 0, -2), lamp on
  play(FRONT_WINDOW);
  use_probe();
  display();
  display();
  GLfloat v[4];
  glGetLightfv(GL_LIGHT0, GL_POSITION, v);
  expect_vec(v, {-14, -1, -7, 1}, 1e-4f, "sun light through the Front camera");
  glGetLightfv(GL_LIGHT1, GL_POSITION, v);
  expect_vec(v, {1.5f, 0.5f, -3, 1}, 1e-4f, "lamp light through the Front camera");

  myReshape(400, 400);  // after a resize the first frame is back in eye coordinates
  display();
  glGetLightfv(GL_LIGHT0, GL_POSITION, v);
  expect_vec(v, {-14, 0, -2, 1}, 1e-4f, "sun light after a resize");
}

// ---------------------------------------------------------------------------------------------
// display: cameras and zoom

TEST_F(RenderGl, EachWindowLooksThroughItsOwnCamera) {
  const float far = -std::sqrt(33.0f);  // distance of the Perspective eye from the origin
  const float rotate_z_90[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const struct {
    const char* name;
    int role;
    std::function<void()> set;
    float point[3];
    float image[3];
  } cases[] = {
      {"front at rest", FRONT_WINDOW, [] {}, {0, 1, 0}, {0, 0, -5}},
      {"front x is screen right", FRONT_WINDOW, [] {}, {1, 0, 0}, {1, -1, -5}},
      {"front pan right", FRONT_WINDOW, [] { front_view[0] = 1; }, {0, 1, 0}, {1, 0, -5}},
      {"front crane up", FRONT_WINDOW, [] { front_view[1] = 1; }, {0, 1, 0}, {0, 1, -5}},
      {"side at rest", SIDE_WINDOW, [] {}, {0, 1, 0}, {0, 0, -5}},
      {"side -z is screen right", SIDE_WINDOW, [] {}, {0, 0, -1}, {1, -1, -5}},
      {"side pan right", SIDE_WINDOW, [] { side_view[0] = 1; }, {0, 1, 0}, {1, 0, -5}},
      {"side crane up", SIDE_WINDOW, [] { side_view[1] = 1; }, {0, 1, 0}, {0, 1, -5}},
      {"perspective at rest", PERSPECTIVE_WINDOW, [] {}, {0, 0, 0}, {0, 0, far}},
      {"perspective eye above", PERSPECTIVE_WINDOW, [] {}, {2, 5, 2}, {0, 0, 0}},
      {"perspective pan and crane", PERSPECTIVE_WINDOW,
       [] { perspective_view[0] = 1, perspective_view[1] = 0.5f; }, {0, 0, 0}, {1, 0.5f, far}},
      {"perspective rotation outermost", PERSPECTIVE_WINDOW,
       [&] {
         std::copy(rotate_z_90, rotate_z_90 + 16, view_rotate);
         perspective_view[0] = 1;
       },
       {0, 0, 0}, {0, 1, far}},
      {"front zoom and pans stay out of the perspective view", PERSPECTIVE_WINDOW,
       [] { front_zoom = 3, front_view[0] = 2, side_view[1] = 2; }, {0, 0, 0}, {0, 0, far}},
      {"perspective pan stays out of the front view", FRONT_WINDOW,
       [] { perspective_view[0] = 2, side_view[0] = 2; }, {0, 1, 0}, {0, 0, -5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      SavedState restore_after_case;
      c.set();
      const GlMatrix m = frame_matrix(c.role);
      float image[3];
      m.apply(c.point[0], c.point[1], c.point[2], image);
      expect_vec(image, {c.image[0], c.image[1], c.image[2]}, 1e-4f, "image");
    }
  }
}

TEST_F(RenderGl, ZoomScalesSceneCoordinatesAboutTheirOrigin) {
  const struct {
    int role;
    float front, side, perspective;
    float factor;
  } cases[] = {
      {FRONT_WINDOW, 1, 0, 0, 2},        {FRONT_WINDOW, -5, 0, 0, 0},
      {FRONT_WINDOW, 0, 4, 4, 1},        {SIDE_WINDOW, 0, -2.5f, 0, 0.5f},
      {SIDE_WINDOW, 5, 0, 5, 1},         {PERSPECTIVE_WINDOW, 0, 0, 5, 6},
      {PERSPECTIVE_WINDOW, 0, 0, -1, 0.8f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "window " << c.role << " zooms " << c.front << ", "
                                    << c.side << ", " << c.perspective);
    front_zoom = side_zoom = perspective_zoom = 0;
    const GlMatrix rest = frame_matrix(c.role);
    front_zoom = c.front, side_zoom = c.side, perspective_zoom = c.perspective;
    const GlMatrix zoomed = frame_matrix(c.role);
    float origin_rest[3], origin[3];
    rest.apply(0, 0, 0, origin_rest);
    zoomed.apply(0, 0, 0, origin);
    expect_vec(origin, {origin_rest[0], origin_rest[1], origin_rest[2]}, 1e-4f, "origin");
    // Each scene axis' image moves away from the origin's by the factor.
    for (int axis = 0; axis < 3; ++axis) {
      float p[3] = {0, 0, 0}, at_rest[3], image[3];
      p[axis] = 1;
      rest.apply(p[0], p[1], p[2], at_rest);
      zoomed.apply(p[0], p[1], p[2], image);
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(image[k] - origin[k], c.factor * (at_rest[k] - origin_rest[k]), 1e-4f)
            << "axis " << axis << " component " << k;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// display: wireframe, and whole frames of the real scene

// Counts the polygons and line segments a cylinder drawn with t produces, through feedback.
std::pair<int, int> cylinder_primitives() {
  const std::vector<GLfloat> buffer = raw_feedback(GL_3D, [] {
    glPushMatrix();
    glLoadIdentity();
    gluCylinder(t, 1, 1, 1, 8, 1);
    glPopMatrix();
  });
  const GLint n = static_cast<GLint>(buffer.size());
  int polygons = 0, lines = 0;
  for (GLint i = 0; i < n;) {
    const GLint token = static_cast<GLint>(buffer[i++]);
    if (token == GL_POLYGON_TOKEN) {
      ++polygons;
      i += 1 + 3 * static_cast<GLint>(buffer[i]);
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      ++lines;
      i += 6;
    } else {  // point, bitmap, pixel and pass-through tokens carry one vertex or value
      i += (token == GL_PASS_THROUGH_TOKEN) ? 1 : 3;
    }
  }
  return {polygons, lines};
}

TEST_F(RenderGl, WireframeFlagSetsTheStyleOfQuadricT) {
  for (int flag : {0, 1, 2, 0}) {
    SCOPED_TRACE(testing::Message() << "wireframe " << flag);
    wireframe = flag;
    frame_matrix(FRONT_WINDOW);
    const auto [polygons, lines] = cylinder_primitives();
    if (flag) {
      EXPECT_EQ(polygons, 0);
      EXPECT_GT(lines, 0);
    } else {
      EXPECT_GT(polygons, 0);
      EXPECT_EQ(lines, 0);
    }
  }
}

TEST_F(RenderGl, WholeSceneFrameInEveryWindowLeavesNoErrorAndABalancedStack) {
  for (int role : {FRONT_WINDOW, SIDE_WINDOW, PERSPECTIVE_WINDOW}) {
    for (int flag : {0, 1}) {
      for (float time : {6.0f, 14.0f}) {
        SCOPED_TRACE(testing::Message()
                     << "window " << role << " wireframe " << flag << " time " << time);
        play(role);
        wireframe = flag;
        sun_time = time;
        display();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        GLint depth = 0, mode = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(depth, 1);
        EXPECT_EQ(mode, GL_MODELVIEW);
        EXPECT_EQ(glutGetWindow(), id_);  // the panel's sync left the window current
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Idle pass and input: redisplays counted in three windows standing in for the views

int redraws[3];
template <int I>
void count_redraw() {
  ++redraws[I];
}

class ThreeViews : public RenderGl {
 protected:
  void SetUp() override {
    RenderGl::SetUp();
    void (*counters[3])() = {count_redraw<0>, count_redraw<1>, count_redraw<2>};
    static int ids[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      if (ids[i] == 0) {
        glutInitWindowSize(50, 50);
        glutInitWindowPosition(450 + 60 * i, 0);
        ids[i] = glutCreateWindow("view");
        glutDisplayFunc(counters[i]);
      }
      window[i] = ids[i];
    }
    // Let each window show once, so that only the redisplays asked for below are counted.
    pump_until([] { return redraws[0] > 0 && redraws[1] > 0 && redraws[2] > 0; });
    settle();
  }

  // Runs passes of the GLUT loop until done() holds or the time is up; returns done().
  static bool pump_until(const std::function<bool()>& done, int limit_ms = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (!done() && std::chrono::steady_clock::now() < deadline) glutMainLoopEvent();
    return done();
  }
  // Runs the loop for a short while to drain pending work, then zeroes the counts.
  static void settle() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < until) glutMainLoopEvent();
    redraws[0] = redraws[1] = redraws[2] = 0;
  }
  static bool all_redrawn() { return redraws[0] > 0 && redraws[1] > 0 && redraws[2] > 0; }
};

TEST_F(ThreeViews, IdlePassAdvancesTheTimeAndRedrawsAllThreeViews) {
  sun_time = 23.75f;
  sun_increment = 0.5f;
  moving_sun = 1;
  myGlutIdle();
  EXPECT_FLOAT_EQ(sun_time, 0.25f);
  EXPECT_EQ(glutGetWindow(), window[PERSPECTIVE_WINDOW]);
  EXPECT_TRUE(pump_until(all_redrawn)) << redraws[0] << redraws[1] << redraws[2];

  settle();
  moving_sun = 0;
  myGlutIdle();
  EXPECT_FLOAT_EQ(sun_time, 0.25f);  // stands still, yet every view still redraws
  EXPECT_TRUE(pump_until(all_redrawn)) << redraws[0] << redraws[1] << redraws[2];
}

TEST_F(ThreeViews, MouseButtonEventsRedrawAllThreeViewsOtherKeysNothing) {
  for (int state : {GLUT_DOWN, GLUT_UP}) {
    SCOPED_TRACE(testing::Message() << "button state " << state);
    mouse(GLUT_LEFT_BUTTON, state, 10, 10);
    EXPECT_EQ(glutGetWindow(), window[PERSPECTIVE_WINDOW]);
    EXPECT_TRUE(pump_until(all_redrawn)) << redraws[0] << redraws[1] << redraws[2];
    settle();
  }
  glutSetWindow(window[FRONT_WINDOW]);
  for (unsigned char key : {'q', 'Q', ' ', '\r'}) keyboard(key, 0, 0);
  EXPECT_FALSE(pump_until([] { return redraws[0] + redraws[1] + redraws[2] > 0; }, 500));
}

// ---------------------------------------------------------------------------------------------
// resetPerspective

TEST_F(RenderGl, ResetReturnsOnlyThePerspectiveViewToItsStart) {
  const float turned[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::copy(turned, turned + 16, view_rotate);
  perspective_zoom = 2.5f;
  perspective_view[0] = 1, perspective_view[1] = -1;
  front_zoom = 1, front_view[0] = 0.5f, side_zoom = -1, side_view[1] = 0.25f;
  sun_time = 12;

  resetPerspective(0);

  for (int k = 0; k < 16; ++k) EXPECT_EQ(view_rotate[k], (k % 5 == 0) ? 1.0f : 0.0f) << k;
  EXPECT_EQ(perspective_zoom, 0.0f);
  EXPECT_EQ(perspective_view[0], 0.0f);
  EXPECT_EQ(perspective_view[1], 0.0f);
  EXPECT_EQ(front_zoom, 1.0f);
  EXPECT_EQ(front_view[0], 0.5f);
  EXPECT_EQ(side_zoom, -1.0f);
  EXPECT_EQ(side_view[1], 0.25f);
  EXPECT_EQ(sun_time, 12.0f);
  // The reset view is the one a frame then draws: the perspective camera at rest.
  float image[3];
  frame_matrix(PERSPECTIVE_WINDOW).apply(0, 0, 0, image);
  expect_vec(image, {0, 0, -std::sqrt(33.0f)}, 1e-4f, "origin after reset");
}

}  // namespace
