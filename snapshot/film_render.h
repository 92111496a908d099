// film_render.h - rendering what the options ask for (pictures or films of the views, alone
// or tiled) into pending files: the part of teaparty-snapshot after start-up, shared with
// the benchmark.
#pragma once

#include <string>
#include <vector>

#include "files/pending_files.h"
#include "scene/scene.h"
#include "snapshot/snapshot_options.h"

// Where a run's time went, in milliseconds: drawing and reading back the views and captions,
// and encoding the frames (PNG and WebP).
struct RenderTimes {
  double render_ms = 0;
  double encode_ms = 0;
  long frames = 0;
  std::vector<double> frame_render_ms;  // each frame's rendering
};

#include <csignal>
#include <functional>

// Set (from a signal handler, say) to stop a render at the next frame; render_outputs then
// fails with "interrupted" and the caller discards what was written.
extern volatile std::sig_atomic_t render_stop_requested;

// Every final name the options' outputs get: the pictures or films in --out, and each film's
// numbered frames in --frames-dir, each with the option that put it there.
struct OutputName {
  std::string option;  // the option that named it: "--out", "--frames-dir" (main adds others')
  std::string path;
};
std::vector<OutputName> output_names(const SnapshotOptions& options);

// Renders every frame the options ask for of scene (start-up done) and writes the outputs into
// files; nothing is committed. The scene is applied while the frames are drawn (a film moving
// its clock) and the globals are put back as they were when it returns. Progress goes to stderr
// when show_progress. between_frames, if given, is called after each frame (the benchmark times
// a pass of the viewer there). False with a message in error on a failure.
bool render_outputs(const SnapshotOptions& options, const Scene& scene, PendingFiles& files,
                    bool show_progress, RenderTimes& times, std::string& error,
                    const std::function<void()>& between_frames = {});
