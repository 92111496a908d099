// film_render.h - rendering what the options ask for (pictures or films of the views, alone
// or tiled) into pending files: the part of teaparty-snapshot after start-up, shared with
// the benchmark.
#pragma once

#include <string>
#include <vector>

#include "snapshot/options.h"
#include "snapshot/pending_files.h"

// Where a run's time went, in milliseconds: drawing and reading back the views and captions,
// and encoding the frames (PNG and WebP).
struct RenderTimes {
  double render_ms = 0;
  double encode_ms = 0;
  long frames = 0;
  std::vector<double> frame_render_ms;  // each frame's rendering
};

// Renders every frame the options ask for with the scene as it stands (start-up done, the
// options' values applied) and writes the outputs into files; nothing is committed. Progress
// goes to stderr when show_progress. False with a message in error on a failure.
bool render_outputs(const SnapshotOptions& options, const std::vector<SceneOption>& scene, PendingFiles& files,
                    bool show_progress, RenderTimes& times, std::string& error);
