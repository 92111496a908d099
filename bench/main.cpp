// main.cpp - teaparty-bench: how close an idle pass of the real program comes to what its
// fixed-function scene costs at best, measured side by side in one run.
//
// The program is started exactly as the viewer starts it (start_up: same windows, same panel,
// same idle work). Then blocks of idle passes run in four modes, interleaved round by round so
// that drift on a shared machine hits all of them alike:
//   pass   - the real program: three views and the panel;
//   floor  - the three views only clear and swap;
//   cached - the real frame with the scene walk compiled once into a display list and replayed
//            (the tea set's evaluators stay in the list, and Mesa runs them on every replay);
//   baked  - as cached, with the tea set's meshes recorded as triangles: nothing evaluated.
// Inside each pass the time is split (pass_clock.h): view frames, their swaps, the panel's
// sync_live and redraws; the panel's share is the last two over the real passes.
// Start-up is timed in fresh processes, from before fork to the first frame of all three views;
// so is the snapshot tool, writing a still of the three views and, alternately, the scene as glTF.
// Last, the snapshot tool's film of the day (96 frames of the three views at 400 pixels) runs
// in this process: its rendering per frame set beside pass_ms, its encoding apart.
// The last line of output is the summary that scripts read.
#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "cli/command_line.h"
#include "bench/film_measure.h"
#include "bench/frame_modes.h"
#include "bench/pass_clock.h"
#include "bench/process_memory.h"
#include "bench/snapshot_startup.h"
#include "bench/startup_probe.h"
#include "bench/stats.h"
#include "export/scene_export.h"
#include "options/scene_options.h"

namespace {

struct Options {
  int rounds = 40;        // each round: one block per mode
  int passes = 5;         // timed passes per block
  int block_warmup = 2;   // untimed passes after switching modes
  int warmup = 40;        // untimed real passes before the first round
  int startups = 5;       // start-up probes
  int settle = 30;        // passes a probe runs after its first frames, before reading its memory
  int film_frames = 96;   // frames of the snapshot tool's film (0 skips it)
  int snapshots = 5;      // runs of the snapshot tool timed, each way, from start to written files
  std::string snapshot_before;  // another build of the tool, its stills timed beside this one's
  int profile = 0;        // > 0: only this many passes of profile_mode, for a profiler
  FrameMode profile_mode = FrameMode::REAL;
  bool startup_probe = false;
  bool help = false, version = false;  // what the command line asked instead of a run
};

// The frame modes in the order of the rounds and of the printed rows; the real pass first.
constexpr int kModes = 6;
const FrameMode kModeOrder[kModes] = {FrameMode::REAL,  FrameMode::FLOOR, FrameMode::CACHED,
                                      FrameMode::BAKED, FrameMode::LIT,   FrameMode::OUTLINE};

constexpr long kMaxCount = 1000000;

// The benchmark's options, read into o; the defaults --help names are o's own.
CommandLine bench_command_line(Options& o) {
  const Options defaults;
  // A count of passes, rounds or runs, from low up, into out.
  auto count = [](const char* name, long low, int& out) { return whole_number(name, low, kMaxCount, out); };
  const std::string rounds = std::to_string(defaults.rounds), passes = std::to_string(defaults.passes),
                    warmup = std::to_string(defaults.warmup), startups = std::to_string(defaults.startups),
                    snapshots = std::to_string(defaults.snapshots), film = std::to_string(defaults.film_frames);
  const std::vector<FrameMode> modes(std::begin(kModeOrder), std::end(kModeOrder));
  std::vector<std::string> names;
  for (FrameMode m : modes) names.push_back(mode_name(m));
  CommandLine line;
  line.text("Usage: teaparty-bench [OPTION]...\n");
  line.paragraph("Times idle passes of the viewer (needs a display; scripts/bench.sh provides one).", 2);
  line.column(16);
  line.option("rounds", OptionTakes::VALUE, "N",
              "rounds of interleaved blocks, one block per mode (default " + rounds + ")",
              count("rounds", 1, o.rounds));
  line.option("passes", OptionTakes::VALUE, "N", "timed passes per block (default " + passes + ")",
              count("passes", 1, o.passes));
  line.option("warmup", OptionTakes::VALUE, "N", "untimed passes before the first round (default " + warmup + ")",
              count("warmup", 0, o.warmup));
  line.option("startups", OptionTakes::VALUE, "N",
              "start-ups timed in fresh processes (default " + startups + "; 0 skips them)",
              count("startups", 0, o.startups));
  line.option("snapshots", OptionTakes::VALUE, "N",
              "runs of teaparty-snapshot (DISPLAY unset) timed from start to written files, each of a still of "
              "the three 400-pixel views and of the default scene as binary glTF, alternately (default " +
                  snapshots + "; 0 skips them)",
              count("snapshots", 0, o.snapshots));
  line.option("snapshot-before", OptionTakes::VALUE, "PATH",
              "another teaparty-snapshot (an earlier build), run as many times, its runs taking turns with this "
              "build's",
              not_empty("snapshot-before", "teaparty-snapshot", [&o](const std::string& value, std::string&) {
                o.snapshot_before = value;
                return true;
              }));
  line.option("film-frames", OptionTakes::VALUE, "N",
              "frames of the snapshot tool's film of the three 400-pixel views (default " + film + "; 0 skips it)",
              count("film-frames", 0, o.film_frames));
  line.option("profile", OptionTakes::VALUE, "N",
              "start up, warm up, run N passes and stop: a run for a profiler", count("profile", 0, o.profile));
  line.option("mode", OptionTakes::VALUE, "M",
              "the passes --profile runs: pass (the real program, default), floor, cached, baked, lit or outline",
              one_of("mode", "mode", names, [&o, modes](size_t m) { o.profile_mode = modes[m]; }));
  line.help_and_version();
  // How the benchmark runs itself for each start-up it times (startup_probe.h); not for users.
  line.option("startup-probe", OptionTakes::NOTHING, "", "", [&o](const std::string&, std::string&) {
    o.startup_probe = true;
    return true;
  });
  return line;
}

// The passes of one mode over the whole run: every pass time, each block's median, and the
// sums of where the time went.
struct ModeSamples {
  std::vector<double> all;
  std::vector<double> round_medians;
  double total_ms = 0;
  PassClock split;  // summed over the timed passes
};

// Runs one block of timed passes in a mode, after a few untimed ones that settle the switch.
void run_block(FrameMode mode, const Options& o, ModeSamples& samples) {
  use_frame_mode(mode);
  for (int i = 0; i < o.block_warmup; ++i) idle_pass();
  std::vector<double> block;
  for (int i = 0; i < o.passes; ++i) {
    const PassClock before = pass_clock();
    const double start = clock_ms();
    idle_pass();
    const double ms = clock_ms() - start;
    block.push_back(ms);
    samples.total_ms += ms;
    samples.split += pass_clock().since(before);
  }
  samples.all.insert(samples.all.end(), block.begin(), block.end());
  samples.round_medians.push_back(median(block));
}

// Where a mode's pass time went, in ms per pass and as a share of the pass.
void print_split(const char* name, const ModeSamples& s) {
  const double n = static_cast<double>(s.all.size());
  const PassClock& p = s.split;
  const double views = p.view_ms - p.sync_ms;  // sync_live runs inside the view frames
  const double loop = s.total_ms - views - p.sync_ms - p.redraw_ms - p.idle_ms;
  std::printf("  %-7s views %6.3f (swaps %6.3f)  panel sync %6.4f  panel redraw %6.3f"
              "  idle %6.4f  event loop %6.3f  ms/pass\n",
              name, views / n, p.view_swap_ms / n, p.sync_ms / n, p.redraw_ms / n, p.idle_ms / n,
              loop / n);
}

void print_mode_row(const char* name, const ModeSamples& s) {
  const double med = median(s.all);
  std::printf("  %-7s %9.3f %9.3f %9.3f %9.3f %10.1f\n", name, med, percentile(s.all, 10),
              percentile(s.all, 90), percentile(s.all, 99), med > 0 ? 1000.0 / med : 0.0);
}

// Median over rounds of (real block median / other block median): drift-free by construction.
double median_round_ratio(const ModeSamples& real, const ModeSamples& other) {
  std::vector<double> r;
  for (size_t i = 0; i < real.round_medians.size() && i < other.round_medians.size(); ++i)
    r.push_back(ratio(real.round_medians[i], other.round_medians[i]));
  return median(r);
}

// One figure of the summary as "KEY=VALUE" with decimals places, or "KEY=skipped" for a part
// the options left out: a zero there would read as a measurement.
std::string summary_figure(const char* key, bool measured, double value, int decimals) {
  if (!measured) return std::string(key) + "=skipped";
  char text[64];
  std::snprintf(text, sizeof text, "%s=%.*f", key, decimals, value);
  return text;
}

// The passes a profiler looks at; a function of its own so that callgrind can collect only here.
__attribute__((noinline)) void profiled_passes(int count) {
  for (int i = 0; i < count; ++i) idle_pass();
}

// The median time of `count` exports of the start-up scene as binary glTF, in this process and
// the viewer's GL context, as teaparty-snapshot --gltf makes the file's bytes (without writing
// it), whatever the passes before it did to the scene; the last export's size goes to bytes.
double measure_gltf_exports(int count, size_t& bytes) {
  const std::vector<SceneOption>& options = scene_options();
  const Scene scene = start_up_scene(options);
  std::vector<double> times;
  for (int i = 0; i < count; ++i) {
    const double start = clock_ms();
    std::vector<unsigned char> file;
    std::string error;
    if (!scene_gltf_bytes(options, scene, "teaparty-bench", GltfFormat::BINARY, file, error)) {
      std::fprintf(stderr, "teaparty-bench: %s\n", error.c_str());  // the start values never are
      return -1;
    }
    bytes = file.size();
    times.push_back(clock_ms() - start);
  }
  return median(times);
}

int fail(const std::string& message) {
  std::fprintf(stderr, "teaparty-bench: %s\n", message.c_str());
  return 1;
}

// What the fresh processes measured before this one started the program.
struct OutsideRuns {
  std::vector<StartupSample> startups;
  SnapshotRuns snapshot;
};

// Everything the run measured in this process, after the outside runs.
struct InsideRuns {
  PixelCheck check;  // the cached and baked frames against the real ones
  ModeSamples samples[kModes];  // in kModeOrder
  double bench_rss = 0;  // this process's peak after the rounds
  FilmFigures film;
  size_t export_bytes = 0;
  double gltf_export_ms = 0;
};

// The figures derived from both, as the report and the summary print them.
struct Figures {
  double pass_ms = 0;
  double floor_ratio = 0, cached_ratio = 0, baked_ratio = 0;  // pass over each: drift cancels out
  double lit_ratio = 0, outline_ratio = 0;  // the outline's costs over the plain pass: above 1 is slower
  double panel_share = 0;
  double real_passes = 0;
  std::vector<double> startup_ms;
  double startup_rss = 0;
  double gltf_ms = 0, gltf_ratio = 0;  // gltf_ratio: of each export over the still run before it
  double film_render_ratio = 0;
};

// 1. Start-up in fresh processes, before this one loads the machine with frames of its own;
//    then the snapshot tool's runs. False with the message in error.
bool measure_outside_runs(const Options& o, OutsideRuns& runs, std::string& error) {
  if (o.startups > 0) {
    runs.startups = measure_startups(o.startups, error);
    if (runs.startups.empty()) return false;
  }
  if (o.snapshots > 0 && !measure_snapshot_runs(o.snapshots, o.snapshot_before, runs.snapshot, error)) {
    error = "snapshot: " + error;
    return false;
  }
  return true;
}

// 2. The program, started as the viewer starts it (GLUT sees none of our options), its views
//    drawn once and warmed up in the real mode. False if the views never drew.
bool start_the_program(char* program, const Options& o) {
  char* glut_argv[] = {program, nullptr};
  int glut_argc = 1;
  start_up(&glut_argc, glut_argv);
  use_frame_mode(FrameMode::REAL);
  if (!pass_until_views_drawn(1, 30)) return false;
  for (int i = 0; i < o.warmup; ++i) idle_pass();
  return true;
}

// --profile: only the passes of one mode, their mean printed, and the program closed.
int run_profile(const Options& o) {
  use_frame_mode(o.profile_mode);
  const double start = clock_ms();
  profiled_passes(o.profile);
  std::printf("profile: %d %s passes, %.3f ms each on average\n", o.profile, mode_name(o.profile_mode),
              (clock_ms() - start) / o.profile);
  glutExit();
  return 0;
}

// 4. Rounds: one block per mode, the order turning each round so no mode always goes first.
void run_rounds(const Options& o, ModeSamples (&samples)[kModes]) {
  for (int r = 0; r < o.rounds; ++r)
    for (int k = 0; k < kModes; ++k) {
      const int m = (r + k) % kModes;
      run_block(kModeOrder[m], o, samples[m]);
    }
}

Figures derive_figures(const OutsideRuns& outside, const InsideRuns& inside) {
  Figures f;
  const ModeSamples& real = inside.samples[0];
  f.pass_ms = median(real.all);
  f.floor_ratio = median_round_ratio(real, inside.samples[1]);
  f.cached_ratio = median_round_ratio(real, inside.samples[2]);
  f.baked_ratio = median_round_ratio(real, inside.samples[3]);
  f.lit_ratio = median_round_ratio(inside.samples[4], real);
  f.outline_ratio = median_round_ratio(inside.samples[5], real);
  const PassClock& panel = real.split;
  f.panel_share = ratio(panel.sync_ms + panel.redraw_ms, real.total_ms);
  f.real_passes = static_cast<double>(real.all.size());
  for (const StartupSample& s : outside.startups) {
    f.startup_ms.push_back(s.startup_ms);
    f.startup_rss = std::max(f.startup_rss, s.peak_rss_mb);
  }
  const SnapshotRuns& snapshot = outside.snapshot;
  // Each export over the still run just before it: the two saw the same load.
  std::vector<double> gltf_ratios;
  for (size_t i = 0; i < snapshot.gltf_ms.size(); ++i)
    gltf_ratios.push_back(ratio(snapshot.gltf_ms[i], snapshot.still_ms[i]));
  f.gltf_ms = median(snapshot.gltf_ms);
  f.gltf_ratio = median(gltf_ratios);
  f.film_render_ratio = ratio(inside.film.beside_render_median_ms, inside.film.pass_median_ms);
  return f;
}

// The modes' rows, their ratios and where each one's time went.
void print_modes(const Options& o, const InsideRuns& inside, const Figures& f) {
  const ModeSamples* samples = inside.samples;
  std::printf("teaparty-bench: %d rounds x %d passes per mode (+%d untimed after each switch)\n",
              o.rounds, o.passes, o.block_warmup);
  std::printf("  mode    median_ms   p10_ms    p90_ms    p99_ms   passes/s\n");
  for (int m = 0; m < kModes; ++m) print_mode_row(mode_name(kModeOrder[m]), samples[m]);
  std::printf("ratios, median over rounds: pass/floor %.3f, pass/cached %.3f, pass/baked %.3f"
              " (ratios of the overall medians: %.3f, %.3f, %.3f)\n",
              f.floor_ratio, f.cached_ratio, f.baked_ratio, ratio(f.pass_ms, median(samples[1].all)),
              ratio(f.pass_ms, median(samples[2].all)), ratio(f.pass_ms, median(samples[3].all)));
  std::printf("the outline, median over rounds: lit/pass %.3f (the teacup and its spoon lit: drawn twice),"
              " outline/pass %.3f (the \"Scene Graph\" window open and drawn too)\n",
              f.lit_ratio, f.outline_ratio);
  std::printf("where the time goes (mean per pass):\n");
  for (int m = 0; m < kModes; ++m) print_split(mode_name(kModeOrder[m]), samples[m]);
}

// The panel's share of the real passes, and whether the replayed frames drew the real ones.
void print_panel_and_check(const InsideRuns& inside, const Figures& f) {
  const PassClock& panel = inside.samples[0].split;
  std::printf("panel: sync_live %.4f ms per call (%.2f calls per pass); redraws on %.0f%% of passes,"
              " %.3f ms each (swap %.3f); share of pass time %.4f\n",
              ratio(panel.sync_ms, double(panel.sync_calls)), ratio(double(panel.sync_calls), f.real_passes),
              100 * ratio(double(panel.redraws), f.real_passes), ratio(panel.redraw_ms, double(panel.redraws)),
              ratio(panel.redraw_swap_ms, double(panel.redraws)), f.panel_share);
  std::printf("cached and baked frames vs real: %ld of %ld pixels differ"
              " (largest channel difference %d)\n",
              inside.check.differing, inside.check.pixels, inside.check.max_diff);
}

// The start-ups and the snapshot tool's runs, each line only for a part that ran.
void print_outside_runs(const Options& o, const OutsideRuns& outside, const InsideRuns& inside, const Figures& f) {
  const std::vector<double>& startup_ms = f.startup_ms;
  if (!startup_ms.empty())
    std::printf("start-up to first frames: median %.1f ms over %zu processes (%.1f .. %.1f)\n",
                median(startup_ms), startup_ms.size(), percentile(startup_ms, 0), percentile(startup_ms, 100));
  const SnapshotRuns& snapshot = outside.snapshot;
  const std::vector<double>& snapshot_ms = snapshot.still_ms;
  const std::vector<double>& snapshot_before_ms = snapshot.still_before_ms;
  if (snapshot_ms.empty()) return;
  std::printf("teaparty-snapshot, start to three written 400-pixel views (DISPLAY unset): median %.1f ms"
              " over %zu runs (%.1f .. %.1f)\n",
              median(snapshot_ms), snapshot_ms.size(), percentile(snapshot_ms, 0), percentile(snapshot_ms, 100));
  if (!snapshot_before_ms.empty())
    std::printf("  the same, %s, its runs taking turns with this build's: median %.1f ms over %zu runs"
                " (%.1f .. %.1f); this build over it: %.3f\n",
                o.snapshot_before.c_str(), median(snapshot_before_ms), snapshot_before_ms.size(),
                percentile(snapshot_before_ms, 0), percentile(snapshot_before_ms, 100),
                ratio(median(snapshot_ms), median(snapshot_before_ms)));
  std::printf("teaparty-snapshot --gltf, start to the default scene written as binary glTF: median %.1f ms"
              " (%.1f .. %.1f), %ju bytes; over the still run before it: median %.3f\n",
              f.gltf_ms, percentile(snapshot.gltf_ms, 0), percentile(snapshot.gltf_ms, 100), snapshot.gltf_bytes,
              f.gltf_ratio);
  std::printf("the default scene's glTF made in this process (no file written): median %.3f ms over 20, %zu bytes;"
              " a still of the three views rendered in the film: median %.3f ms\n",
              inside.gltf_export_ms, inside.export_bytes, inside.film.render_median_ms);
}

void print_memory_and_film(const Options& o, const OutsideRuns& outside, const InsideRuns& inside,
                           const Figures& f) {
  if (outside.startups.empty())
    std::printf("peak resident memory: program skipped (--startups 0), this bench %.1f MB\n", inside.bench_rss);
  else
    std::printf("peak resident memory: program %.1f MB (after start-up and %d passes), this bench %.1f MB\n",
                f.startup_rss, o.settle, inside.bench_rss);
  const FilmFigures& film = inside.film;
  if (film.frames > 0)
    std::printf("snapshot film: %ld frames of three 400-pixel views, %.3f ms a frame (mean): rendering %.3f,"
                " encoding %.3f (the part not hidden behind rendering); median frame's rendering %.3f ="
                " %.2f x pass_ms; with passes run between the frames, %.3f = %.2f x their median (%.3f)\n",
                film.frames, film.render_ms + film.encode_ms, film.render_ms, film.encode_ms,
                film.render_median_ms, ratio(film.render_median_ms, f.pass_ms), film.beside_render_median_ms,
                f.film_render_ratio, film.pass_median_ms);
}

// The summary, the last line that scripts read: every key always, in this order; a part left
// out says "skipped". peak_rss_mb is this bench's own without start-ups to measure the program's.
void print_summary(const Options& o, const OutsideRuns& outside, const InsideRuns& inside, const Figures& f) {
  const FilmFigures& film = inside.film;
  const SnapshotRuns& snapshot = outside.snapshot;
  const bool ran_film = film.frames > 0, ran_snapshots = !snapshot.still_ms.empty();
  const bool ran_startups = !outside.startups.empty();
  const std::vector<std::string> figures = {
      summary_figure("pass_ms", true, f.pass_ms, 3),
      summary_figure("floor_ratio", true, f.floor_ratio, 3),
      summary_figure("cached_ratio", true, f.cached_ratio, 3),
      summary_figure("panel_share", true, f.panel_share, 4),
      summary_figure("startup_ms", ran_startups, median(f.startup_ms), 1),
      summary_figure("peak_rss_mb", true, ran_startups ? f.startup_rss : inside.bench_rss, 1),
      summary_figure("film_frame_ms", ran_film, film.render_ms + film.encode_ms, 3),
      summary_figure("film_render_ms", ran_film, film.render_ms, 3),
      summary_figure("film_encode_ms", ran_film, film.encode_ms, 3),
      summary_figure("film_render_ratio", ran_film, f.film_render_ratio, 3),
      summary_figure("snapshot_startup_ms", ran_snapshots, median(snapshot.still_ms), 1),
      summary_figure("gltf_ms", ran_snapshots, f.gltf_ms, 1),
      summary_figure("gltf_bytes", ran_snapshots, static_cast<double>(snapshot.gltf_bytes), 0),
      summary_figure("gltf_still_ratio", ran_snapshots, f.gltf_ratio, 3),
      summary_figure("gltf_export_ms", o.snapshots > 0, inside.gltf_export_ms, 3),
      summary_figure("lit_ratio", true, f.lit_ratio, 3),
      summary_figure("outline_ratio", true, f.outline_ratio, 3),
  };
  for (size_t i = 0; i < figures.size(); ++i) std::printf("%s%s", i ? " " : "", figures[i].c_str());
  // Only with --snapshot-before, so the summary keeps its fields otherwise.
  if (!snapshot.still_before_ms.empty())
    std::printf(" snapshot_startup_before_ms=%.1f", median(snapshot.still_before_ms));
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string error;
  CommandLine line = bench_command_line(o);
  if (const std::optional<bool> settled = settled_by_read(line.read(argc, argv, error), o.help, o.version)) {
    if (!*settled) return refuse("teaparty-bench", error);
    std::fputs(o.help ? line.help().c_str() : version_line("teaparty-bench").c_str(), stdout);
    return 0;
  }
  if (o.startup_probe) return run_startup_probe(argv[0], o.settle);
  if (!std::getenv("DISPLAY")) return fail("no DISPLAY: run it through scripts/bench.sh");

  // 1. Start-up and the snapshot tool in fresh processes.
  OutsideRuns outside;
  if (!measure_outside_runs(o, outside, error)) return fail(error);

  // 2. The program, started as the viewer starts it.
  if (!start_the_program(argv[0], o)) return fail("the view windows never drew");

  // 3. The cached frames are recorded from the scene as it stands, and must match the real ones.
  InsideRuns inside;
  inside.check = record_and_check_cached_frames();
  if (o.profile > 0) return run_profile(o);

  // 4. The rounds of every mode.
  if (pass_clock().sync_calls == 0 || pass_clock().redraws == 0 || pass_clock().view_swap_ms <= 0)
    return fail("the timing wrappers were never reached");
  run_rounds(o, inside.samples);
  inside.bench_rss = peak_rss_mb();

  // 4b. The snapshot tool's film, after the rounds so that its frames change no pass's scene,
  //     passes of the viewer between its frames: the film's rendering is compared with the
  //     passes run beside it as well as with pass_ms.
  if (o.film_frames > 0 && !measure_film(o.film_frames, inside.film, error)) return fail("film: " + error);

  // 4c. The export's own cost in this process: of the start-up scene, whatever the passes and
  //     the film left in the globals, which it leaves as they are.
  inside.gltf_export_ms = o.snapshots > 0 ? measure_gltf_exports(20, inside.export_bytes) : 0.0;

  // 5. Figures.
  const Figures figures = derive_figures(outside, inside);
  print_modes(o, inside, figures);
  print_panel_and_check(inside, figures);
  print_outside_runs(o, outside, inside, figures);
  print_memory_and_film(o, outside, inside, figures);
  print_summary(o, outside, inside, figures);
  glutExit();
  const PixelCheck& check = inside.check;
  if (check.pixels == 0) return fail("the windows could not be read back to compare cached frames");
  return check.differing == 0 ? 0 : fail("replayed frames do not draw what the real ones draw");
}
