// gl11.h - teaparty's OpenGL 1.1 layer over OpenGL ES 3.0 / WebGL 2: the fixed-function calls the
// scene's routines and the frame make (matrix stacks, two-sided or one-sided per-vertex
// lighting with colour material, client vertex and normal arrays, glBegin/glEnd, the raster
// position and glBitmap, the 2-D evaluator with auto normals, GLU's look-at and cylinder), drawn with one GLSL ES 3.00 program so that the
// pictures match Mesa's fixed pipeline.
//
// How to use it: compile the routines unchanged with `-include gl11/gl11_names.h`, which maps
// the GL 1.1 and GLU names they call onto the functions below, and link teaparty_gl11 (and
// libGLESv2, or Emscripten's WebGL 2) instead of libGL and libGLU. Make a GLES 3 context
// current, then a layer context (gl11_create_context, gl11_make_current) for each GL context
// the desktop program would have (one per view window): matrices, lights and material are
// per context, as in GL. Calls GLES 3 shares with GL 1.1 (glClear, glClearColor, glViewport,
// glDepthFunc, glFlush, glReadPixels) go to GLES directly.
//
// Depends on: GLES 3 (WebGL 2's subset: buffer objects for every draw, no client-side arrays,
// no quads). Does not do: textures, fog, clip planes, selection and feedback, display lists,
// attribute groups beyond enable, current, depth, colour buffer and lighting, glDrawPixels, a colour blended across one primitive of glBegin/glEnd,
// GL_POINT/GL_LINE polygon modes, 1-D evaluators, spheres and disks of GLU.
// Unsupported enums set GL_INVALID_ENUM, read by gl11_get_error.
#pragma once

struct GLUquadric;

// ---- contexts
struct Gl11Context;
// A fresh GL 1.1 state (GL's initial values). Its GLES objects (programs, buffers, the meshes it
// keeps between frames) are made in the GLES context current at its first draw and belong to
// that context.
Gl11Context* gl11_create_context();
// The layer's calls act on ctx from here on; null selects none (the next call makes a default one).
void gl11_make_current(Gl11Context* ctx);
Gl11Context* gl11_current_context();
// Frees ctx's state and, with its GLES context current, its GLES objects.
void gl11_destroy_context(Gl11Context* ctx);

// ---- errors and state read back
unsigned gl11_get_error();  // the layer's first error since the last call, else GLES's
void gl11_get_floatv(unsigned pname, float* values);  // matrices, current colour
void gl11_get_integerv(unsigned pname, int* values);  // matrix mode; else GLES's
unsigned char gl11_is_enabled(unsigned cap);

// ---- attribute stack (attributes.cpp): the enable, current, depth, colour and lighting groups
void gl11_push_attrib(unsigned mask);
void gl11_pop_attrib();

// ---- switches and shading
void gl11_enable(unsigned cap);
void gl11_disable(unsigned cap);
void gl11_shade_model(unsigned mode);

// ---- matrices
void gl11_matrix_mode(unsigned mode);
void gl11_load_identity();
void gl11_load_matrixf(const float* m);
void gl11_mult_matrixf(const float* m);
void gl11_push_matrix();
void gl11_pop_matrix();
void gl11_translatef(float x, float y, float z);
void gl11_translated(double x, double y, double z);
void gl11_rotatef(float angle, float x, float y, float z);
void gl11_scalef(float x, float y, float z);
void gl11_ortho(double left, double right, double bottom, double top, double near_plane, double far_plane);
void glu11_look_at(double ex, double ey, double ez, double cx, double cy, double cz, double ux, double uy,
                   double uz);

// ---- current vertex state, lights and material
void gl11_color3f(float r, float g, float b);
void gl11_color3fv(const float* c);
void gl11_color4f(float r, float g, float b, float a);
void gl11_color4fv(const float* c);
void gl11_normal3f(float x, float y, float z);
void gl11_lightfv(unsigned light, unsigned pname, const float* params);
void gl11_lightf(unsigned light, unsigned pname, float param);
void gl11_light_modelfv(unsigned pname, const float* params);
void gl11_light_modeli(unsigned pname, int param);
void gl11_materialfv(unsigned face, unsigned pname, const float* params);
void gl11_materialf(unsigned face, unsigned pname, float param);

// ---- immediate mode (immediate.cpp): the vertices drawn at glEnd, quads as two triangles each
void gl11_begin(unsigned mode);
void gl11_end();
void gl11_vertex2i(int x, int y);
void gl11_vertex2f(float x, float y);
void gl11_vertex3f(float x, float y, float z);

// ---- raster position and bitmaps (raster.cpp): what GLUT's bitmap fonts draw with
void gl11_raster_pos2i(int x, int y);
void gl11_raster_pos2f(float x, float y);
void gl11_raster_pos3f(float x, float y, float z);
void gl11_pixel_storei(unsigned pname, int param);  // GL_UNPACK_ALIGNMENT kept; the rest to GLES
void gl11_bitmap(int width, int height, float xorig, float yorig, float xmove, float ymove,
                 const unsigned char* bitmap);

// ---- client arrays (read at each draw, drawn from buffer objects kept while the same values come again)
void gl11_enable_client_state(unsigned array);
void gl11_disable_client_state(unsigned array);
void gl11_vertex_pointer(int size, unsigned type, int stride, const void* pointer);
void gl11_normal_pointer(unsigned type, int stride, const void* pointer);
void gl11_draw_arrays(unsigned mode, int first, int count);
void gl11_draw_elements(unsigned mode, int count, unsigned type, const void* indices);

// ---- the 2-D evaluator
void gl11_map2f(unsigned target, float u1, float u2, int ustride, int uorder, float v1, float v2, int vstride,
                int vorder, const float* points);
void gl11_map_grid2f(int un, float u1, float u2, int vn, float v1, float v2);
void gl11_eval_mesh2(unsigned mode, int i1, int i2, int j1, int j2);

// ---- GLU quadrics (shared by every context, as GLU's are)
GLUquadric* glu11_new_quadric();
void glu11_delete_quadric(GLUquadric* q);
void glu11_quadric_draw_style(GLUquadric* q, unsigned style);
void glu11_quadric_normals(GLUquadric* q, unsigned normals);
void glu11_quadric_orientation(GLUquadric* q, unsigned orientation);
void glu11_cylinder(GLUquadric* q, double base_radius, double top_radius, double height, int slices, int stacks);
