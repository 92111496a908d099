// main.cpp - the teaparty viewer: read the command line, start up, then hand over to the GLUT
// main loop for good.
#include <GL/glut.h>

#include <cstdio>
#include <string>

#include "app/saving.h"
#include "app/outline_window.h"
#include "app/startup.h"
#include "app/viewer_options.h"
#include "app/window_class.h"
#include "app/x_watch.h"
#include "cli/command_line.h"
#include "options/scene_options.h"
#include "scene/handles.h"

int main(int argc, char** argv) {
  // The whole command line, and any scene file it names, checked before a window opens.
  ViewerOptions options;
  std::string error;
  if (!parse_viewer_options(argc, argv, options, error)) return refuse("teaparty", error);
  if (options.help) {
    std::fputs(viewer_usage_text().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(version_line("teaparty").c_str(), stdout);
    return 0;
  }
  if (options.check) return 0;

  int glut_argc = static_cast<int>(options.glut_argv.size()) - 1;
  start_up(&glut_argc, options.glut_argv.data());
  // The scene asked for, over the start-up scene as teaparty-snapshot makes it: the panel
  // shows it from its first frame, as it shows every value the program sets.
  if (options.scene) options.scene->apply();
  save_from_panel(glui, options.save_dir);
  outline_window_opened = [](int id) {
    set_window_class_of(id);
    watch_x_window(id, "Scene Graph");
  };
  offer_outline(options.outline);
  set_window_class();
  watch_x_windows();
  glutMainLoop();  // never returns: the program ends by exit(0) from a callback
  return 0;
}
