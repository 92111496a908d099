// frame.cpp - one frame of a view, in the current context.
// render_view_frame recomputes the day cycle, gives both lights to GL, clears to the sky,
// applies the view's camera and zoom and traverses the scene graph from env_node.
#include <GL/glu.h>

#include "glui/glui.h"
#include "objects/graph.h"
#include "objects/shapes.h"
#include "render/daycycle.h"
#include "render/projection.h"
#include "render/render.h"
#include "scene/handles.h"
#include "scene/state.h"

namespace {

// Looks at the scene from +z at height 1; a positive pan moves the picture right, crane up.
void front_camera() {
  const double x = -front_view[0], y = 1.0 - front_view[1];
  gluLookAt(x, y, 5, x, y, 0, 0, 1, 0);
}

// Looks at the scene from +x at height 1; screen right is -z, so the pan moves the eye along +z.
void side_camera() {
  const double y = 1.0 - side_view[1], z = side_view[0];
  gluLookAt(5, y, z, 0, y, z, 0, 0.1, 0);
}

// Looks down at the origin from (2, 5, 2), panned after the camera and turned by view_rotate
// outermost, about the eye. The pan has no depth: the Perspective zoom is its own scale.
void perspective_camera() {
  glMultMatrixf(view_rotate);
  glTranslatef(perspective_view[0], perspective_view[1], 0.0f);
  gluLookAt(2, 5, 2, 0, 0, 0, 0, 1, 0);
}

// Scales scene coordinates about their origin by the zoom's factor; none at zoom 0.
void apply_zoom(float zoom) {
  if (const std::optional<float> f = zoom_factor(zoom)) glScalef(*f, *f, *f);
}

}  // namespace

// The camera of view (its place in window[]); none for any other.
void apply_camera(int view) {
  if (view == FRONT_WINDOW)
    front_camera();
  else if (view == SIDE_WINDOW)
    side_camera();
  else if (view == PERSPECTIVE_WINDOW)
    perspective_camera();
}

float view_zoom(int view) {
  if (view == FRONT_WINDOW) return front_zoom;
  if (view == SIDE_WINDOW) return side_zoom;
  if (view == PERSPECTIVE_WINDOW) return perspective_zoom;
  return 0;
}

// The camera and zoom of view; none for any other.
void apply_view(int view) {
  apply_camera(view);
  apply_zoom(view_zoom(view));
}

// The day cycle's results for the scene time, before anything is given to GL.
void update_day_cycle() {
  sun_position_at(sun_time, sun_distance, sun_position);
  sun_intensity_at(sun_time, sun_intensity);
  sky_color_from(sun_intensity, sky_color);
  light_position[2] = 0 - lamp_pos_z;
  light_on = lamp_lit(sun_time, light_on_time, light_off_time);
  if (light_on) light_position[1] = lamp_light_height(ground_height, pole_height);
}

// One frame of view, with draw_scene in place of the walk of the scene graph (display passes
// that walk). Writes the derived day-cycle state (sun, sky, lamp) before drawing with it.
void render_view_frame(int view, void (*draw_scene)()) {
  update_day_cycle();

  // Positions go through the model-view the previous frame left, so the lights stay put in
  // scene coordinates rather than following this window's camera.
  glLightfv(GL_LIGHT0, GL_AMBIENT, sun_intensity);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, sun_intensity);
  glLightfv(GL_LIGHT0, GL_SPECULAR, sun_intensity);
  glLightfv(GL_LIGHT0, GL_POSITION, sun_position);

  if (light_on) {
    glLightfv(GL_LIGHT1, GL_POSITION, light_position);
    glEnable(GL_LIGHT1);
  } else {
    glDisable(GL_LIGHT1);
  }

  // teaparty-snapshot draws the same frames with no panel at all.
  if (glui) glui->sync_live();

  glClearColor(sky_color[0], sky_color[1], sky_color[2], 1.0f);
  glShadeModel(GL_SMOOTH);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  apply_view(view);
  gluQuadricDrawStyle(t, shapes::quadric_style());
  draw_scene();
  glFlush();
}

// Draws the whole scene by walking the graph from its root.
void draw_scene_graph() { traverse(&env_node); }

void (*display_scene)() = draw_scene_graph;
