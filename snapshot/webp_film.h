// webp_film.h - frames gathered into an animated WebP (libwebpmux's animation encoder).
#pragma once

#include <string>
#include <vector>

struct WebPAnimEncoder;

class WebpFilm {
 public:
  // A film of width x height frames, each shown frame_ms milliseconds, looping forever.
  // quality < 0: lossless; 0..100: lossy at that quality.
  WebpFilm(int width, int height, int frame_ms, int quality);
  ~WebpFilm();
  WebpFilm(const WebpFilm&) = delete;
  WebpFilm& operator=(const WebpFilm&) = delete;

  // Encodes one frame of RGB pixels, rows top to bottom.
  bool add(const std::vector<unsigned char>& rgb, std::string& error);
  // The finished file's bytes; no frames may be added after.
  bool finish(std::vector<unsigned char>& bytes, std::string& error);

 private:
  WebPAnimEncoder* encoder_ = nullptr;
  int width_, height_, frame_ms_, quality_;
  int frames_ = 0;
};
