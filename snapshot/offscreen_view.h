// offscreen_view.h - drawing a view window's frames into an offscreen framebuffer of any
// size and reading their pixels back.
#pragma once

#include <string>
#include <vector>

struct FramebufferCalls;

// A framebuffer object in the GL context of one view window, drawn by the viewer's own
// myReshape and display. Kept open across frames, a film draws each frame once, as the
// viewer's loop does; the first frame costs a second display to put the lights in place.
class OffscreenView {
 public:
  OffscreenView() = default;
  OffscreenView(const OffscreenView&) = delete;
  OffscreenView& operator=(const OffscreenView&) = delete;
  ~OffscreenView();

  // A width x height framebuffer for view (0 Front, 1 Side, 2 Perspective, as in window[]).
  // False with a message in error when the driver cannot make one.
  bool open(int view, int width, int height, std::string& error);
  // Draws the scene as it is now; rgb gets its RGB rows from top to bottom.
  void frame(std::vector<unsigned char>& rgb);
  // Calls draw(context) over the framebuffer with an orthographic pixel projection (origin
  // bottom left), no lighting and no depth test, then reads it back; the view's GL state and
  // matrices are as before afterwards.
  void draw_over(void (*draw)(void*), void* context, std::vector<unsigned char>& rgb);
  void close();

 private:
  void read(std::vector<unsigned char>& rgb);

  const FramebufferCalls* calls_ = nullptr;
  int view_ = -1;
  int width_ = 0, height_ = 0;
  unsigned framebuffer_ = 0, buffers_[2] = {0, 0};
  bool drawn_ = false;
  std::vector<unsigned char> rgba_;  // the last read, as GL gives it
};

// Renders a frame of the view window `view` at size x size with the viewer's own myReshape
// and display, and returns its pixels as RGB rows from top to bottom. False with a message in
// error if the framebuffer cannot be made.
bool render_view_offscreen(int view, int size, std::vector<unsigned char>& rgb, std::string& error);
