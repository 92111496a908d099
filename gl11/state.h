// state.h - one layer context: GL 1.1's state as the routines set it (matrix stacks, switches,
// lights in eye space, materials, current colour and normal, client arrays, evaluator map and
// grid, raster position) and the GLES objects it draws with. Internal to the layer.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "gl11/enums.h"
#include "gl11/evaluator.h"
#include "gl11/matrix.h"
#include "gl11/mesh_cache.h"
#include "gl11/raster.h"

struct Gl11Context;

namespace gl11 {

using Vec4 = std::array<float, 4>;

struct Light {
  bool enabled = false;
  Vec4 ambient{0, 0, 0, 1}, diffuse{0, 0, 0, 1}, specular{0, 0, 0, 1};
  Vec4 position{0, 0, 1, 0};                 // in eye space, as the model-view was when it was set
  std::array<float, 3> spot_direction{0, 0, -1};  // in eye space
  float spot_exponent = 0, spot_cutoff = 180;
  float attenuation[3] = {1, 0, 0};          // constant, linear, quadratic
};

struct Material {
  Vec4 ambient{0.2f, 0.2f, 0.2f, 1}, diffuse{0.8f, 0.8f, 0.8f, 1}, specular{0, 0, 0, 1}, emission{0, 0, 0, 1};
  float shininess = 0;
};

struct ClientArray {
  bool enabled = false;
  int size = 3, stride = 0;
  const void* pointer = nullptr;
};

// What glPushAttrib saved (attributes.cpp).
struct AttributeFrame;
constexpr std::size_t kAttributeStackDepth = 16;  // GL's least, Mesa's too

// GL 1.1 guarantees 32 model-view and 2 projection matrices; Mesa gives 32 of each.
constexpr std::size_t kStackDepth = 32;

// The GLES objects of a context: made at its first draw (pipeline.cpp).
struct Objects {
  bool made = false;
  unsigned programs[2] = {0, 0};  // smooth, flat
  unsigned vertex_array = 0, points = 0, normals = 0, elements = 0;  // for streamed vertices and indices
  std::vector<int> locations[2];            // each program's uniform locations, in pipeline.cpp's order
  std::vector<unsigned char> uploaded[2];  // the lighting uniforms each program last received
  std::vector<Mat4> matrices[2];           // the projection and model-view each program's matrices came from
  MeshCache meshes;                        // the meshes drawn again frame after frame (mesh_cache.h)
};

}  // namespace gl11

struct Gl11Context {
  unsigned matrix_mode = gl11::kModelviewMode;
  std::vector<gl11::Mat4> modelview{gl11::identity()}, projection{gl11::identity()};
  bool lighting = false, color_material = false, normalize = false, auto_normal = false, map2_vertex3 = false;
  unsigned shade_model = 0x1D01;  // GL_SMOOTH
  gl11::Light lights[8];
  gl11::Material front, back;
  gl11::Vec4 scene_ambient{0.2f, 0.2f, 0.2f, 1};
  bool two_side = false, local_viewer = false;
  gl11::Vec4 color{1, 1, 1, 1};
  float normal[3] = {0, 0, 1};
  gl11::ClientArray vertex_array, normal_array;
  gl11::Map2 map2;
  gl11::Grid2 grid2;
  gl11::RasterPosition raster;  // glRasterPos's, where the next glBitmap draws
  int unpack_alignment = 4;      // glPixelStorei(GL_UNPACK_ALIGNMENT): where a bitmap's rows start
  std::vector<std::shared_ptr<gl11::AttributeFrame>> attribute_stack;  // glPushAttrib's
  unsigned error = 0;
  gl11::Objects objects;

  gl11::Mat4& top() { return matrix_mode == gl11::kProjectionMode ? projection.back() : modelview.back(); }
  std::vector<gl11::Mat4>& stack() { return matrix_mode == gl11::kProjectionMode ? projection : modelview; }
  // Keeps the first error until it is read, as GL does.
  void fail(unsigned code) {
    if (error == 0) error = code;
  }
};

namespace gl11 {

// The current context, made on first use when there is none.
Gl11Context& current();

}  // namespace gl11
