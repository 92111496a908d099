// film_render.cpp - the frame loop: each frame sets the scene time (for a film), draws each
// chosen view once in its own framebuffer, tiles it under caption bars when asked, and hands
// the pictures to the PNG and WebP encoders. A still picture is a film of one frame.
#include "snapshot/film_render.h"

#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "base/paths.h"
#include "base/quoted.h"
#include "files/png_file.h"
#include "objects/graph.h"
#include "outline/walk_drawing.h"
#include "outline/walk_steps.h"
#include "render/render.h"
#include "snapshot/bitmap_text.h"
#include "snapshot/film.h"
#include "snapshot/offscreen_view.h"
#include "snapshot/webp_film.h"
#include "scene/state.h"

volatile std::sig_atomic_t render_stop_requested = 0;

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

const char* const kViewTitles[] = {"Front", "Side", "Perspective"};

struct Caption {
  std::string view, time;
  int width;
};

void draw_text(int x, const std::string& text) {
  glRasterPos2i(x, 6);
  draw_bitmap_text(text);
}

int text_width(const std::string& text) { return bitmap_text_width(text); }

// Draws a caption bar: dark grey, the view's name at the left and the scene time at the
// right in white GLUT bitmap letters (tile_views parts it from its neighbours' bars). A tile
// too narrow for both shows the time alone: in a film it is what changes, and the order of the
// views never does.
void draw_caption(void* context) {
  const Caption* caption = static_cast<const Caption*>(context);
  constexpr int kMargin = 8;  // from the bar's end to its letters
  glClearColor(0.16f, 0.16f, 0.18f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(0.95f, 0.95f, 0.95f);
  const int time_x = std::max(0, caption->width - kMargin - text_width(caption->time));
  draw_text(time_x, caption->time);
  if (kMargin + text_width(caption->view) + kMargin <= time_x) draw_text(kMargin, caption->view);
}

std::string frame_file_name(const std::string& base, long k, long count) {
  const size_t digits = std::max<size_t>(4, std::to_string(count).size());
  std::string number = std::to_string(k + 1);
  return base + "-" + std::string(digits - std::min(digits, number.size()), '0') + number + ".png";
}

void show_progress_line(long k, long count, double elapsed_ms) {
  double remaining = elapsed_ms / (k + 1) * (count - k - 1);
  std::fprintf(stderr, "\rteaparty-snapshot: frame %ld of %ld, %.1f s elapsed, %.1f s remaining   ", k + 1, count,
               elapsed_ms / 1000, remaining / 1000);
  if (k + 1 == count) std::fputc('\n', stderr);
  std::fflush(stderr);
}

std::vector<int> chosen_views(const SnapshotOptions& options) {
  std::vector<int> views;
  for (int v = VIEW_FRONT; v <= VIEW_PERSPECTIVE; ++v)
    if (options.view == VIEW_ALL || options.view == v) views.push_back(v);
  return views;
}

// The outputs' names without folder or extension: the tiled picture, or each view's.
std::vector<std::string> output_bases(const SnapshotOptions& options) {
  std::vector<std::string> bases;
  if (options.tile) {
    bases.push_back(tiled_base_name(options));
  } else {
    for (int v : chosen_views(options)) bases.push_back(output_base_name(v));
  }
  return bases;
}

// A film of the walk has a frame a step: the sky alone, then each node added in turn.
long frame_count(const SnapshotOptions& options) {
  if (options.walk) return static_cast<long>(scene_routine_names().size()) + 1;
  return options.film ? film_frame_count(options.from, options.to, options.step, options.frames) : 1;
}

// The line under a film of the walk: where the walk stands, at the bar's left.
struct StepLine {
  std::string text;
};
void draw_step_line(void* context) {
  glClearColor(0.16f, 0.16f, 0.18f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1.0f, 0.85f, 0.4f);
  draw_text(8, static_cast<const StepLine*>(context)->text);
}

// What the views draw while the options teach the scene graph: the outline's walk in place of
// the plain one, for as long as the render runs.
class WalkViewScope {
 public:
  WalkViewScope(const SnapshotOptions& options, const std::vector<WalkStep>& steps) : on_(options.walk || !options.highlight.empty()) {
    if (!on_) return;
    walk_view = WalkView();
    walk_view.lit = options.highlight.empty() ? -1 : walk_step_named(steps, options.highlight);
    display_scene = draw_walk_view;
  }
  ~WalkViewScope() {
    if (!on_) return;
    walk_view = WalkView();
    display_scene = draw_scene_graph;
  }

 private:
  bool on_;
};

// What a render draws into and encodes with, opened once for all its frames.
struct RenderTargets {
  std::vector<int> views;                                    // the chosen views, in their order
  std::vector<std::unique_ptr<OffscreenView>> view_targets;  // one per view
  std::vector<std::unique_ptr<OffscreenView>> caption_targets;  // one per view's bar, when tiled
  OffscreenView step_target;                                 // the walk's line, under the tiles
  std::vector<std::string> bases;                            // the outputs' names (output_bases)
  std::vector<std::unique_ptr<WebpFilm>> films;              // one per output, for a film
  int size = 0, width = 0, height = 0;                       // a view's side; an output's picture
  long count = 0;                                            // frames
  std::vector<std::vector<unsigned char>> pictures, captions;  // the last frame's, per view
};

// 1. A framebuffer per view, and one per caption bar when tiled; then the outputs: the tiled
//    picture, or each view's; a film of the walk has the step's line under its views.
bool open_targets(const SnapshotOptions& options, RenderTargets& t, std::string& error) {
  t.views = chosen_views(options);
  t.size = options.size;
  if (options.tile && !bitmap_text_available()) {
    error = "the captions' letters (GLUT's Helvetica 12) were not found in libglut";
    return false;
  }
  for (int v : t.views) {
    t.view_targets.push_back(std::make_unique<OffscreenView>());
    if (!t.view_targets.back()->open(v, t.size, t.size, error)) return false;
    if (options.tile) {
      t.caption_targets.push_back(std::make_unique<OffscreenView>());
      if (!t.caption_targets.back()->open(v, t.size, CAPTION_HEIGHT, error)) return false;
    }
  }
  t.bases = output_bases(options);
  t.width = options.tile ? tiled_width(static_cast<int>(t.views.size()), t.size) : t.size;
  t.height = (options.tile ? t.size + CAPTION_HEIGHT : t.size) + (options.walk ? CAPTION_HEIGHT : 0);
  if (options.walk && !t.step_target.open(VIEW_FRONT, t.width, CAPTION_HEIGHT, error)) return false;
  if (options.film)
    for (size_t i = 0; i < t.bases.size(); ++i)
      t.films.push_back(std::make_unique<WebpFilm>(t.width, t.height, options.frame_ms, options.quality));
  t.count = frame_count(options);
  t.pictures.resize(t.views.size());
  t.captions.resize(t.views.size());
  return true;
}

// Frame k's scene: the walk's step drawn so far, or the film's clock (sun_time, which the
// frame's day cycle reads); a still keeps the scene's own time.
void set_frame_scene(const SnapshotOptions& options, long k) {
  if (options.walk)
    walk_view.drawn = static_cast<int>(k);
  else if (options.film)
    sun_time = film_frame_time(options.from, options.to, options.step, options.frames, k);
}

// Frame k's pictures, one per output: every view drawn, and tiled under its caption bar (and
// over the walk's line) when asked.
bool draw_frame(const SnapshotOptions& options, const std::vector<WalkStep>& steps, long k, RenderTargets& t,
                std::vector<std::vector<unsigned char>>& outputs, std::string& error) {
  for (size_t i = 0; i < t.views.size(); ++i) {
    if (!t.view_targets[i]->frame(t.pictures[i], error)) return false;
    if (options.tile) {
      Caption caption{kViewTitles[t.views[i]], clock_text(sun_time), t.size};
      if (!t.caption_targets[i]->draw_over(draw_caption, &caption, t.captions[i], error)) return false;
    }
  }
  outputs.clear();
  if (!options.tile) {
    outputs = t.pictures;
    return true;
  }
  outputs.push_back(tile_views(t.pictures, t.captions, t.size));
  if (options.walk) {
    StepLine line{walk_step_line(steps, static_cast<int>(k))};
    std::vector<unsigned char> bar;
    if (!t.step_target.draw_over(draw_step_line, &line, bar, error)) return false;
    outputs.back().insert(outputs.back().end(), bar.begin(), bar.end());
  }
  return true;
}

// Frame k's pictures into the films and, as PNG, into files: a still's pictures, or a film's
// numbered frames when --frames-dir asks for them.
bool encode_frame(const SnapshotOptions& options, long k, RenderTargets& t,
                  const std::vector<std::vector<unsigned char>>& outputs, PendingFiles& files, std::string& error) {
  for (size_t j = 0; j < outputs.size(); ++j) {
    if (options.film && !t.films[j]->add(outputs[j], error)) return false;
    if (options.film && options.frames_dir.empty()) continue;
    const std::string path = options.film ? in_folder(options.frames_dir, frame_file_name(t.bases[j], k, t.count))
                                          : in_folder(options.out, t.bases[j] + ".png");
    std::vector<unsigned char> png;
    if (!png_bytes(t.width, t.height, outputs[j], png, error)) {
      error = "could not write " + in_quotes(path, SHOWN_PATH_MAX) + ": " + error;
      return false;
    }
    if (!files.write(path, png, error)) return false;
  }
  return true;
}

// The films, whole, into their files.
bool finish_films(const SnapshotOptions& options, RenderTargets& t, PendingFiles& files, std::string& error) {
  for (size_t j = 0; j < t.films.size(); ++j) {
    std::vector<unsigned char> bytes;
    if (!t.films[j]->finish(bytes, error) || !files.write(in_folder(options.out, t.bases[j] + ".webp"), bytes, error))
      return false;
  }
  return true;
}

}  // namespace

std::vector<OutputName> output_names(const SnapshotOptions& options) {
  std::vector<OutputName> names;
  const long count = frame_count(options);
  for (const std::string& base : output_bases(options)) {
    names.push_back({"--out", in_folder(options.out, base + (options.film ? ".webp" : ".png"))});
    if (options.film && !options.frames_dir.empty())
      for (long k = 0; k < count; ++k)
        names.push_back({"--frames-dir", in_folder(options.frames_dir, frame_file_name(base, k, count))});
  }
  return names;
}

bool render_outputs(const SnapshotOptions& options, const Scene& scene, PendingFiles& files,
                    bool show_progress, RenderTimes& times, std::string& error,
                    const std::function<void()>& between_frames) {
  const Clock::time_point start = Clock::now();
  const ScopedScene applied(scene);
  const std::vector<WalkStep> steps = walk_steps(&env_node);
  const WalkViewScope walk_scope(options, steps);
  RenderTargets targets;
  if (!open_targets(options, targets, error)) return false;
  const long count = targets.count;

  // 2. The frames, each drawn and then encoded, timed apart.
  std::vector<std::vector<unsigned char>> outputs;
  for (long k = 0; k < count; ++k) {
    if (render_stop_requested) {
      if (show_progress && k > 0) std::fputc('\n', stderr);
      error = "interrupted at frame " + std::to_string(k + 1) + " of " + std::to_string(count) + "; nothing written";
      return false;
    }
    const Clock::time_point render_start = Clock::now();
    set_frame_scene(options, k);
    if (!draw_frame(options, steps, k, targets, outputs, error)) return false;
    times.frame_render_ms.push_back(ms_since(render_start));
    times.render_ms += times.frame_render_ms.back();

    const Clock::time_point encode_start = Clock::now();
    if (!encode_frame(options, k, targets, outputs, files, error)) return false;
    times.encode_ms += ms_since(encode_start);
    ++times.frames;
    if (show_progress && count > 1) show_progress_line(k, count, ms_since(start));
    if (between_frames) between_frames();
  }

  // 3. The films, whole.
  const Clock::time_point encode_start = Clock::now();
  if (!finish_films(options, targets, files, error)) return false;
  times.encode_ms += ms_since(encode_start);
  return true;
}
