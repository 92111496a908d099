// webp_film.cpp - an animated WebP built from frames encoded independently on worker threads
// and put together with libwebpmux.
//
// Why not libwebp's animation encoder: it encodes frame after frame on one thread (each frame
// is compared with the previous one as it was encoded, and tried several ways), so a film took
// three times as long to encode as to render, on one core of two. Here each frame is compared
// with the previous frame's pixels as rendered, which needs no encoding, and only the rectangle
// that changed is encoded, on its own, without blending: so any number of frames encode at
// once, and a lossless film still decodes to exactly the frames rendered.
#include "snapshot/webp_film.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <thread>

namespace {

// Lossless effort, 0 to 9: measured on the benchmark's film (96 frames of three 400-pixel
// views), level 1 writes a tenth more bytes than the default level 6 in an eighth of its time.
constexpr int kLosslessLevel = 1;
// Lossy films: libwebp's default method, as before.
constexpr int kLossyMethod = 4;

// Threads that encode frames, one per core, shared by every film of a run. add() waits while
// more than a few frames per worker are queued, so rendering never runs far ahead of encoding
// and the queue holds only a few frames' pixels.
class EncoderPool {
 public:
  static EncoderPool& get() {
    static EncoderPool pool;
    return pool;
  }
  void submit(std::function<void()> job) {
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [this] { return jobs_.size() < 2 * workers_.size(); });
    jobs_.push_back(std::move(job));
    ready_.notify_one();
  }
  ~EncoderPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : workers_) t.join();
  }

 private:
  // The workers start with every signal blocked (a thread inherits its creator's mask), so a
  // signal sent to the process always reaches the main thread, which decides what it does: a
  // worker taking an interruption would let the run go on as if none had come.
  EncoderPool() {
    const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    for (unsigned i = 0; i < cores; ++i) workers_.emplace_back([this] { work(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  void work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
        room_.notify_one();
      }
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_, room_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
};

// One rectangle of RGB pixels encoded as a complete still WebP; false with a reason in error.
bool encode_still(const std::vector<unsigned char>& rgb, int width, int height, int quality,
                  std::vector<unsigned char>& out, std::string& error) {
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
    error = "the WebP encoder does not match its header";
    return false;
  }
  if (quality < 0) {
    WebPConfigLosslessPreset(&config, kLosslessLevel);
  } else {
    config.quality = static_cast<float>(quality);
    config.method = kLossyMethod;
  }
  picture.width = width;
  picture.height = height;
  picture.use_argb = 1;
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  const bool ok = WebPPictureImportRGB(&picture, rgb.data(), width * 3) && WebPEncode(&config, &picture);
  if (ok) {
    out.assign(writer.mem, writer.mem + writer.size);
  } else {
    error = "WebP encoding failed (libwebp error " + std::to_string(picture.error_code) + ")";
  }
  WebPPictureFree(&picture);
  WebPMemoryWriterClear(&writer);
  return ok;
}

// The smallest rectangle holding every pixel that differs between two frames, its corner moved
// to even coordinates (where WebP can place a frame); false when they are equal.
bool changed_rectangle(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int width,
                       int height, int& x0, int& y0, int& x1, int& y1) {
  x0 = width;
  y0 = height;
  x1 = y1 = -1;
  const size_t row = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    const unsigned char* p = &a[y * row];
    const unsigned char* q = &b[y * row];
    if (std::memcmp(p, q, row) == 0) continue;
    int first = 0, last = width - 1;
    while (std::memcmp(p + first * 3, q + first * 3, 3) == 0) ++first;
    while (std::memcmp(p + last * 3, q + last * 3, 3) == 0) --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (x1 < 0) return false;
  x0 &= ~1;
  y0 &= ~1;
  return true;
}

}  // namespace

std::vector<int> webp_frame_durations(long long ms) {
  const long long count = (ms + WEBP_MAX_FRAME_MS - 1) / WEBP_MAX_FRAME_MS;
  std::vector<int> pieces;
  for (long long i = 0; i < count; ++i) pieces.push_back(static_cast<int>(ms / count + (i < ms % count ? 1 : 0)));
  return pieces;
}

// A frame's place and time on the canvas, and its bytes once a worker has encoded them.
struct EncodedFrame {
  int x = 0, y = 0;
  long long duration = 0;  // equal frames add up: a night of a film can outlast a WebP frame
  std::vector<unsigned char> bytes;
};

struct FilmFrames {
  std::mutex mutex;
  std::condition_variable done;
  std::deque<EncodedFrame> list;
  int pending = 0;
  std::string error;  // the first frame that failed, if any
};

WebpFilm::WebpFilm(int width, int height, int frame_ms, int quality)
    : width_(width), height_(height), frame_ms_(frame_ms), quality_(quality),
      frames_(std::make_shared<FilmFrames>()) {}

// Waits for this film's frames still queued: the workers write into frames_ (kept alive by
// their jobs), and nothing must run on after the film is gone.
WebpFilm::~WebpFilm() {
  std::unique_lock<std::mutex> lock(frames_->mutex);
  frames_->done.wait(lock, [this] { return frames_->pending == 0; });
}

bool WebpFilm::add(const std::vector<unsigned char>& rgb, std::string& error) {
  int x0 = 0, y0 = 0, x1 = width_ - 1, y1 = height_ - 1;
  const bool first = previous_.empty();
  if (!first && !changed_rectangle(previous_, rgb, width_, height_, x0, y0, x1, y1)) {
    std::lock_guard<std::mutex> lock(frames_->mutex);
    frames_->list.back().duration += frame_ms_;
    return true;
  }
  previous_ = rgb;

  // The rectangle's own pixels, for the worker to encode.
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  std::vector<unsigned char> part(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    std::memcpy(&part[static_cast<size_t>(y) * w * 3], &rgb[(static_cast<size_t>(y0 + y) * width_ + x0) * 3],
                static_cast<size_t>(w) * 3);

  size_t index;
  {
    std::lock_guard<std::mutex> lock(frames_->mutex);
    if (!frames_->error.empty()) {
      error = frames_->error;
      return false;
    }
    index = frames_->list.size();
    frames_->list.push_back(EncodedFrame{x0, y0, frame_ms_, {}});
    ++frames_->pending;
  }
  std::shared_ptr<FilmFrames> frames = frames_;
  const int quality = quality_;
  EncoderPool::get().submit([frames, index, part = std::move(part), w, h, quality] {
    std::vector<unsigned char> bytes;
    std::string failure;
    bool ok = false;
    try {
      ok = encode_still(part, w, h, quality, bytes, failure);
    } catch (const std::bad_alloc&) {  // in a worker it would end the program without a word
      failure = "out of memory";
    }
    std::lock_guard<std::mutex> lock(frames->mutex);
    if (ok) {
      frames->list[index].bytes = std::move(bytes);
    } else if (frames->error.empty()) {
      frames->error = failure;
    }
    --frames->pending;
    frames->done.notify_all();
  });
  return true;
}

bool WebpFilm::finish(std::vector<unsigned char>& bytes, std::string& error) {
  std::unique_lock<std::mutex> lock(frames_->mutex);
  frames_->done.wait(lock, [this] { return frames_->pending == 0; });
  if (!frames_->error.empty()) {
    error = frames_->error;
    return false;
  }
  std::deque<EncodedFrame>& list = frames_->list;
  if (list.empty()) {
    error = "a film needs at least one frame";
    return false;
  }
  // A single frame is a still picture, as libwebp's own animation encoder writes it.
  if (list.size() == 1) {
    bytes = list.front().bytes;
    return true;
  }
  WebPMux* mux = WebPMuxNew();
  WebPMuxAnimParams params;
  params.bgcolor = 0xffffffff;
  params.loop_count = 0;
  bool ok = mux && WebPMuxSetCanvasSize(mux, width_, height_) == WEBP_MUX_OK &&
            WebPMuxSetAnimationParams(mux, &params) == WEBP_MUX_OK;
  // A frame too long for the file is its picture shown again: drawn over itself, unblended,
  // it changes nothing on the canvas.
  for (size_t i = 0; ok && i < list.size(); ++i) {
    for (int duration : webp_frame_durations(list[i].duration)) {
      WebPMuxFrameInfo frame;
      std::memset(&frame, 0, sizeof frame);
      frame.bitstream.bytes = list[i].bytes.data();
      frame.bitstream.size = list[i].bytes.size();
      frame.x_offset = list[i].x;
      frame.y_offset = list[i].y;
      frame.duration = duration;
      frame.id = WEBP_CHUNK_ANMF;
      frame.dispose_method = WEBP_MUX_DISPOSE_NONE;
      frame.blend_method = WEBP_MUX_NO_BLEND;
      ok = ok && WebPMuxPushFrame(mux, &frame, 0) == WEBP_MUX_OK;
    }
  }
  WebPData data;
  WebPDataInit(&data);
  ok = ok && WebPMuxAssemble(mux, &data) == WEBP_MUX_OK;
  if (ok) {
    bytes.assign(data.bytes, data.bytes + data.size);
  } else {
    error = "the WebP film could not be put together";
  }
  WebPDataClear(&data);
  WebPMuxDelete(mux);
  return ok;
}
