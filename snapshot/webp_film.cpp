// webp_film.cpp - the animation encoder driven one frame at a time. Each frame is encoded as
// it arrives, so a film holds only its compressed frames, never all its pixels.
#include "snapshot/webp_film.h"

#include <webp/encode.h>
#include <webp/mux.h>

WebpFilm::WebpFilm(int width, int height, int frame_ms, int quality)
    : width_(width), height_(height), frame_ms_(frame_ms), quality_(quality) {
  WebPAnimEncoderOptions options;
  if (!WebPAnimEncoderOptionsInit(&options)) return;
  options.anim_params.loop_count = 0;
  // Lossless films stay lossless; only a lossy film may mix kinds of frames.
  options.allow_mixed = 0;
  encoder_ = WebPAnimEncoderNew(width, height, &options);
}

WebpFilm::~WebpFilm() {
  if (encoder_) WebPAnimEncoderDelete(encoder_);
}

bool WebpFilm::add(const std::vector<unsigned char>& rgb, std::string& error) {
  if (!encoder_) {
    error = "the WebP encoder could not be started";
    return false;
  }
  WebPConfig config;
  if (!WebPConfigInit(&config)) {
    error = "the WebP encoder does not match its header";
    return false;
  }
  if (quality_ < 0) {
    // Level 1 of 9: measured on 400-pixel views of the park, a tenth more bytes than the
    // default level 6 for an eighth of its time.
    WebPConfigLosslessPreset(&config, 1);
  } else {
    config.quality = static_cast<float>(quality_);
    config.method = 4;
  }
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) {
    error = "the WebP encoder does not match its header";
    return false;
  }
  picture.width = width_;
  picture.height = height_;
  picture.use_argb = 1;
  bool ok = WebPPictureImportRGB(&picture, rgb.data(), width_ * 3) &&
            WebPAnimEncoderAdd(encoder_, &picture, frames_ * frame_ms_, &config);
  if (!ok) error = std::string("WebP encoding failed: ") + WebPAnimEncoderGetError(encoder_);
  WebPPictureFree(&picture);
  if (ok) ++frames_;
  return ok;
}

bool WebpFilm::finish(std::vector<unsigned char>& bytes, std::string& error) {
  if (!encoder_) {
    error = "the WebP encoder could not be started";
    return false;
  }
  // The end time of the last frame gives it its duration.
  WebPData data;
  WebPDataInit(&data);
  bool ok = WebPAnimEncoderAdd(encoder_, nullptr, frames_ * frame_ms_, nullptr) &&
            WebPAnimEncoderAssemble(encoder_, &data);
  if (!ok) {
    error = std::string("WebP encoding failed: ") + WebPAnimEncoderGetError(encoder_);
  } else {
    bytes.assign(data.bytes, data.bytes + data.size);
  }
  WebPDataClear(&data);
  return ok;
}
