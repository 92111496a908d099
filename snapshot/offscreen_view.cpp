// offscreen_view.cpp - a view's frame drawn into a framebuffer object and read back.
//
// A framebuffer object belongs to the context alone: its pixels are always defined and it can be
// any size the driver allows, with no window and no display server. All views draw in the one
// offscreen context, which holds the GL state windowinit gives each view window; what differs
// between the windows' own contexts is only the matrices and the viewport, and each frame
// here sets those for its view: the viewer's projection for the framebuffer's size, and the
// model-view the view's previous frame left (through which the frame places the lights).
#include "snapshot/offscreen_view.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "base/text.h"
#include "files/png_file.h"
#include "render/render.h"
#include "snapshot/offscreen_context.h"

// The framebuffer calls, from OpenGL 3.0 (or ARB_framebuffer_object) or from
// EXT_framebuffer_object, whichever the context offers; the two share enums and signatures,
// and differ only in the suffix of their names.
struct FramebufferCalls {
  PFNGLGENFRAMEBUFFERSPROC gen_framebuffers;
  PFNGLBINDFRAMEBUFFERPROC bind_framebuffer;
  PFNGLDELETEFRAMEBUFFERSPROC delete_framebuffers;
  PFNGLGENRENDERBUFFERSPROC gen_renderbuffers;
  PFNGLBINDRENDERBUFFERPROC bind_renderbuffer;
  PFNGLRENDERBUFFERSTORAGEPROC renderbuffer_storage;
  PFNGLDELETERENDERBUFFERSPROC delete_renderbuffers;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebuffer_renderbuffer;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC check_framebuffer_status;
};

namespace {

template <typename Proc>
bool load(Proc& proc, const char* name, const char* suffix) {
  proc = reinterpret_cast<Proc>(offscreen_proc_address((std::string(name) + suffix).c_str()));
  return proc != nullptr;
}

bool load_all(FramebufferCalls& fb, const char* suffix) {
  return load(fb.gen_framebuffers, "glGenFramebuffers", suffix) &&
         load(fb.bind_framebuffer, "glBindFramebuffer", suffix) &&
         load(fb.delete_framebuffers, "glDeleteFramebuffers", suffix) &&
         load(fb.gen_renderbuffers, "glGenRenderbuffers", suffix) &&
         load(fb.bind_renderbuffer, "glBindRenderbuffer", suffix) &&
         load(fb.renderbuffer_storage, "glRenderbufferStorage", suffix) &&
         load(fb.delete_renderbuffers, "glDeleteRenderbuffers", suffix) &&
         load(fb.framebuffer_renderbuffer, "glFramebufferRenderbuffer", suffix) &&
         load(fb.check_framebuffer_status, "glCheckFramebufferStatus", suffix);
}

bool has_extension(const char* name) {
  return has_word(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
}

// The calls the current context offers, or none. A name that resolves is not proof of
// support (drivers hand out entry points for anything), so the version and extensions decide.
bool load_framebuffer_calls(FramebufferCalls& fb) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if ((version && version[0] >= '3' && version[0] <= '9') || has_extension("GL_ARB_framebuffer_object"))
    return load_all(fb, "");
  if (has_extension("GL_EXT_framebuffer_object")) return load_all(fb, "EXT");
  return false;
}

// The calls, loaded once: every view draws in the one offscreen context.
const FramebufferCalls* framebuffer_calls() {
  static FramebufferCalls calls;
  static const bool loaded = load_framebuffer_calls(calls);
  return loaded ? &calls : nullptr;
}

}  // namespace

OffscreenView::~OffscreenView() { close(); }

bool OffscreenView::open(int view, int width, int height, std::string& error) {
  close();
  if (!use_offscreen_context(error)) return false;
  calls_ = framebuffer_calls();
  if (!calls_) {
    error = "this OpenGL driver cannot render offscreen (no framebuffer objects)";
    return false;
  }
  GLint max_size = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &max_size);
  if (width > max_size || height > max_size) {
    error = "this OpenGL driver renders at most " + std::to_string(max_size) + " pixels square";
    return false;
  }
  view_ = view;
  width_ = width;
  height_ = height;
  calls_->gen_framebuffers(1, &framebuffer_);
  calls_->bind_framebuffer(GL_FRAMEBUFFER, framebuffer_);
  calls_->gen_renderbuffers(2, buffers_);
  calls_->bind_renderbuffer(GL_RENDERBUFFER, buffers_[0]);
  calls_->renderbuffer_storage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  calls_->framebuffer_renderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
  calls_->bind_renderbuffer(GL_RENDERBUFFER, buffers_[1]);
  calls_->renderbuffer_storage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  calls_->framebuffer_renderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
  bool complete = calls_->check_framebuffer_status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  calls_->bind_framebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    error = "this OpenGL driver could not make a " + std::to_string(width) + " x " + std::to_string(height) +
            " pixel framebuffer";
    close();
    return false;
  }
  drawn_ = false;
  return true;
}

void OffscreenView::close() {
  if (view_ < 0) return;
  std::string ignored;
  if (use_offscreen_context(ignored)) {
    calls_->delete_renderbuffers(2, buffers_);
    calls_->delete_framebuffers(1, &framebuffer_);
  }
  framebuffer_ = buffers_[0] = buffers_[1] = 0;
  view_ = -1;
}

void OffscreenView::read(std::vector<unsigned char>& rgb) {
  rgba_.resize(static_cast<size_t>(width_) * height_ * 4);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Reading RGBA is the driver's plain copy; asking GL for RGB makes software drivers convert
  // pixel by pixel, slower than turning the rows here.
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
  rgb_top_down(rgba_.data(), width_, height_, 4, rgb);
}

bool OffscreenView::frame(std::vector<unsigned char>& rgb, std::string& error) {
  if (!use_offscreen_context(error)) return false;
  calls_->bind_framebuffer(GL_FRAMEBUFFER, framebuffer_);
  // The viewer's own projection for a window of this size; it also resets the model-view.
  myReshape(width_, height_);
  if (drawn_) {
    glLoadMatrixf(modelview_);
  } else {
    // A frame that is not kept: the frame gives the lights their positions through the
    // previous frame's model-view, and there is none yet. From here on every frame leaves
    // the model-view the next one needs, as in the viewer's own loop.
    render_view_frame(view_, display_scene);
    drawn_ = true;
  }
  render_view_frame(view_, display_scene);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview_);
  read(rgb);
  calls_->bind_framebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

bool OffscreenView::draw_over(void (*draw)(void*), void* context, std::vector<unsigned char>& rgb,
                              std::string& error) {
  if (!use_offscreen_context(error)) return false;
  calls_->bind_framebuffer(GL_FRAMEBUFFER, framebuffer_);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, width_, 0, height_, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glViewport(0, 0, width_, height_);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  draw(context);
  read(rgb);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
  calls_->bind_framebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

bool render_view_offscreen(int view, int size, std::vector<unsigned char>& rgb, std::string& error) {
  OffscreenView target;
  return target.open(view, size, size, error) && target.frame(rgb, error);
}
