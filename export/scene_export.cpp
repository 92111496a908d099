// scene_export.cpp - reading the scene into a glTF asset (how: see scene_export.h).
#include "export/scene_export.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/matrix4.h"
#include "base/rotation.h"
#include "export/lighting.h"
#include "export/scene_meshes.h"
#include "objects/graph.h"
#include "objects/node_names.h"
#include "render/projection.h"
#include "render/render.h"
#include "scene/handles.h"
#include "scene/scene.h"
#include "scene/state.h"

const char* const GLTF_CAMERA_NAMES[3] = {"Front", "Side", "Perspective"};
const char* const GLTF_SUN_LIGHT = "sun_light";
const char* const GLTF_LAMP_LIGHT = "lamp_light";

namespace {

// The views' windows are 400 x 400 pixels; the cameras show what such a window shows.
constexpr int kViewPixels = 400;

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

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// A sphere a light shines from, as the views draw it: its centre and radius in scene units.
struct Emitter {
  double centre[3] = {0, 0, 0};
  double radius = 0;
  bool drawn = false;
};

// Grows a box round every point, then gives the sphere round its middle that holds them.
struct EmitterBounds {
  double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  std::vector<double> points;

  void add(const double p[3]) {
    for (int c = 0; c < 3; ++c) lo[c] = std::min(lo[c], p[c]), hi[c] = std::max(hi[c], p[c]);
    points.insert(points.end(), p, p + 3);
  }
  Emitter sphere() const {
    Emitter e;
    if (points.empty()) return e;
    e.drawn = true;
    for (int c = 0; c < 3; ++c) e.centre[c] = (lo[c] + hi[c]) / 2;
    for (size_t i = 0; i < points.size(); i += 3) {
      double d = 0;
      for (int c = 0; c < 3; ++c) d += (points[i + c] - e.centre[c]) * (points[i + c] - e.centre[c]);
      e.radius = std::max(e.radius, std::sqrt(d));
    }
    return e;
  }
};

class Walker {
 public:
  // ambient: GL's ambient light on every surface, which each material carries as its emissive
  // colour (export/lighting.h).
  Walker(GltfAsset& asset, const float ambient[3]) : asset_(asset) { std::copy(ambient, ambient + 3, ambient_); }

  // The sun's sphere and the lamp's globe as the walk drew them.
  Emitter sun() const { return sun_.sphere(); }
  Emitter lamp() const { return lamp_.sphere(); }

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
    EmitterBounds* emitter = node == &sun_node ? &sun_ : node == &light_node ? &lamp_ : nullptr;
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
        for (int c = 0; c < 3; ++c) {
          m.base_color[c] = linear_from_srgb(clamp01(shape.colour[c]));
          m.emissive[c] = linear_from_srgb(clamp01(shape.colour[c] * ambient_[c]));
        }
        asset_.materials.push_back(m);
        GltfPrimitive primitive;
        primitive.mode = wireframe ? GLTF_LINES : GLTF_TRIANGLES;
        primitive.material = static_cast<int>(asset_.materials.size()) - 1;
        mesh.primitives.push_back(primitive);
      }
      GltfPrimitive& primitive = mesh.primitives[p];
      if (piece.open) asset_.materials[primitive.material].double_sided = true;
      append(primitive, piece, indices, to_node * shape.matrix);
      if (emitter)
        for (size_t v = 0; v < piece.positions.size(); v += 3) {
          double p[3];
          for (int r = 0; r < 3; ++r)
            p[r] = shape.matrix.at(r, 0) * piece.positions[v] + shape.matrix.at(r, 1) * piece.positions[v + 1] +
                   shape.matrix.at(r, 2) * piece.positions[v + 2] + shape.matrix.at(r, 3);
          emitter->add(p);
        }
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
  float ambient_[3];
  EmitterBounds sun_, lamp_;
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

// The views' light rgb (GL's diffuse colour, with no fall-off), shining from the emitter
// (where the view puts the light when the walk drew no emitter: xyz), as a point light just
// outside it on the side of the park's centre (the scene's origin) whose strength gives the
// park's centre the views' light (export/lighting.h). glTF's colours end at 1, so the brightest
// channel goes into the strength. At night the sun's light is there with no strength.
void add_light(GltfAsset& asset, const char* name, const Emitter& emitter, const float xyz[3], const float rgb[3]) {
  const double park[3] = {0, 0, 0};
  double centre[3] = {xyz[0], xyz[1], xyz[2]}, place[3];
  if (emitter.drawn) std::copy(emitter.centre, emitter.centre + 3, centre);
  light_outside(centre, emitter.drawn ? emitter.radius : 0, park, place);
  float linear[3], strongest = 0;
  for (int c = 0; c < 3; ++c) strongest = std::max(strongest, linear[c] = linear_from_srgb(rgb[c]));
  GltfLight light;
  light.name = name;
  light.intensity = park_candela(std::sqrt(place[0] * place[0] + place[1] * place[1] + place[2] * place[2]), strongest);
  for (int c = 0; c < 3; ++c) light.color[c] = strongest > 0 ? clamp01(linear[c] / strongest) : 1;
  GltfNode node;
  node.name = name;
  std::copy(place, place + 3, node.translation);
  node.light = static_cast<int>(asset.lights.size());
  asset.lights.push_back(light);
  asset.roots.push_back(static_cast<int>(asset.nodes.size()));
  asset.nodes.push_back(node);
}

// A scene value as extras hold it: a checkbox as a flag, a spinner or a one-number pad as a
// number, a pad's X and Y and a turn's axis and degrees as lists of numbers (the turn's as its
// saved text has them).
GltfExtra scene_extra(const SceneOption& option, const std::vector<float>& value) {
  GltfExtra e;
  switch (option.kind) {
    case SceneOptionKind::CHECKBOX:
      e.kind = GltfExtra::FLAG;
      e.flag = !value.empty() && value[0] != 0;
      break;
    case SceneOptionKind::SPINNER:
      e.numbers.assign(value.begin(), value.end());
      break;
    case SceneOptionKind::PAD:  // a pad of one number (an X alone) is that number
      e.kind = value.size() == 1 ? GltfExtra::NUMBER : GltfExtra::NUMBERS;
      e.numbers.assign(value.begin(), value.end());
      break;
    case SceneOptionKind::ROTATION: {
      e.kind = GltfExtra::NUMBERS;
      e.doubles = true;
      const std::string text = scene_value_text(option, value);
      for (size_t start = 0; start <= text.size();) {
        const size_t comma = std::min(text.find(',', start), text.size());
        e.numbers.push_back(std::strtod(text.substr(start, comma - start).c_str(), nullptr));
        start = comma + 1;
      }
      break;
    }
  }
  return e;
}

}  // namespace

GltfAsset scene_asset(const std::vector<SceneOption>& options, const Scene& scene, const std::string& generator) {
  GltfAsset asset;
  asset.generator = generator;
  asset.extras_key = "teaparty_scene";
  const SceneValues values = scene_values_of(options, scene);
  for (size_t i = 0; i < options.size(); ++i)
    asset.extras.emplace_back(options[i].name, scene_extra(options[i], values[i]));

  const ScopedScene applied(scene);
  update_day_cycle();
  float ambient[3];
  ambient_light(sun_intensity, light_on != 0, light_color, ambient);
  GLint mode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // The walk sets colours as the routines do; the caller's current colour comes back after it
  // (saved by hand: the web build's OpenGL 1.1 layer keeps no attribute stack).
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  glLoadIdentity();
  Walker walker(asset, ambient);
  walker.walk(&env_node, Mat(), asset.roots);
  for (int view : {FRONT_WINDOW, SIDE_WINDOW, PERSPECTIVE_WINDOW}) add_camera(asset, view);
  glColor4fv(colour);
  glPopMatrix();
  glMatrixMode(mode);

  add_light(asset, GLTF_SUN_LIGHT, walker.sun(), sun_position, sun_intensity);
  if (light_on) add_light(asset, GLTF_LAMP_LIGHT, walker.lamp(), light_position, light_color);
  return asset;
}

bool scene_gltf_bytes(const std::vector<SceneOption>& options, const Scene& scene, const std::string& generator,
                      GltfFormat format, std::vector<unsigned char>& bytes, std::string& error) {
  const GltfAsset asset = scene_asset(options, scene, generator);
  const std::string why = gltf_unwritable(asset);
  if (!why.empty()) {
    error = "the scene cannot be written as glTF: " + why;
    return false;
  }
  bytes = gltf_bytes(asset, format);
  return true;
}
