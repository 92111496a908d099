// webp_film.h - frames gathered into an animated WebP, encoded on worker threads while the
// caller renders the next ones.
#pragma once

#include <memory>
#include <string>
#include <vector>

// The longest a WebP frame can show: its duration field has 24 bits.
constexpr long long WEBP_MAX_FRAME_MS = (1 << 24) - 1;

// How a frame lasting ms milliseconds (1 or more) is written: as one frame, or, past
// WEBP_MAX_FRAME_MS, as the fewest frames of the same picture that fit, their durations as
// even as whole milliseconds allow and adding up to ms.
std::vector<int> webp_frame_durations(long long ms);

struct FilmFrames;  // the frames, shared with the workers (webp_film.cpp)

class WebpFilm {
 public:
  // A film of width x height frames, each shown frame_ms milliseconds, looping forever.
  // quality < 0: lossless; 0..100: lossy at that quality.
  WebpFilm(int width, int height, int frame_ms, int quality);
  ~WebpFilm();
  WebpFilm(const WebpFilm&) = delete;
  WebpFilm& operator=(const WebpFilm&) = delete;

  // Takes one frame of RGB pixels, rows top to bottom, and returns as soon as a worker can
  // have it (at once, unless the workers are a few frames behind). Only the part that changed
  // since the previous frame is encoded; a frame equal to the previous one lengthens it (and
  // one lengthened past what a WebP frame can last is written as several). False
  // with a message in error if an earlier frame failed to encode.
  bool add(const std::vector<unsigned char>& rgb, std::string& error);
  // Waits for the workers and returns the finished file's bytes; no frames may be added after.
  bool finish(std::vector<unsigned char>& bytes, std::string& error);

 private:
  int width_, height_, frame_ms_, quality_;
  std::vector<unsigned char> previous_;  // the last frame added, to find what changed
  std::shared_ptr<FilmFrames> frames_;
};
