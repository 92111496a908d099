// film_measure.cpp - one film through the snapshot tool's own parsing and frame loop, timed
// apart into rendering and encoding; the files are written under temporary names and never
// committed.
#include "bench/film_measure.h"

#include <stdlib.h>
#include <unistd.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/frame_modes.h"
#include "bench/pass_clock.h"
#include "bench/stats.h"
#include "options/scene_options.h"
#include "snapshot/film_render.h"
#include "snapshot/snapshot_options.h"

namespace {

// Renders the film into a temporary folder (removed afterwards, nothing committed) on a thread
// of its own: the film draws in the snapshot tool's offscreen context and the viewer's passes
// in its GLX windows, and a thread has one API's context current at a time. With passes set,
// after each frame this thread runs two of the viewer's passes while the film waits, the
// second timed into passes.
bool run_film(int frames, std::vector<double>* passes, RenderTimes& times, std::string& error) {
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
  if (ok) {
    PendingFiles files;
    std::mutex mutex;
    std::condition_variable turn;
    bool passes_due = false, film_done = false;
    std::function<void()> between_frames;
    if (passes)
      between_frames = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        passes_due = true;
        turn.notify_all();
        turn.wait(lock, [&] { return !passes_due; });
      };
    std::thread film([&] {
      ok = render_outputs(options, options.scene, files, false, times, error, between_frames);
      std::lock_guard<std::mutex> lock(mutex);
      film_done = true;
      turn.notify_all();
    });
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex);
      turn.wait(lock, [&] { return passes_due || film_done; });
      if (film_done) break;
      // The first pass after a frame is not timed: it redraws the panel for the frame's new
      // time (measured: a fifth slower than the next), which the viewer's own passes do only
      // when the time has moved far enough to show.
      idle_pass();
      const double start = clock_ms();
      idle_pass();
      passes->push_back(clock_ms() - start);
      passes_due = false;
      turn.notify_all();
    }
    film.join();
    files.discard();
  }
  rmdir(folder);
  return ok;
}

}  // namespace

bool measure_film(int frames, FilmFigures& figures, std::string& error) {
  use_frame_mode(FrameMode::REAL);
  // As the tool runs it: frame after frame, the encoders working while the next frames render.
  RenderTimes times;
  if (!run_film(frames, nullptr, times, error)) return false;
  figures.frames = times.frames;
  figures.render_ms = times.render_ms / times.frames;
  figures.encode_ms = times.encode_ms / times.frames;
  figures.render_median_ms = median(times.frame_render_ms);
  // Then with the viewer's passes between the frames, for the rendering beside passes run
  // under the same load; a film of its own, since the encoders would use the passes' time.
  RenderTimes beside;
  std::vector<double> passes;
  if (!run_film(frames, &passes, beside, error)) return false;
  figures.beside_render_median_ms = median(beside.frame_render_ms);
  figures.pass_median_ms = passes.empty() ? 0 : median(passes);
  return true;
}
