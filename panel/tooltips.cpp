// tooltips.cpp - what each control of the "Control" window changes and in which unit: the one
// table beside the panel's construction (which stays one straight sequence of GLUI calls), and
// the tooltips made from it. Each row names its control by label and holds only the words the
// toolkit calls cannot say: a spinner's range and a pad's speed are the control's own, read from
// it when the text is made ({range}, {speed}), so a limit changed in the panel changes its
// tooltip too. A control with no row still gets its label and range or speed. Lengths are in
// scene units (the shorter side of a view spans 10 of them), times in hours of the scene's
// 24-hour day.
#include <cstdio>
#include <string>

#include "glui/glui.h"
#include "base/decimal.h"
#include "panel/panel.h"

namespace {

struct Help {
  const char* parent;  // the enclosing rollout's label, "" for the window itself
  const char* label;
  const char* words;   // what follows "LABEL: " in the tooltip
};

const Help kHelp[] = {
    {"", "View Controls", "turn, zoom and pan the cameras of the three views"},
    {"View Controls", "Perspective View Control", "the Perspective view's camera"},
    {"Perspective View Control", "Rotate",
     "drag the ball to turn the Perspective view; let go while moving and it keeps spinning; a "
     "click on it, or Reset, stops the spin"},
    {"Perspective View Control", "Zoom",
     "scales the Perspective view about the scene's centre, {range}: 1 + Z times above 0 (6 "
     "times at 5), 1 + Z/5 below (a point at -5); 0 leaves it as it is"},
    {"Perspective View Control", "Pan and Crane",
     "drag to move the Perspective picture right/left (x) and up/down (y), {speed} scene units "
     "per pixel; no limits"},
    {"Perspective View Control", "Reset",
     "puts the Perspective view's rotation, zoom and pan back to their start and stops a spin"},
    {"View Controls", "Front View Control", "the Front view's camera"},
    {"Front View Control", "Zoom",
     "scales the Front view about the scene's centre, {range}: 1 + Z times above 0 (6 times at "
     "5), 1 + Z/5 below (a point at -5); 0 leaves it as it is"},
    {"Front View Control", "Pan and Crane",
     "drag to move the Front picture right/left (x) and up/down (y), {speed} scene units per "
     "pixel; no limits"},
    {"View Controls", "Side View Control", "the Side view's camera"},
    {"Side View Control", "Zoom",
     "scales the Side view about the scene's centre, {range}: 1 + Z times above 0 (6 times at "
     "5), 1 + Z/5 below (a point at -5); 0 leaves it as it is"},
    {"Side View Control", "Pan and Crane",
     "drag to move the Side picture right/left (x) and up/down (y), {speed} scene units per "
     "pixel; no limits"},

    {"", "Environment", "the park, the tea party and the day"},
    {"Environment", "Park", "the ground, the tree, the lamp and the sun"},
    {"Park", "Ground Height",
     "height of the ground's top, {range} scene units; everything but the sun stands on it"},
    {"Park", "Tree", "the trunk, the crown and where the tree stands"},
    {"Tree", "Trunk Height", "height of the trunk, {range} scene units; branches and crown follow"},
    {"Tree", "Trunk Width", "thickness of the trunk, {range} scene units"},
    {"Tree", "Tree X", "drag right/left to move the tree along x, {speed} scene units per pixel"},
    {"Tree", "Tree Z", "drag up/down to move the tree along z, {speed} scene units per pixel"},
    {"Tree", "Leaves Width", "diameter of the crown, {range} scene units"},
    {"Park", "Lamp", "the street lamp, its globe and when it is lit"},
    {"Lamp", "Pole Height", "height of the lamp post, {range} scene units"},
    {"Lamp", "Pole Width", "thickness of the lamp post, {range} scene units"},
    {"Lamp", "Pole X",
     "drag right/left to move the lamp and its light along x, {speed} scene units per pixel"},
    {"Lamp", "Pole Z",
     "drag up/down to move the lamp and its light along z, {speed} scene units per pixel"},
    {"Lamp", "Light Width", "diameter of the lamp's globe, {range} scene units"},
    {"Lamp", "Light On Time", "the lamp is lit from this hour to midnight, {range} h"},
    {"Lamp", "Light Off Time", "the lamp is lit from midnight to this hour, {range} h"},
    {"Park", "Sun", "the size of the sun and of its path"},
    {"Sun", "Sun Width", "diameter of the drawn sun, {range} scene units"},
    {"Sun", "Sun Distance", "radius of the sun's path round the park, {range} scene units"},

    {"Environment", "Tea party", "the teapot, the teacup and the teaspoon on the bench"},
    {"Tea party", "Teapot", "where the teapot stands and its size"},
    {"Teapot", "Teapot X",
     "drag right/left to move the teapot along x, {speed} scene units per pixel"},
    {"Teapot", "Teapot Z",
     "drag up/down to move the teapot along z, {speed} scene units per pixel"},
    {"Teapot", "Teapot Size",
     "size factor of the teapot, {range}; at 5 it has its model's full size"},
    {"Tea party", "Teacup", "where the teacup stands and its size; the spoon moves with it"},
    {"Teacup", "Teacup X",
     "drag right/left to move the teacup (and the spoon in it) along x, {speed} scene units per "
     "pixel"},
    {"Teacup", "Teacup Z",
     "drag up/down to move the teacup (and the spoon in it) along z, {speed} scene units per "
     "pixel"},
    {"Teacup", "Teacup Size", "size factor of the cup alone, {range}"},
    {"Tea party", "Teaspoon", "the spoon's place in the cup and its size"},
    {"Teaspoon", "Teaspoon X",
     "drag right/left to move the spoon along x in the cup, {speed} cup units per pixel (a cup "
     "unit is 0.2 scene units)"},
    {"Teaspoon", "Teaspoon Z",
     "drag up/down to move the spoon along z in the cup, {speed} cup units per pixel"},
    {"Teaspoon", "Teaspoon height",
     "drag up/down to raise or lower the spoon in the cup, {speed} cup units per pixel"},
    {"Teaspoon", "Teaspoon Size", "size factor of the spoon, {range}"},

    {"Environment", "Sun Speed",
     "hours added to Time on every pass of the program's loop, {range} h"},
    {"Environment", "Time",
     "hour of the scene's day, {range} h; the sun rises at 8, is highest at 14 and sets at 20"},
    {"Environment", "Toggle Moving Sun",
     "set, Time advances by Sun Speed on every pass; clear it to stop the day"},
    {"", "Toggle Wireframe", "draws every object in outline"},
    {"", "Quit", "ends the program"},
};

// How a spinner's value steps besides its arrows, said once in each spinner's tooltip.
const char kSpinnerKeys[] =
    ". Wheel over the value, or Up and Down in the field: a step; with Shift, or Page Up and "
    "Page Down: ten";

// What the control itself knows that its tooltip tells: a spinner's limits, a pad's speed.
std::string range_words(const GLUI_Control* c) {
  const auto* s = static_cast<const GLUI_Spinner*>(c);
  return exact_text(s->low_limit()) + " to " + exact_text(s->high_limit());
}

std::string speed_words(const GLUI_Control* c) {
  return exact_text(static_cast<const GLUI_Translation*>(c)->get_speed());
}

// words with {range} and {speed} filled in from the control.
std::string filled(std::string words, const GLUI_Control* c) {
  const struct {
    const char* mark;
    GLUI_Kind kind;
    std::string (*text)(const GLUI_Control*);
  } fields[] = {{"{range}", GLUI_KIND_SPINNER, range_words}, {"{speed}", GLUI_KIND_TRANSLATION, speed_words}};
  for (const auto& f : fields)
    for (size_t at = words.find(f.mark); at != std::string::npos; at = words.find(f.mark, at))
      words.replace(at, std::string(f.mark).size(), c->kind() == f.kind ? f.text(c) : std::string("?"));
  return words;
}

// The words of a value control the table has no row for: what the control itself says.
std::string plain_words(const GLUI_Control* c) {
  switch (c->kind()) {
    case GLUI_KIND_SPINNER:
      return range_words(c);
    case GLUI_KIND_TRANSLATION:
      return speed_words(c) + " per pixel dragged";
    case GLUI_KIND_ROTATION:
      return "drag the ball to turn it";
    case GLUI_KIND_CHECKBOX:
      return "set or clear it";
    default:
      return "";
  }
}

}  // namespace

int attach_panel_tooltips(GLUI* panel) {
  int missing = 0;
  for (const Help& h : kHelp) {
    if (GLUI_Control* c = panel->control_labelled(h.parent, h.label)) {
      c->set_tooltip((h.label + std::string(": ") + filled(h.words, c)).c_str());
      continue;
    }
    std::fprintf(stderr, "teaparty: no control \"%s\" in \"%s\" for its tooltip\n", h.label, h.parent);
    ++missing;
  }
  for (GLUI_Control* c : panel->controls()) {
    const std::string words = plain_words(c);
    if (!c->tooltip()[0] && !words.empty()) c->set_tooltip((c->get_name() + (": " + words)).c_str());
    if (c->kind() == GLUI_KIND_SPINNER) c->set_tooltip((std::string(c->tooltip()) + kSpinnerKeys).c_str());
  }
  return missing;
}
