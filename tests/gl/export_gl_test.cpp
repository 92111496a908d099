// export_gl_test.cpp - the scene's glTF asset against what the views draw: each node's mesh,
// placed by the nodes' transforms, holds the vertices its routine gives GL (the real walk, read
// back through feedback, node by node), in as many distinct places and filling the same box;
// faces turn to their normals; the nesting is the graph's; and a tool looking through each
// camera sees every point where the view's own projection puts it.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "export/scene_export.h"
#include "export/scene_meshes.h"
#include "feedback.h"
#include "gl_context.h"
#include "objects/graph.h"
#include "objects/teaset.h"
#include "render/daycycle.h"
#include "render/render.h"
#include "scene/handles.h"
#include "scene/state.h"
#include "tests/helpers/scene_state.h"

namespace {

constexpr int kNodeCount = 17;
constexpr float kHalf = 40.0f;  // a feedback volume round everything, the largest sun included
constexpr float kNear = 2e-4f;  // two points closer than this are one place

// The graph's nodes in walk order, each with the node it must hang under in the file.
const struct {
  treenode* node;
  const char* name;
  const char* parent;
} kNodes[kNodeCount] = {
    {&env_node, "environment", ""},     {&sun_node, "sun", "environment"},
    {&ground_node, "ground", "environment"}, {&trunk_node, "trunk", "ground"},
    {&branch_node, "branch", "trunk"},  {&sprout_node, "sprout", "branch"},
    {&branch_2_node, "branch_2", "trunk"}, {&sprout_2_node, "sprout_2", "branch_2"},
    {&leaves_node, "leaves", "trunk"},  {&posts_node, "posts", "ground"},
    {&chains_node, "chains", "posts"},  {&pole_node, "pole", "ground"},
    {&light_node, "light", "pole"},     {&bench_node, "bench", "ground"},
    {&teapot_node, "teapot", "ground"}, {&teacup_node, "teacup", "ground"},
    {&teaspoon_node, "teaspoon", "teacup"},
};

// ---- A file's transforms, in double precision.

struct M4 {
  double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

M4 times(const M4& a, const M4& b) {
  M4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[k * 4 + i] * b.m[j * 4 + k];
      r.m[j * 4 + i] = s;
    }
  return r;
}

// translation x rotation x scale, as glTF composes a node's matrix.
M4 node_matrix(const GltfNode& n) {
  const double x = n.rotation[0], y = n.rotation[1], z = n.rotation[2], w = n.rotation[3];
  const double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
                       2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                       2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
  M4 m;
  for (int c = 0; c < 3; ++c) {
    for (int k = 0; k < 3; ++k) m.m[c * 4 + k] = r[c * 3 + k] * n.scale[c];
    m.m[12 + c] = n.translation[c];
  }
  return m;
}

Vec3 apply(const M4& m, const float* p) {
  double out[3];
  for (int r = 0; r < 3; ++r) out[r] = m.m[r] * p[0] + m.m[4 + r] * p[1] + m.m[8 + r] * p[2] + m.m[12 + r];
  return {float(out[0]), float(out[1]), float(out[2])};
}

// Each node's world matrix (scene coordinates), from the roots down.
std::vector<M4> world_matrices(const GltfAsset& a) {
  std::vector<M4> world(a.nodes.size());
  std::function<void(int, const M4&)> down = [&](int i, const M4& parent) {
    world[i] = times(parent, node_matrix(a.nodes[i]));
    for (int c : a.nodes[i].children) down(c, world[i]);
  };
  for (int r : a.roots) down(r, M4());
  return world;
}

// ---- Places: distinct points, a point within kNear of an earlier one being the same place.

float distance(const Vec3& a, const Vec3& b) {
  return std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z)});
}

bool near_any(const Vec3& p, const std::vector<Vec3>& among) {
  for (const Vec3& q : among)
    if (distance(p, q) < kNear) return true;
  return false;
}

std::vector<Vec3> places(const std::vector<Vec3>& points) {
  std::vector<Vec3> distinct;
  for (const Vec3& p : points)
    if (!near_any(p, distinct)) distinct.push_back(p);
  return distinct;
}

// How many of the points lie further than kNear from every one of the places.
int strays(const std::vector<Vec3>& points, const std::vector<Vec3>& among) {
  int n = 0;
  for (const Vec3& p : points) n += !near_any(p, among);
  return n;
}

bool same(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// GL's polygons and segments that have area or length: GL reports the strips' degenerate ones too.
size_t faces_with_area(const Section& s) {
  size_t n = 0;
  for (const Primitive& p : s)
    if (p.kind == Primitive::POLYGON && p.vertices.size() == 3)
      n += !same(p.vertices[0], p.vertices[1]) && !same(p.vertices[1], p.vertices[2]) && !same(p.vertices[0], p.vertices[2]);
  return n;
}
size_t segments_with_length(const Section& s) {
  size_t n = 0;
  for (const Primitive& p : s) n += p.kind == Primitive::LINE && !same(p.vertices[0], p.vertices[1]);
  return n;
}

// ---- The real walk, with a feedback marker before each node's routine.

std::array<void (*)(), kNodeCount> saved_draws;

template <int Node>
void marked_draw() {
  glPassThrough(static_cast<GLfloat>(Node));
  saved_draws[Node]();
}

template <std::size_t... Node>
std::array<void (*)(), kNodeCount> marked_draws(std::index_sequence<Node...>) {
  return {{&marked_draw<Node>...}};
}

// Every node's routine behind its marker while in scope; the routines back afterwards.
struct MarkedWalk {
  MarkedWalk() {
    const auto marked = marked_draws(std::make_index_sequence<kNodeCount>{});
    for (int i = 0; i < kNodeCount; ++i) {
      saved_draws[i] = kNodes[i].node->draw;
      kNodes[i].node->draw = marked[i];
    }
  }
  ~MarkedWalk() {
    for (int i = 0; i < kNodeCount; ++i) kNodes[i].node->draw = saved_draws[i];
  }
};

// What traverse(&env_node) hands GL, one section per node in walk order (section 0 is empty),
// with the day cycle derived first as a frame derives it.
Feedback drawn_by_the_walk() {
  update_day_cycle();
  const MarkedWalk marked;
  glLoadIdentity();
  gluQuadricDrawStyle(t, shapes::quadric_style());
  return capture([] { traverse(&env_node); });
}

class Export : public testing::Test {
 protected:
  void SetUp() override {
    ensure_gl_context();
    if (quadric == nullptr) quadric = gluNewQuadric();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    view_gl_state();
    glDisable(GL_LIGHTING);
    load_feedback_view(400, kHalf);
  }
  void TearDown() override {
    glPopAttrib();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
};

// Scenes that move every kind of piece: the defaults by night (lamp lit), in wireframe, and
// with sizes and places changed by day.
const struct {
  const char* name;
  std::function<void()> set;
} kScenes[] = {
    {"defaults at 6", [] {}},
    {"wireframe", [] { wireframe = 1; }},
    {"changed at noon",
     [] {
       sun_time = 14, trunk_height = 5, trunk_width = 2, leaves_width = 3, teapot_size = 4.5f, teacup_size = 0.5f,
       teaspoon_size = 2, teacup_x = 1, teaspoon_x = 1.5f, light_position[0] = -3, lamp_pos_z = 2,
       ground_height = 1.5f, num_chain_links = 7, sun_width = 15;
     }},
};

TEST_F(Export, EveryNodeHoldsWhatItsRoutineDrawsWhereItDrawsIt) {
  const SceneState start = SceneState::capture();
  for (const auto& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    start.restore();
    scene.set();
    const GltfAsset asset = scene_asset({}, Scene::capture(), "test");
    ASSERT_GE(asset.nodes.size(), size_t(kNodeCount));
    const std::vector<M4> world = world_matrices(asset);
    const Feedback drawn = drawn_by_the_walk();
    ASSERT_EQ(drawn.sections.size(), size_t(kNodeCount + 1));
    for (int k = 0; k < kNodeCount; ++k) {
      const GltfNode& node = asset.nodes[k];
      SCOPED_TRACE(node.name);
      EXPECT_EQ(node.name, kNodes[k].name);
      const Section& gl = drawn.sections[k + 1];
      std::vector<Vec3> mesh_points;
      size_t faces = 0, segments = 0;
      if (node.mesh >= 0)
        for (const GltfPrimitive& p : asset.meshes[node.mesh].primitives) {
          for (size_t v = 0; v < p.positions.size(); v += 3) mesh_points.push_back(apply(world[k], &p.positions[v]));
          (p.mode == GLTF_TRIANGLES ? faces : segments) += p.indices.size() / (p.mode == GLTF_TRIANGLES ? 3 : 2);
        }
      const std::vector<Vec3> gl_points = vertices_of(gl);
      EXPECT_EQ(mesh_points.empty(), gl_points.empty());
      if (gl_points.empty()) continue;
      const std::vector<Vec3> mesh_places = places(mesh_points), gl_places = places(gl_points);
      EXPECT_NEAR(double(mesh_places.size()), double(gl_places.size()), 1e-3 * mesh_places.size())
          << "distinct vertices: the file's, then GL's";
      EXPECT_EQ(strays(gl_points, mesh_places), 0) << "vertices GL drew that the file lacks";
      EXPECT_EQ(strays(mesh_points, gl_places), 0) << "vertices in the file GL never drew";
      Box file_box, gl_box;
      for (const Vec3& p : mesh_points) file_box.add(p);
      for (const Vec3& p : gl_points) gl_box.add(p);
      EXPECT_LT(distance(file_box.lo, gl_box.lo), kNear);
      EXPECT_LT(distance(file_box.hi, gl_box.hi), kNear);
      // The faces (segments in wireframe) GL draws with area (length), one for one; GL also
      // reports the strips' degenerate ones. The evaluator rounds a few nearly coinciding
      // corners of the spoon's patches together, where the file, evaluated in double
      // precision, keeps them a hair apart: at most one in a thousand.
      EXPECT_EQ(faces == 0, wireframe != 0);
      EXPECT_NEAR(double(faces), double(faces_with_area(gl)), 1e-3 * faces);
      EXPECT_NEAR(double(segments), double(segments_with_length(gl)), 1e-3 * segments);
    }
  }
}

TEST_F(Export, NodesNestAsTheWalkNestsThemWithTheCamerasAndLightsBeside) {
  const SceneState start = SceneState::capture();
  for (float hour : {2.0f, 14.0f}) {  // the lamp lit, then not
    SCOPED_TRACE(hour);
    start.restore();
    sun_time = hour;
    const SceneState before = SceneState::capture();
    const GltfAsset a = scene_asset({}, Scene::capture(), "test");
    // The day cycle was derived for the export alone: no global, derived or not, has moved.
    EXPECT_EQ(changed_globals(before, SceneState::capture()), "") << "the export left these changed";
    update_day_cycle();
    std::vector<std::string> parent(a.nodes.size());
    for (const GltfNode& n : a.nodes)
      for (int c : n.children) parent[c] = n.name;
    for (int k = 0; k < kNodeCount; ++k) EXPECT_EQ(parent[k], kNodes[k].parent) << kNodes[k].name;
    std::vector<std::string> roots;
    for (int r : a.roots) roots.push_back(a.nodes[r].name);
    std::vector<std::string> expected = {"environment", "Front", "Side", "Perspective", "sun light"};
    if (lamp_lit(hour, light_on_time, light_off_time)) expected.push_back("lamp light");
    EXPECT_EQ(roots, expected);
    EXPECT_EQ(a.cameras.size(), 3u);
    ASSERT_EQ(a.lights.size(), expected.size() - 4);
    // The sun light where the day cycle puts light 0, in the colour it gives it.
    const GltfNode& sun_light = a.nodes[a.roots[4]];
    for (int c = 0; c < 3; ++c) {
      EXPECT_FLOAT_EQ(float(sun_light.translation[c]), sun_position[c]);
      EXPECT_NEAR(a.lights[0].color[c] * a.lights[0].intensity, sun_intensity[c], 1e-6);
    }
  }
}

TEST_F(Export, FacesTurnToTheirNormalsWhichHaveUnitLength) {
  const GltfAsset a = scene_asset({}, Scene::capture(), "test");
  for (const GltfMesh& mesh : a.meshes)
    for (const GltfPrimitive& p : mesh.primitives) {
      SCOPED_TRACE(mesh.name);
      ASSERT_EQ(p.mode, GLTF_TRIANGLES);
      int away = 0;
      for (size_t v = 0; v < p.normals.size(); v += 3)
        EXPECT_NEAR(std::hypot(p.normals[v], p.normals[v + 1], p.normals[v + 2]), 1.0, 1e-5);
      for (size_t i = 0; i < p.indices.size(); i += 3) {
        const float* c[3];
        for (int k = 0; k < 3; ++k) c[k] = &p.positions[p.indices[i + k] * 3];
        double e1[3], e2[3], shade[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
          e1[k] = c[1][k] - c[0][k];
          e2[k] = c[2][k] - c[0][k];
          for (int corner = 0; corner < 3; ++corner) shade[k] += p.normals[p.indices[i + corner] * 3 + k];
        }
        const double face[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                e1[0] * e2[1] - e1[1] * e2[0]};
        // Slivers of under a millionth of a square unit, where a patch edge nearly collapses
        // (the spoon's), have no direction of their own.
        if (std::hypot(face[0], face[1], face[2]) < 2e-6) continue;
        away += face[0] * shade[0] + face[1] * shade[1] + face[2] * shade[2] < 0;
      }
      EXPECT_EQ(away, 0) << "faces wound against their normals";
    }
}

// Where a point lands in the picture: x and y across it, z in depth, each -1 to 1 inside.
struct Landing {
  double x, y, z;
};

TEST_F(Export, EachCameraSeesEveryPointWhereItsViewPutsIt) {
  const SceneState start = SceneState::capture();
  const struct {
    const char* name;
    std::function<void()> set;
  } kViews[] = {
      {"as they start", [] {}},
      {"zoomed and panned",
       [] {
         front_zoom = 2, side_zoom = -2.5f, perspective_zoom = 1.5f, front_view[0] = 1.5f, front_view[1] = -1;
         side_view[0] = -2, side_view[1] = 1, perspective_view[0] = 1, perspective_view[1] = 2;
       }},
      {"turned",
       [] {
         glPushMatrix();
         glLoadIdentity();
         glRotatef(40, 1, 1, 0);
         glGetFloatv(GL_MODELVIEW_MATRIX, view_rotate);
         glPopMatrix();
         perspective_zoom = -1;
       }},
      {"collapsed and magnified", [] { front_zoom = 5, side_zoom = -5, perspective_zoom = -4.99f; }},
  };
  // Points through the whole depth the views keep, and beyond it.
  const float points[][3] = {{0, 0, 0}, {4, -3, 2}, {-6.5f, -3, 6.5f}, {3, 7, -8}, {-20, 5, 20}, {1, -2, 24}};
  for (const auto& v : kViews) {
    SCOPED_TRACE(v.name);
    start.restore();
    v.set();
    const GltfAsset a = scene_asset({}, Scene::capture(), "test");
    const std::vector<M4> world = world_matrices(a);
    for (int view : {FRONT_WINDOW, SIDE_WINDOW, PERSPECTIVE_WINDOW}) {
      SCOPED_TRACE(GLTF_CAMERA_NAMES[view]);
      const int node = a.roots[1 + view];
      ASSERT_EQ(a.nodes[node].name, GLTF_CAMERA_NAMES[view]);
      const GltfCamera& camera = a.cameras[a.nodes[node].camera];
      // The view's own projection for a 400 x 400 window, and its camera and zoom.
      GLdouble projection[16], modelview[16];
      GLint viewport[4];
      glMatrixMode(GL_PROJECTION);
      glPushMatrix();
      myReshape(400, 400);
      apply_view(view);
      glGetDoublev(GL_PROJECTION_MATRIX, projection);
      glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
      glGetIntegerv(GL_VIEWPORT, viewport);
      glMatrixMode(GL_PROJECTION);
      glPopMatrix();
      glMatrixMode(GL_MODELVIEW);
      load_feedback_view(400, kHalf);
      // The camera's: the inverse of its node's rigid placement, then glTF's orthographic
      // projection.
      const M4& place = world[node];
      for (const auto& p : points) {
        SCOPED_TRACE(std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]));
        GLdouble wx, wy, wz;
        ASSERT_TRUE(gluProject(p[0], p[1], p[2], modelview, projection, viewport, &wx, &wy, &wz));
        const Landing gl{wx / 200 - 1, wy / 200 - 1, wz * 2 - 1};
        double d[3], c[3];
        for (int k = 0; k < 3; ++k) d[k] = p[k] - place.m[12 + k];
        for (int k = 0; k < 3; ++k) c[k] = place.m[k * 4] * d[0] + place.m[k * 4 + 1] * d[1] + place.m[k * 4 + 2] * d[2];
        const double n = camera.znear, f = camera.zfar;
        const Landing file{c[0] / camera.xmag, c[1] / camera.ymag, (2 * c[2] + f + n) / (n - f)};
        EXPECT_NEAR(file.x, gl.x, 1e-5);
        EXPECT_NEAR(file.y, gl.y, 1e-5);
        EXPECT_NEAR(file.z, gl.z, 1e-5);
      }
    }
  }
}

// The eye-space normal GL lights each vertex of the walk with, in walk order, one section per
// node: lit by three coloured directional lights along +x, +y and +z (red, green, blue), then
// along -x, -y and -z, each vertex's colour is max(0, n . light) per channel, so the two
// passes' difference is the normal.
struct LitVertex {
  Vec3 at, normal;
};

std::vector<std::vector<LitVertex>> normals_lit_by_the_walk() {
  update_day_cycle();  // as a frame derives it before the walk
  std::vector<std::vector<LitVertex>> passes[2];
  for (int pass = 0; pass < 2; ++pass) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_NORMALIZE);
    const GLfloat none[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glLoadIdentity();
    for (int axis = 0; axis < 3; ++axis) {
      const GLenum light = GL_LIGHT0 + axis;
      GLfloat direction[4] = {0, 0, 0, 0}, colour[4] = {0, 0, 0, 1};
      direction[axis] = pass == 0 ? 1.0f : -1.0f;
      colour[axis] = 1;
      glEnable(light);
      glLightfv(light, GL_POSITION, direction);
      glLightfv(light, GL_AMBIENT, none);
      glLightfv(light, GL_SPECULAR, none);
      glLightfv(light, GL_DIFFUSE, colour);
    }
    for (int other = 3; other < 8; ++other) glDisable(GL_LIGHT0 + other);
    const Unprojection unproject;
    std::vector<GLfloat> buffer;
    {
      const MarkedWalk marked;
      buffer = raw_feedback(GL_3D_COLOR, [] { traverse(&env_node); });
    }
    glPopAttrib();
    std::vector<std::vector<LitVertex>>& sections = passes[pass];
    sections.emplace_back();
    for (size_t i = 0; i < buffer.size();) {
      const GLint token = GLint(buffer[i++]);
      int count = 1;
      if (token == GL_PASS_THROUGH_TOKEN) {
        ++i;
        sections.emplace_back();
        continue;
      }
      if (token == GL_POLYGON_TOKEN) count = int(buffer[i++]);
      if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) count = 2;
      for (int k = 0; k < count; ++k, i += 7)
        sections.back().push_back({unproject(&buffer[i]), {buffer[i + 3], buffer[i + 4], buffer[i + 5]}});
    }
  }
  for (size_t s = 0; s < passes[0].size() && s < passes[1].size(); ++s)
    for (size_t v = 0; v < passes[0][s].size() && v < passes[1][s].size(); ++v) {
      Vec3& n = passes[0][s][v].normal;
      const Vec3& back = passes[1][s][v].normal;
      n = {n.x - back.x, n.y - back.y, n.z - back.z};
    }
  return passes[0];
}

TEST_F(Export, NormalsAreTheOnesTheViewsLightWith) {
  const GltfAsset asset = scene_asset({}, Scene::capture(), "test");
  const std::vector<M4> world = world_matrices(asset);
  const std::vector<std::vector<LitVertex>> lit = normals_lit_by_the_walk();
  ASSERT_EQ(lit.size(), size_t(kNodeCount + 1));
  for (int k = 0; k < kNodeCount; ++k) {
    const GltfNode& node = asset.nodes[k];
    SCOPED_TRACE(node.name);
    // The file's vertices and normals in scene coordinates: normals through the inverse
    // transpose of the world matrix, made unit length.
    std::vector<LitVertex> file;
    const M4& w = world[k];
    if (node.mesh >= 0)
      for (const GltfPrimitive& p : asset.meshes[node.mesh].primitives)
        for (size_t v = 0; v < p.positions.size(); v += 3) {
          const float* n = &p.normals[v];
          double d[3];
          for (int r = 0; r < 3; ++r) {  // (A^-1)^T n = cofactors of A times n, up to scale
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3;
            d[r] = 0;
            for (int c = 0; c < 3; ++c) {
              const int c1 = (c + 1) % 3, c2 = (c + 2) % 3;
              d[r] += (w.m[c1 * 4 + r1] * w.m[c2 * 4 + r2] - w.m[c2 * 4 + r1] * w.m[c1 * 4 + r2]) * n[c];
            }
          }
          const double len = std::hypot(d[0], d[1], d[2]);
          file.push_back({apply(w, &p.positions[v]), {float(d[0] / len), float(d[1] / len), float(d[2] / len)}});
        }
    int unlike = 0, lit_vertices = 0;
    for (const LitVertex& g : lit[k + 1]) {
      // GL lights a patch's collapsed edge with a zero normal: there the file has its own.
      if (std::hypot(g.normal.x, g.normal.y, g.normal.z) < 0.5) continue;
      ++lit_vertices;
      float best = 1e30f;
      for (const LitVertex& f : file)
        if (distance(f.at, g.at) < kNear) best = std::min(best, distance(f.normal, g.normal));
      unlike += best > 2e-3f;
    }
    EXPECT_EQ(lit_vertices == 0, node.mesh < 0);
    EXPECT_EQ(unlike, 0) << "of " << lit_vertices << " vertices GL lit";
  }
}

}  // namespace
