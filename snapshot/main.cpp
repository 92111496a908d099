// main.cpp - teaparty-snapshot: the viewer's scene, set from the command line and scene
// files, rendered offscreen and written as PNG pictures or animated WebP films of the day.
// No main loop: the scene is started exactly as the viewer starts it, then each frame is
// drawn by the viewer's own display.
#include <GL/freeglut.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/startup.h"
#include "options/scene_file.h"
#include "snapshot/film_render.h"
#include "snapshot/options.h"
#include "snapshot/output_folder.h"
#include "snapshot/pending_files.h"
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

int stop_signal = 0;

// An interruption during rendering only asks the frame loop to stop, so that what was written
// under temporary names is removed and the private display stopped before the program ends
// by the same signal. A second one ends it at once (the display ends with it regardless).
void on_stop_signal(int sig) {
  stop_signal = sig;
  render_stop_requested = 1;
  std::signal(sig, SIG_DFL);
}

int fail(int status, const std::string& message) {
  std::fprintf(stderr, "teaparty-snapshot: %s%s\n", message.c_str(),
               status == EXIT_BAD_INPUT ? " (see --help)" : "");
  finish();
  return status;
}

void print_paths(const std::vector<std::string>& paths) {
  for (const std::string& p : paths) std::printf("%s\n", p.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // 1. The whole command line, and every scene file it names, read and checked before
  //    anything is opened or written. The scene's options come from the panel itself.
  const std::vector<SceneOption>& scene = scene_options();
  SnapshotOptions options;
  std::string error;
  if (!parse_options(argc, argv, scene, options, error)) return fail(EXIT_BAD_INPUT, error);
  if (options.help) {
    std::fputs(usage_text(scene).c_str(), stdout);
    return 0;
  }
  if (options.render && !prepare_output_folder(options.out, "--out", error)) return fail(EXIT_BAD_INPUT, error);
  if (options.render && !options.frames_dir.empty() &&
      !prepare_output_folder(options.frames_dir, "--frames-dir", error))
    return fail(EXIT_BAD_INPUT, error);

  // 2. The scene file, before any rendering, so that a scene is kept even if a render fails.
  if (!options.save_scene.empty()) {
    const std::string text = scene_file_text(scene, options.scene);
    if (!write_file_whole(options.save_scene, std::vector<unsigned char>(text.begin(), text.end()), error))
      return fail(EXIT_FAILED, error);
    print_paths({options.save_scene});
  }
  if (!options.render) return 0;

  // 3. A display for GLUT: the user's, or a private virtual one.
  if (!ensure_display(error)) return fail(EXIT_FAILED, error);

  // 4. The viewer's start-up: quadrics, GLUT, scene graph, the three view windows and the
  //    panel (which gives its controls their start values). GLUT sees no options of ours.
  char* glut_argv[] = {argv[0], nullptr};
  int glut_argc = 1;
  start_up(&glut_argc, glut_argv);
  glut_started = true;

  // 5. The options' values over the start values, then every frame drawn and encoded.
  //    Nothing appears under a final name until all of it is written.
  apply_scene_values(scene, options.scene);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, on_stop_signal);
  PendingFiles files;
  RenderTimes times;
  if (!render_outputs(options, scene, files, isatty(STDERR_FILENO) != 0, times, error)) {
    files.discard();
    const int status = fail(EXIT_FAILED, error);
    if (stop_signal) std::raise(stop_signal);
    return status;
  }
  std::vector<std::string> paths = files.paths();
  if (!files.commit(error)) return fail(EXIT_FAILED, error);
  print_paths(paths);
  finish();
  return 0;
}
