// offscreen_view.h - drawing a view's frames into an offscreen framebuffer of any size, in
// the one offscreen context (snapshot/offscreen_context.h), and reading their pixels back.
#pragma once

#include <string>
#include <vector>

struct FramebufferCalls;

// A framebuffer object for one view, drawn by the viewer's own myReshape and frame routine.
// Kept open across frames, a film draws each frame once, as the viewer's loop does; the first
// frame costs a second one to put the lights in place. Each view keeps the model-view its last
// frame left, as each view window's own context does in the viewer.
class OffscreenView {
 public:
  OffscreenView() = default;
  OffscreenView(const OffscreenView&) = delete;
  OffscreenView& operator=(const OffscreenView&) = delete;
  ~OffscreenView();

  // A width x height framebuffer for view (0 Front, 1 Side, 2 Perspective, as in window[]).
  // False with a message in error when there is no offscreen context or the driver cannot
  // make one.
  bool open(int view, int width, int height, std::string& error);
  // Draws the scene as it is now; rgb gets its RGB rows from top to bottom. False with a
  // message in error if the offscreen context could not be made current.
  bool frame(std::vector<unsigned char>& rgb, std::string& error);
  // Calls draw(context) over the framebuffer with an orthographic pixel projection (origin
  // bottom left), no lighting and no depth test, then reads it back; the GL state and matrices
  // are as before afterwards.
  bool draw_over(void (*draw)(void*), void* context, std::vector<unsigned char>& rgb, std::string& error);
  void close();

 private:
  void read(std::vector<unsigned char>& rgb);

  const FramebufferCalls* calls_ = nullptr;
  int view_ = -1;
  int width_ = 0, height_ = 0;
  unsigned framebuffer_ = 0, buffers_[2] = {0, 0};
  bool drawn_ = false;
  float modelview_[16] = {};         // what the view's last frame left
  std::vector<unsigned char> rgba_;  // the last read, as GL gives it
};

// Renders a frame of view at size x size with the viewer's own myReshape and frame routine, and
// returns its pixels as RGB rows from top to bottom. False with a message in error if the
// framebuffer cannot be made.
bool render_view_offscreen(int view, int size, std::vector<unsigned char>& rgb, std::string& error);
