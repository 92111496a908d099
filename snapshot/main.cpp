// main.cpp - teaparty-snapshot: the viewer's scene, set from the command line, rendered
// offscreen and written as PNG files, one per view. No main loop: the scene is started
// exactly as the viewer starts it, then each view is drawn by the viewer's own display.
#include <GL/freeglut.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "snapshot/offscreen_view.h"
#include "snapshot/options.h"
#include "snapshot/output_folder.h"
#include "snapshot/png_file.h"
#include "snapshot/private_display.h"

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_BAD_INPUT = 2;

bool glut_started = false;

// GLUT lets go of the display before a private server is stopped: a connection still open
// when its server goes away ends the process with an X I/O error instead of our status.
void finish() {
  if (glut_started) glutExit();
  glut_started = false;
  stop_private_display();
}

int fail(int status, const std::string& message) {
  std::fprintf(stderr, "teaparty-snapshot: %s%s\n", message.c_str(),
               status == EXIT_BAD_INPUT ? " (see --help)" : "");
  finish();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // 1. The whole command line is read and checked before anything is opened or written.
  SnapshotOptions options;
  std::string error;
  if (!parse_options(argc, argv, options, error)) return fail(EXIT_BAD_INPUT, error);
  if (options.help) {
    std::fputs(usage_text().c_str(), stdout);
    return 0;
  }
  if (!prepare_output_folder(options.out, error)) return fail(EXIT_BAD_INPUT, error);

  // 2. A display for GLUT: the user's, or a private virtual one.
  if (!ensure_display(error)) return fail(EXIT_FAILED, error);

  // 3. The viewer's start-up: quadrics, GLUT, scene graph, the three view windows and the
  //    panel (which gives its spinners their start values). GLUT sees no options of ours.
  char* glut_argv[] = {argv[0], nullptr};
  int glut_argc = 1;
  start_up(&glut_argc, glut_argv);
  glut_started = true;

  // 4. The command line's values over the start values.
  apply_options(options);

  // 5. Each view drawn and written.
  int first = options.view == VIEW_ALL ? VIEW_FRONT : options.view;
  int last = options.view == VIEW_ALL ? VIEW_PERSPECTIVE : options.view;
  for (int view = first; view <= last; ++view) {
    std::vector<unsigned char> rgb;
    if (!render_view_offscreen(view, options.size, rgb, error)) return fail(EXIT_FAILED, error);
    std::string path = (std::filesystem::path(options.out) / view_file_name(view)).string();
    if (!write_png(path, options.size, rgb, error)) return fail(EXIT_FAILED, error);
    std::printf("%s\n", path.c_str());
  }
  std::fflush(stdout);
  finish();
  return 0;
}
