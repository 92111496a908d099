// film_measure.h - the snapshot tool's film timed in the benchmark's own process: the same
// code teaparty-snapshot runs, on the scene the benchmark has started.
#pragma once

#include <string>

struct FilmFigures {
  long frames = 0;
  double render_ms = 0;  // mean per frame: drawing the three views offscreen and reading them back
  double encode_ms = 0;  // mean per frame: WebP encoding, the film's assembly and its file
  double render_median_ms = 0;  // the median frame's rendering
  // A second film with the viewer's passes run between its frames:
  double beside_render_median_ms = 0;  // its median frame's rendering
  double pass_median_ms = 0;           // the median of the passes
};

// Renders a film of `frames` frames (0 to 24 h) of the three views at 400 pixels, as
// `teaparty-snapshot --from 0 --to 24 --frames N` does, into a temporary folder that is
// removed afterwards; then the same film again with two passes of the viewer (the real frame
// mode) after each frame, the second timed: on a shared machine the load drifts, and frames
// and passes side by side see the same load. False with a message in error if it could not.
bool measure_film(int frames, FilmFigures& figures, std::string& error);
