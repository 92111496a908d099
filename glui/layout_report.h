// layout_report.h - what a panel shows, as lines end-to-end scripts find its controls by and read
// them from as a user would, and the frame observer that writes those lines to a file. Only tests
// use it: a panel knows nothing of it beyond the observers it tells of each frame shown; the
// viewer's panel gets one when GLUI_LAYOUT_FILE is set (GLUI_Master.create_glui).
#pragma once

#include <string>

#include "glui/glui.h"

// What the panel's last frame showed, a line per control on screen in creation order. Fields,
// split by '|', rectangles as "x0 y0 x1 y1" in panel pixels:
//   kind|parent label|label|rect|shown text|state|down arrow|up arrow|limits
// rect: the control's interactive area (rect()); state: 1 or 0, whether a rollout is open or
// a rotation ball spins; down and up arrow: a spinner's step arrows; limits: a clamped
// spinner's "low high". A field that does not apply is "-". After a spinner's line, while it
// has a note: note|PARENT>LABEL||rect|the note. Then where the pointer is and what it shows:
// pointer|PARENT>LABEL of the row it is over, or -||-|its shape (arrow, left-right, up-down,
// crosshair, cycle); while a tooltip shows: tooltip|PARENT>LABEL||rect|its text. (Their
// label field stays empty, so a script looking a control up by label never finds them.) A
// note shown (show_note) comes last as "note|||rect|its whole text|-|-|-|-".
std::string glui_layout_text(const GLUI& glui);

// Keeps `file` holding glui_layout_text of the last frame shown (replaced whole, and only when
// it changes) and `file`.frames the number of frames shown, rewritten after every frame shown.
class GLUI_LayoutReport : public GLUI_FrameObserver {
 public:
  explicit GLUI_LayoutReport(std::string file);
  void frame_shown(const GLUI& glui) override;
  // Attaches a report to glui when GLUI_LAYOUT_FILE names a file in the environment (end-to-end
  // tests set it for the program they start).
  static void attach_if_asked(GLUI* glui);

 private:
  std::string file_;
  std::string written_;  // what the file holds
};
