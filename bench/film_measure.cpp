// film_measure.cpp - one film through the snapshot tool's own parsing and frame loop, timed
// apart into rendering and encoding; the files are written under temporary names and never
// committed.
#include "bench/film_measure.h"

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench/frame_modes.h"
#include "bench/pass_clock.h"
#include "bench/stats.h"
#include "options/scene_options.h"
#include "snapshot/film_render.h"
#include "snapshot/options.h"

bool measure_film(int frames, FilmFigures& figures, std::string& error) {
  char folder[] = "/tmp/teaparty-bench-film.XXXXXX";
  if (!mkdtemp(folder)) {
    error = "no temporary folder for the film";
    return false;
  }
  std::vector<std::string> words = {"teaparty-snapshot", "--size", "400", "--from", "0", "--to", "24",
                                    "--frames", std::to_string(frames), "--out", folder};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  SnapshotOptions options;
  bool ok = parse_options(static_cast<int>(argv.size()), argv.data(), scene_options(), options, error);
  RenderTimes times;
  if (ok) {
    apply_scene_values(scene_options(), options.scene);
    PendingFiles files;
    use_frame_mode(FrameMode::REAL);
    std::vector<double> passes;
    // The first pass after a frame is not timed: it redraws the panel for the frame's new time
    // (measured: a fifth slower than the next), which the viewer's own passes do only when
    // the time has moved far enough to show.
    ok = render_outputs(options, scene_options(), files, false, times, error, [&passes] {
      idle_pass();
      const double start = clock_ms();
      idle_pass();
      passes.push_back(clock_ms() - start);
    });
    figures.pass_median_ms = passes.empty() ? 0 : median(passes);
    files.discard();
  }
  rmdir(folder);
  if (!ok) return false;
  figures.frames = times.frames;
  figures.render_ms = times.render_ms / times.frames;
  figures.encode_ms = times.encode_ms / times.frames;
  figures.render_median_ms = median(times.frame_render_ms);
  return true;
}
