// offscreen_view.cpp - a view's frame drawn into a framebuffer object and read back.
//
// Why not read the window itself: GL defines a window's pixels only where the window is
// visible on the screen (pixel ownership). On a desktop other windows may cover a view,
// and a picture larger than the screen would be cut off, so what glReadPixels returns from
// a window is not to be trusted. A framebuffer object belongs to the context alone: its
// pixels are always defined and it can be any size the driver allows. It is bound in the
// view window's own context, so display draws with that window's lights, materials and
// camera exactly as on screen; display's buffer swap then swaps the window's (unused)
// buffers and leaves the framebuffer object untouched.
#include "snapshot/offscreen_view.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "render/render.h"
#include "scene/handles.h"

namespace {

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

template <typename Proc>
bool load(Proc& proc, const char* name, const char* suffix) {
  proc = reinterpret_cast<Proc>(glutGetProcAddress((std::string(name) + suffix).c_str()));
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
  const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!all) return false;
  size_t len = std::strlen(name);
  for (const char* p = std::strstr(all, name); p; p = std::strstr(p + len, name)) {
    bool starts = p == all || p[-1] == ' ';
    bool ends = p[len] == ' ' || p[len] == '\0';
    if (starts && ends) return true;
  }
  return false;
}

// The calls the current context offers, or none. A name that resolves is not proof of
// support (drivers hand out entry points for anything), so the version and extensions decide.
bool framebuffer_calls(FramebufferCalls& fb) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if ((version && version[0] >= '3' && version[0] <= '9') || has_extension("GL_ARB_framebuffer_object"))
    return load_all(fb, "");
  if (has_extension("GL_EXT_framebuffer_object")) return load_all(fb, "EXT");
  return false;
}

// Reverses the row order in place: GL reads rows bottom-up, PNG writes them top-down.
void flip_rows(std::vector<unsigned char>& pixels, int row_bytes, int rows) {
  std::vector<unsigned char> tmp(row_bytes);
  for (int top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
    unsigned char* a = &pixels[static_cast<size_t>(top) * row_bytes];
    unsigned char* b = &pixels[static_cast<size_t>(bottom) * row_bytes];
    std::memcpy(tmp.data(), a, row_bytes);
    std::memcpy(a, b, row_bytes);
    std::memcpy(b, tmp.data(), row_bytes);
  }
}

}  // namespace

bool render_view_offscreen(int view, int size, std::vector<unsigned char>& rgb, std::string& error) {
  glutSetWindow(window[view]);
  FramebufferCalls calls;
  const FramebufferCalls* fb = &calls;
  if (!framebuffer_calls(calls)) {
    error = "this OpenGL driver cannot render offscreen (no framebuffer objects)";
    return false;
  }
  GLint max_size = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &max_size);
  if (size > max_size) {
    error = "this OpenGL driver renders at most " + std::to_string(max_size) + " pixels square";
    return false;
  }

  GLuint framebuffer = 0, buffers[2] = {0, 0};
  fb->gen_framebuffers(1, &framebuffer);
  fb->bind_framebuffer(GL_FRAMEBUFFER, framebuffer);
  fb->gen_renderbuffers(2, buffers);
  fb->bind_renderbuffer(GL_RENDERBUFFER, buffers[0]);
  fb->renderbuffer_storage(GL_RENDERBUFFER, GL_RGBA8, size, size);
  fb->framebuffer_renderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
  fb->bind_renderbuffer(GL_RENDERBUFFER, buffers[1]);
  fb->renderbuffer_storage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
  fb->framebuffer_renderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);

  bool complete = fb->check_framebuffer_status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    // The viewer's own projection for a window of this size, then two frames: display gives
    // the lights their positions through the previous frame's modelview, and myReshape has
    // just reset it, so only the second frame has the lights where the scene puts them.
    myReshape(size, size);
    display();
    display();
    glFinish();
    rgb.assign(static_cast<size_t>(size) * size * 3, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size, size, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    flip_rows(rgb, size * 3, size);
  } else {
    error = "this OpenGL driver could not make a " + std::to_string(size) + " pixel framebuffer";
  }

  fb->bind_framebuffer(GL_FRAMEBUFFER, 0);
  fb->delete_renderbuffers(2, buffers);
  fb->delete_framebuffers(1, &framebuffer);
  return complete;
}
