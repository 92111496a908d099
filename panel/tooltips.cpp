// tooltips.cpp - what each control of the "Control" window changes, in which unit and over which
// range: the texts shown when the pointer rests on a control. They live apart from the panel's
// construction, which stays one straight sequence of GLUI calls, and are attached to the built
// panel by label through the toolkit's tooltip call. Lengths are in scene units (the shorter
// side of a view spans 10 of them), times in hours of the scene's 24-hour day.
#include <cstdio>
#include <string>

#include "glui/glui.h"
#include "panel/panel.h"
#include "scene/handles.h"

namespace {

// Holds the tooltip texts in a table and attaches them to the controls of the panel that glui
// points to. attach_panel_tooltips makes two passes: the first looks up each row by its rollout's
// label and its own label and sets the text, the second goes over the controls and lengthens the
// text of each spinner that has one. build_control_panel must have filled glui before this runs,
// or the rows find nothing to attach to. A row without a control is reported and counted, but does
// not stop the rest.
struct Tooltip {
  // Needed because labels repeat: "Zoom" and "Pan and Crane" each occur in three rollouts. It
  // names just the nearest rollout, not the whole path, so "Trunk Height" has "Tree" here and not
  // "Park".
  const char* parent;  // the enclosing rollout's label, "" for the window itself
  // Has to follow the label given in build_control_panel, small letters included, as in "Teaspoon
  // height". When a control is renamed or moved to another rollout there, its row here must change
  // too.
  const char* label;
  // Ranges and speeds are written out by hand, not read from the controls. If the limits of Trunk
  // Height change from 1 to 5 in the panel, its text here must be edited as well, and nothing
  // reports a difference. A spinner's text ends without a full stop, because kSpinnerKeys is added
  // behind it and begins with one.
  const char* text;
};

// There are 51 rows for the panel's 52 controls; the separator, which has no label, is the one
// left out. The rows follow the layout for the reader's sake, but each is found by its labels, so
// their order does not matter to the code.
const Tooltip kTooltips[] = {
    {"", "View Controls", "View Controls: turn, zoom and pan the cameras of the three views"},
    {"View Controls", "Perspective View Control",
     "Perspective View Control: the Perspective view's camera"},
    {"Perspective View Control", "Rotate",
     "Rotate: drag the ball to turn the Perspective view; let go while moving and it keeps "
     "spinning; a click on it, or Reset, stops the spin"},
    {"Perspective View Control", "Zoom",
     "Zoom: scales the Perspective view about the scene's centre, -5 to 5: 1 + Z times above 0 "
     "(6 times at 5), 1 + Z/5 below (a point at -5); 0 leaves it as it is"},
    {"Perspective View Control", "Pan and Crane",
     "Pan and Crane: drag to move the Perspective picture right/left (x) and up/down (y), 0.01 "
     "scene units per pixel; no limits"},
    {"Perspective View Control", "Reset",
     "Reset: puts the Perspective view's rotation, zoom and pan back to their start and stops a "
     "spin"},
    {"View Controls", "Front View Control", "Front View Control: the Front view's camera"},
    {"Front View Control", "Zoom",
     "Zoom: scales the Front view about the scene's centre, -5 to 5: 1 + Z times above 0 (6 times "
     "at 5), 1 + Z/5 below (a point at -5); 0 leaves it as it is"},
    {"Front View Control", "Pan and Crane",
     "Pan and Crane: drag to move the Front picture right/left (x) and up/down (y), 0.01 scene "
     "units per pixel; no limits"},
    {"View Controls", "Side View Control", "Side View Control: the Side view's camera"},
    {"Side View Control", "Zoom",
     "Zoom: scales the Side view about the scene's centre, -5 to 5: 1 + Z times above 0 (6 times "
     "at 5), 1 + Z/5 below (a point at -5); 0 leaves it as it is"},
    {"Side View Control", "Pan and Crane",
     "Pan and Crane: drag to move the Side picture right/left (x) and up/down (y), 0.01 scene "
     "units per pixel; no limits"},

    {"", "Environment", "Environment: the park, the tea party and the day"},
    {"Environment", "Park", "Park: the ground, the tree, the lamp and the sun"},
    {"Park", "Ground Height",
     "Ground Height: height of the ground's top, -0.5 to 2.5 scene units; everything but the sun "
     "stands on it"},
    {"Park", "Tree", "Tree: the trunk, the crown and where the tree stands"},
    {"Tree", "Trunk Height",
     "Trunk Height: height of the trunk, 1 to 5 scene units; branches and crown follow"},
    {"Tree", "Trunk Width", "Trunk Width: thickness of the trunk, 0.2 to 3 scene units"},
    {"Tree", "Tree X",
     "Tree X: drag right/left to move the tree along x, 0.1 scene units per pixel"},
    {"Tree", "Tree Z",
     "Tree Z: drag up/down to move the tree along z, 0.1 scene units per pixel"},
    {"Tree", "Leaves Width", "Leaves Width: diameter of the crown, 0.5 to 5 scene units"},
    {"Park", "Lamp", "Lamp: the street lamp, its globe and when it is lit"},
    {"Lamp", "Pole Height", "Pole Height: height of the lamp post, 1 to 9 scene units"},
    {"Lamp", "Pole Width", "Pole Width: thickness of the lamp post, 0.05 to 1 scene units"},
    {"Lamp", "Pole X",
     "Pole X: drag right/left to move the lamp and its light along x, 0.1 scene units per pixel"},
    {"Lamp", "Pole Z",
     "Pole Z: drag up/down to move the lamp and its light along z, 0.1 scene units per pixel"},
    {"Lamp", "Light Width", "Light Width: diameter of the lamp's globe, 0.05 to 1.5 scene units"},
    {"Lamp", "Light On Time",
     "Light On Time: the lamp is lit from this hour to midnight, 0 to 24 h"},
    {"Lamp", "Light Off Time",
     "Light Off Time: the lamp is lit from midnight to this hour, 0 to 24 h"},
    {"Park", "Sun", "Sun: the size of the sun and of its path"},
    {"Sun", "Sun Width", "Sun Width: diameter of the drawn sun, 1 to 15 scene units"},
    {"Sun", "Sun Distance",
     "Sun Distance: radius of the sun's path round the park, 5 to 20 scene units"},

    {"Environment", "Tea party",
     "Tea party: the teapot, the teacup and the teaspoon on the bench"},
    {"Tea party", "Teapot", "Teapot: where the teapot stands and its size"},
    {"Teapot", "Teapot X",
     "Teapot X: drag right/left to move the teapot along x, 0.1 scene units per pixel"},
    {"Teapot", "Teapot Z",
     "Teapot Z: drag up/down to move the teapot along z, 0.1 scene units per pixel"},
    {"Teapot", "Teapot Size",
     "Teapot Size: size factor of the teapot, 0.5 to 5; at 5 it has its model's full size"},
    {"Tea party", "Teacup",
     "Teacup: where the teacup stands and its size; the spoon moves with it"},
    {"Teacup", "Teacup X",
     "Teacup X: drag right/left to move the teacup (and the spoon in it) along x, 0.1 scene units "
     "per pixel"},
    {"Teacup", "Teacup Z",
     "Teacup Z: drag up/down to move the teacup (and the spoon in it) along z, 0.1 scene units "
     "per pixel"},
    {"Teacup", "Teacup Size", "Teacup Size: size factor of the cup alone, 0.5 to 5"},
    {"Tea party", "Teaspoon", "Teaspoon: the spoon's place in the cup and its size"},
    {"Teaspoon", "Teaspoon X",
     "Teaspoon X: drag right/left to move the spoon along x in the cup, 0.1 cup units per pixel "
     "(a cup unit is 0.2 scene units)"},
    {"Teaspoon", "Teaspoon Z",
     "Teaspoon Z: drag up/down to move the spoon along z in the cup, 0.1 cup units per pixel"},
    {"Teaspoon", "Teaspoon height",
     "Teaspoon height: drag up/down to raise or lower the spoon in the cup, 0.1 cup units per "
     "pixel"},
    {"Teaspoon", "Teaspoon Size", "Teaspoon Size: size factor of the spoon, 0.5 to 5"},

    {"Environment", "Sun Speed",
     "Sun Speed: hours added to Time on every pass of the program's loop, 0.001 to 0.5 h"},
    {"Environment", "Time",
     "Time: hour of the scene's day, 0 to 24 h; the sun rises at 8, is highest at 14 and sets at "
     "20"},
    {"Environment", "Toggle Moving Sun",
     "Toggle Moving Sun: set, Time advances by Sun Speed on every pass; clear it to stop the day"},
    {"", "Toggle Wireframe", "Toggle Wireframe: draws every object in outline"},
    {"", "Quit", "Quit: ends the program"},
};

// How a spinner's value steps besides its arrows, said once in each spinner's tooltip.
const char kSpinnerKeys[] =
    ". Wheel over the value, or Up and Down in the field: a step; with Shift, or Page Up and "
    "Page Down: ten";

}  // namespace

// Works on whatever panel glui points to at the moment of the call, so glui must not be null.
int attach_panel_tooltips() {
  int missing = 0;
  for (const Tooltip& t : kTooltips) {
    // A row that finds its control is finished here; what follows in the loop handles misses only.
    if (glui->set_tooltip(t.parent, t.label, t.text)) continue;
    // For a control directly in the window the second name prints as "", since that is how its row
    // gives the parent.
    std::fprintf(stderr, "teaparty: no control \"%s\" in \"%s\" for its tooltip\n", t.label,
                 t.parent);
    ++missing;
  }
  // Has to come after the first pass, because it extends the texts set there. Spinners are picked
  // by kind, not from the table, so a new spinner gets the key help as soon as it has a row. One
  // without a text is skipped, or its tooltip would consist of the key help alone, starting with a
  // full stop. For "Sun Width" the result reads "... 1 to 15 scene units. Wheel over the value,
  // ...".
  for (GLUI_Control* c : glui->controls())
    if (c->kind() == GLUI_KIND_SPINNER && c->tooltip()[0])
      c->set_tooltip((std::string(c->tooltip()) + kSpinnerKeys).c_str());
  // Counts rows without a control, not controls without a row: a control added to the panel but
  // not to the table leaves the result at 0.
  return missing;
}
