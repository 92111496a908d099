// panel.cpp - the "Control" window's 52 controls, built once into glui at start-up (and into a
// detached panel wherever the options are read from them).
// Every spinner, translation, rotation and checkbox is bound by address to a scene-state
// global, so the panel writes the scene directly; only the two buttons have callbacks.
// One straight sequence, in layout order: the order of creation is the order on screen.
#include "panel/panel.h"

#include <cstdlib>

#include "glui/glui.h"
#include "scene/reset.h"
#include "scene/state.h"

namespace {

GLUI_Rollout* rollout(GLUI_Node* parent, const char* label, int open = 0) {
  return new GLUI_Rollout(parent, label, open, GLUI_PANEL_EMBOSSED);
}

GLUI_Spinner* spinner(GLUI_Node* parent, const char* label, float* live, float lo, float hi) {
  GLUI_Spinner* s = new GLUI_Spinner(parent, label, live, -1, GLUI_CB());
  s->set_float_limits(lo, hi, GLUI_LIMIT_CLAMP);
  return s;
}

// The eleven spinners that are also given a start value; only "Leaves Width" differs from
// its default, which is how the first frame comes to draw the crown 3 wide.
void spinner(GLUI_Node* parent, const char* label, float* live, float lo, float hi, float start) {
  spinner(parent, label, live, lo, hi)->set_float_val(start);
}

void translation(GLUI_Node* parent, const char* label, int type, float* live, float speed) {
  (new GLUI_Translation(parent, label, type, live, -1, GLUI_CB()))->set_speed(speed);
}

}  // namespace

// Builds the whole panel in window: glui, which start-up has just created, or a detached panel.
void build_control_panel(GLUI* window) {
  // View controls
  GLUI_Rollout* views = rollout(window, "View Controls");

  GLUI_Rollout* perspective = rollout(views, "Perspective View Control");
  (new GLUI_Rotation(perspective, "Rotate", view_rotate, -1, GLUI_CB()))->set_spin(1.0);
  spinner(perspective, "Zoom", &perspective_zoom, -5, 5);
  translation(perspective, "Pan and Crane", GLUI_TRANSLATION_XY, perspective_view, 0.01f);
  new GLUI_Button(perspective, "Reset", 0, GLUI_CB(resetPerspective));

  GLUI_Rollout* front = rollout(views, "Front View Control");
  spinner(front, "Zoom", &front_zoom, -5, 5);
  translation(front, "Pan and Crane", GLUI_TRANSLATION_XY, front_view, 0.01f);

  GLUI_Rollout* side = rollout(views, "Side View Control");
  spinner(side, "Zoom", &side_zoom, -5, 5);
  translation(side, "Pan and Crane", GLUI_TRANSLATION_XY, side_view, 0.01f);

  // Environment: park, tree, lamp, sun
  GLUI_Rollout* environment = rollout(window, "Environment", 1);

  GLUI_Rollout* park = rollout(environment, "Park");
  spinner(park, "Ground Height", &ground_height, -0.5f, 2.5f, 0.5f);

  GLUI_Rollout* tree = rollout(park, "Tree");
  spinner(tree, "Trunk Height", &trunk_height, 1, 5, 3.5f);
  spinner(tree, "Trunk Width", &trunk_width, 0.2f, 3, 0.7f);
  translation(tree, "Tree X", GLUI_TRANSLATION_X, &trunk_x, 0.1f);
  translation(tree, "Tree Z", GLUI_TRANSLATION_Z, &trunk_z, 0.1f);
  spinner(tree, "Leaves Width", &leaves_width, 0.5f, 5, 3);

  GLUI_Rollout* lamp = rollout(park, "Lamp");
  spinner(lamp, "Pole Height", &pole_height, 1, 9, 4);
  spinner(lamp, "Pole Width", &pole_width, 0.05f, 1, 0.2f);
  translation(lamp, "Pole X", GLUI_TRANSLATION_X, &light_position[0], 0.1f);
  translation(lamp, "Pole Z", GLUI_TRANSLATION_Z, &lamp_pos_z, 0.1f);
  spinner(lamp, "Light Width", &light_width, 0.05f, 1.5f, 0.7f);
  spinner(lamp, "Light On Time", &light_on_time, 0, 24, 18.5f);
  spinner(lamp, "Light Off Time", &light_off_time, 0, 24, 9);

  GLUI_Rollout* sun = rollout(park, "Sun");
  spinner(sun, "Sun Width", &sun_width, 1, 15, 5);
  spinner(sun, "Sun Distance", &sun_distance, 5, 20, 14);

  // Tea party
  GLUI_Rollout* tea_party = rollout(environment, "Tea party");

  GLUI_Rollout* teapot = rollout(tea_party, "Teapot");
  translation(teapot, "Teapot X", GLUI_TRANSLATION_X, &teapot_x, 0.1f);
  translation(teapot, "Teapot Z", GLUI_TRANSLATION_Z, &teapot_z, 0.1f);
  spinner(teapot, "Teapot Size", &teapot_size, 0.5f, 5);

  GLUI_Rollout* teacup = rollout(tea_party, "Teacup");
  translation(teacup, "Teacup X", GLUI_TRANSLATION_X, &teacup_x, 0.1f);
  translation(teacup, "Teacup Z", GLUI_TRANSLATION_Z, &teacup_z, 0.1f);
  spinner(teacup, "Teacup Size", &teacup_size, 0.5f, 5);

  GLUI_Rollout* teaspoon = rollout(tea_party, "Teaspoon");
  translation(teaspoon, "Teaspoon X", GLUI_TRANSLATION_X, &teaspoon_x, 0.1f);
  translation(teaspoon, "Teaspoon Z", GLUI_TRANSLATION_Z, &teaspoon_z, 0.1f);
  translation(teaspoon, "Teaspoon height", GLUI_TRANSLATION_Y, &teaspoon_height, 0.1f);
  spinner(teaspoon, "Teaspoon Size", &teaspoon_size, 0.5f, 5);

  // Day cycle
  spinner(environment, "Sun Speed", &sun_increment, 0.001f, 0.5f);
  spinner(environment, "Time", &sun_time, 0, 24);
  new GLUI_Checkbox(environment, "Toggle Moving Sun", &moving_sun, -1, GLUI_CB());

  // Drawing mode and quitting
  new GLUI_Checkbox(window, "Toggle Wireframe", &wireframe, -1, GLUI_CB());
  new GLUI_Separator(window);
  new GLUI_Button(window, "Quit", 0, GLUI_CB(exit));
}
