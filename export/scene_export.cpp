// scene_export.cpp - reading the scene into a glTF asset (how: see scene_export.h).
#include "export/scene_export.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "base/rotation.h"
#include "export/scene_meshes.h"
#include "objects/graph.h"
#include "render/projection.h"
#include "render/render.h"
#include "scene/handles.h"
#include "scene/scene.h"
#include "scene/state.h"

const char* const GLTF_CAMERA_NAMES[3] = {"Front", "Side", "Perspective"};

namespace {

// The views' windows are 400 x 400 pixels; the cameras show what such a window shows.
constexpr int kViewPixels = 400;

// A 4 x 4 matrix in GL's column-major order, in double precision.
struct Mat {
  double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double& at(int row, int col) { return m[col * 4 + row]; }
  double at(int row, int col) const { return m[col * 4 + row]; }
};

Mat operator*(const Mat& a, const Mat& b) {
  Mat r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a.at(i, k) * b.at(k, j);
      r.at(i, j) = s;
    }
  return r;
}

double det3(const Mat& a) {
  return a.at(0, 0) * (a.at(1, 1) * a.at(2, 2) - a.at(1, 2) * a.at(2, 1)) -
         a.at(0, 1) * (a.at(1, 0) * a.at(2, 2) - a.at(1, 2) * a.at(2, 0)) +
         a.at(0, 2) * (a.at(1, 0) * a.at(2, 1) - a.at(1, 1) * a.at(2, 0));
}

// The inverse of the upper 3 x 3 (zero where it has none), as the upper 3 x 3 of a matrix.
Mat inverse3(const Mat& a) {
  Mat r;
  const double d = det3(a);
  const double s = d != 0 ? 1 / d : 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
      r.at(i, j) = (a.at(i1, j1) * a.at(i2, j2) - a.at(i1, j2) * a.at(i2, j1)) * s;
    }
  return r;
}

// The inverse of an affine matrix (the model-view matrices are all affine).
Mat inverse(const Mat& a) {
  Mat r = inverse3(a);
  for (int i = 0; i < 3; ++i) {
    double t = 0;
    for (int k = 0; k < 3; ++k) t -= r.at(i, k) * a.at(k, 3);
    r.at(i, 3) = t;
  }
  return r;
}

Mat modelview() {
  float m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  Mat r;
  std::copy(m, m + 16, r.m);
  return r;
}

// A unit quaternion (x, y, z, w) for the rotation whose columns are those of r's upper 3 x 3:
// the same conversion as a saved view's turn.
void quaternion(const Mat& r, double q[4]) {
  double r3[9];
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) r3[3 * col + row] = r.at(row, col);
  rotation_quaternion(r3, q);
}

// Translation, rotation and scale of an affine matrix without shear (a negative determinant
// turns into a negative x scale).
void decompose(const Mat& a, GltfNode& node) {
  Mat r;
  for (int c = 0; c < 3; ++c) {
    node.translation[c] = a.at(c, 3);
    node.scale[c] = std::sqrt(a.at(0, c) * a.at(0, c) + a.at(1, c) * a.at(1, c) + a.at(2, c) * a.at(2, c));
  }
  if (det3(a) < 0) node.scale[0] = -node.scale[0];
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 3; ++k) r.at(k, c) = node.scale[c] != 0 ? a.at(k, c) / node.scale[c] : (k == c);
  quaternion(r, node.rotation);
  // Scales that are 1 in single precision are written as 1: the routines scale in floats.
  for (double& s : node.scale)
    if (static_cast<float>(s) == 1.0f) s = 1;
}

// One piece as a routine asked for it, with the matrix and colour GL had for it.
struct RecordedShape {
  shapes::ShapeCall call;
  Mat matrix;
  float colour[4];
};

void record(const shapes::ShapeCall& call, void* context) {
  RecordedShape r{call, modelview(), {}};
  glGetFloatv(GL_CURRENT_COLOR, r.colour);
  static_cast<std::vector<RecordedShape>*>(context)->push_back(r);
}

// The routine a node draws with, as it is called: the node's name without "_node" (the root's
// routine is environment).
std::string routine_name(const treenode* node) {
  static const struct {
    const treenode* node;
    const char* name;
  } kNodes[] = {
#define TEAPARTY_NODE_NAME(name) {&name, #name},
      TEAPARTY_SCENE_NODES(TEAPARTY_NODE_NAME)
#undef TEAPARTY_NODE_NAME
  };
  std::string name;
  for (const auto& n : kNodes)
    if (n.node == node) name = n.name;
  const std::string suffix = "_node";
  if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.resize(name.size() - suffix.size());
  return name == "env" ? "environment" : name;
}

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

class Walker {
 public:
  explicit Walker(GltfAsset& asset) : asset_(asset) {}

  // The nodes from first along its siblings, each with its subtree; their indices into out.
  void walk(treenode* first, const Mat& parent, std::vector<int>& out) {
    for (treenode* node = first; node != nullptr; node = node->sibling) {
      glPushMatrix();
      std::vector<RecordedShape> shapes_drawn;
      shapes::set_shape_recorder(record, &shapes_drawn);
      node->draw();
      shapes::set_shape_recorder(nullptr, nullptr);
      const Mat frame = modelview();
      const std::string name = routine_name(node);
      const int index = add_node(name, inverse(parent) * frame);
      add_mesh(node, name, frame, shapes_drawn, index);
      out.push_back(index);
      std::vector<int> children;
      walk(node->child, frame, children);
      asset_.nodes[index].children = children;
      glPopMatrix();
    }
  }

 private:
  int add_node(const std::string& name, const Mat& local) {
    GltfNode n;
    n.name = name;
    decompose(local, n);
    asset_.nodes.push_back(n);
    return static_cast<int>(asset_.nodes.size()) - 1;
  }

  // Every piece the routine drew, into the node's frame, one primitive per colour.
  void add_mesh(const treenode* node, const std::string& name, const Mat& frame,
                const std::vector<RecordedShape>& drawn, int index) {
    const bool glows = node == &sun_node || (node == &light_node && light_on);
    const Mat to_node = inverse(frame);
    GltfMesh mesh;
    mesh.name = name;
    std::vector<const float*> colours;  // of each primitive
    for (const RecordedShape& shape : drawn) {
      const ShapeMesh piece = shape_mesh(shape.call, wireframe != 0);
      const std::vector<uint32_t>& indices = wireframe ? piece.lines : piece.triangles;
      if (indices.empty()) continue;
      size_t p = 0;
      while (p < colours.size() && !std::equal(colours[p], colours[p] + 3, shape.colour)) ++p;
      if (p == colours.size()) {
        colours.push_back(shape.colour);
        GltfMaterial m;
        m.name = p == 0 ? name : name + " " + std::to_string(p + 1);
        for (int c = 0; c < 3; ++c) m.base_color[c] = clamp01(shape.colour[c]);
        if (glows) std::copy(m.base_color, m.base_color + 3, m.emissive);
        asset_.materials.push_back(m);
        GltfPrimitive primitive;
        primitive.mode = wireframe ? GLTF_LINES : GLTF_TRIANGLES;
        primitive.material = static_cast<int>(asset_.materials.size()) - 1;
        mesh.primitives.push_back(primitive);
      }
      GltfPrimitive& primitive = mesh.primitives[p];
      if (piece.open) asset_.materials[primitive.material].double_sided = true;
      append(primitive, piece, indices, to_node * shape.matrix);
    }
    if (mesh.primitives.empty()) return;
    asset_.meshes.push_back(mesh);
    asset_.nodes[index].mesh = static_cast<int>(asset_.meshes.size()) - 1;
  }

  // The piece's vertices through m (normals through its inverse transpose, made unit length
  // again as GL_NORMALIZE does), faces wound the other way where m mirrors.
  static void append(GltfPrimitive& p, const ShapeMesh& piece, const std::vector<uint32_t>& indices, const Mat& m) {
    const uint32_t first = static_cast<uint32_t>(p.positions.size() / 3);
    const Mat n = inverse3(m);
    for (size_t v = 0; v < piece.positions.size(); v += 3) {
      const float* x = &piece.positions[v];
      const float* d = &piece.normals[v];
      double normal[3], length = 0;
      for (int r = 0; r < 3; ++r) {
        p.positions.push_back(static_cast<float>(m.at(r, 0) * x[0] + m.at(r, 1) * x[1] + m.at(r, 2) * x[2] + m.at(r, 3)));
        normal[r] = n.at(0, r) * d[0] + n.at(1, r) * d[1] + n.at(2, r) * d[2];
        length += normal[r] * normal[r];
      }
      length = std::sqrt(length);
      for (int r = 0; r < 3; ++r) p.normals.push_back(static_cast<float>(length > 0 ? normal[r] / length : r == 1));
    }
    const bool mirrored = det3(m) < 0 && p.mode == GLTF_TRIANGLES;
    for (size_t i = 0; i < indices.size(); ++i) {
      size_t k = i;
      if (mirrored && i % 3 == 1) k = i + 1;
      if (mirrored && i % 3 == 2) k = i - 1;
      p.indices.push_back(first + indices[k]);
    }
  }

  GltfAsset& asset_;
};

// The camera of a view: GL's ortho volume for a 400 x 400 window seen through the view's
// camera and zoom. glTF cameras are rigid, look down their -z and see from znear >= 0 on, so
// the zoom's scale goes into the magnification and depth, and the camera steps back to the
// near end of GL's volume (which reaches behind the eye).
void add_camera(GltfAsset& asset, int view) {
  glLoadIdentity();
  apply_camera(view);
  const Mat v = modelview();
  const OrthoBounds b = *ortho_bounds(kViewPixels, kViewPixels);
  // Zoom -5 collapses the scene to a point; a vast view shows it so.
  const double f = std::max(1e-6, static_cast<double>(zoom_factor(view_zoom(view)).value_or(1.0f)));
  Mat eye = v;  // the camera, moved to the near plane of the zoomed volume
  for (int r = 0; r < 3; ++r) eye.at(r, 3) = (v.at(r, 3) + (r == 2 ? b.near_plane : 0)) / f;
  GltfNode node;
  node.name = GLTF_CAMERA_NAMES[view];
  decompose(inverse(eye), node);
  node.scale[0] = node.scale[1] = node.scale[2] = 1;
  node.camera = static_cast<int>(asset.cameras.size());
  GltfCamera camera;
  camera.name = node.name;
  camera.xmag = b.right / f;
  camera.ymag = b.top / f;
  camera.znear = 0;
  camera.zfar = (b.far_plane - b.near_plane) / f;
  asset.cameras.push_back(camera);
  asset.roots.push_back(static_cast<int>(asset.nodes.size()));
  asset.nodes.push_back(node);
}

// A point light at xyz of scene coordinates, in the colour GL gives it: glTF's colours end at
// 1, so the brightest channel becomes the strength (the sun's red reaches 1.2). GL's lights
// fade with no distance; glTF's point lights fall off with its square, which no value here
// can undo, so the scene lights differently in other tools: shapes, places and colours hold.
void add_light(GltfAsset& asset, const char* name, const float xyz[3], const float rgb[3]) {
  GltfLight light;
  light.name = name;
  light.intensity = std::max({rgb[0], rgb[1], rgb[2], 0.0f});
  for (int c = 0; c < 3; ++c) light.color[c] = light.intensity > 0 ? clamp01(rgb[c] / light.intensity) : 1;
  GltfNode node;
  node.name = name;
  std::copy(xyz, xyz + 3, node.translation);
  node.light = static_cast<int>(asset.lights.size());
  asset.lights.push_back(light);
  asset.roots.push_back(static_cast<int>(asset.nodes.size()));
  asset.nodes.push_back(node);
}

}  // namespace

GltfAsset scene_asset(const std::vector<SceneOption>& options, const Scene& scene, const std::string& generator) {
  GltfAsset asset;
  asset.generator = generator;
  asset.extras_key = "teaparty_scene";
  const SceneValues values = scene_values_of(options, scene);
  for (size_t i = 0; i < options.size(); ++i)
    asset.extras.emplace_back(options[i].name, scene_value_text(options[i], values[i]));

  const ScopedScene applied(scene);
  update_day_cycle();
  GLint mode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // The walk sets colours as the routines do; the caller's current colour comes back after it
  // (saved by hand: the web build's OpenGL 1.1 layer keeps no attribute stack).
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  glLoadIdentity();
  Walker(asset).walk(&env_node, Mat(), asset.roots);
  for (int view : {FRONT_WINDOW, SIDE_WINDOW, PERSPECTIVE_WINDOW}) add_camera(asset, view);
  glColor4fv(colour);
  glPopMatrix();
  glMatrixMode(mode);

  add_light(asset, "sun light", sun_position, sun_intensity);
  if (light_on) add_light(asset, "lamp light", light_position, light_color);
  return asset;
}

std::vector<unsigned char> scene_gltf_bytes(const std::vector<SceneOption>& options, const Scene& scene,
                                            const std::string& generator, GltfFormat format) {
  return gltf_bytes(scene_asset(options, scene, generator), format);
}
