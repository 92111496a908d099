// graph_gl_test.cpp - the scene graph in a real GL context: the wiring myinit makes, the order
// and nesting in which a walk visits the nodes, and that a walk gives back the matrix stack.
#include "objects/graph.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "gl_context.h"
#include "objects/lamp.h"
#include "objects/park.h"
#include "objects/teaset.h"
#include "objects/tree.h"
#include "scene/handles.h"

namespace {

struct NodeCase {
  const char* name;
  treenode* node;
  void (*draw)();
  treenode* child;
  treenode* sibling;
  int level;  // how many ancestors the node has in the walk
};

// Every node, listed in the order a walk must visit them.
const NodeCase kNodes[] = {
    {"env_node", &env_node, environment, &sun_node, nullptr, 0},
    {"sun_node", &sun_node, sun, nullptr, &ground_node, 1},
    {"ground_node", &ground_node, ground, &trunk_node, nullptr, 1},
    {"trunk_node", &trunk_node, trunk, &branch_node, &posts_node, 2},
    {"branch_node", &branch_node, branch, &sprout_node, &branch_2_node, 3},
    {"sprout_node", &sprout_node, sprout, nullptr, nullptr, 4},
    {"branch_2_node", &branch_2_node, branch_2, &sprout_2_node, &leaves_node, 3},
    {"sprout_2_node", &sprout_2_node, sprout_2, nullptr, nullptr, 4},
    {"leaves_node", &leaves_node, leaves, nullptr, nullptr, 3},
    {"posts_node", &posts_node, posts, &chains_node, &pole_node, 2},
    {"chains_node", &chains_node, chains, nullptr, nullptr, 3},
    {"pole_node", &pole_node, pole, &light_node, &bench_node, 2},
    {"light_node", &light_node, light, nullptr, nullptr, 3},
    {"bench_node", &bench_node, bench, nullptr, &teapot_node, 2},
    {"teapot_node", &teapot_node, teapot, nullptr, &teacup_node, 2},
    {"teacup_node", &teacup_node, teacup, &teaspoon_node, nullptr, 2},
    {"teaspoon_node", &teaspoon_node, teaspoon, nullptr, nullptr, 3},
};
constexpr int kNodeCount = sizeof(kNodes) / sizeof(kNodes[0]);

// What a recorder saw when the walk called it.
struct Visit {
  int row;          // index into kNodes
  GLint depth;      // model-view stack depth on entry
  float entry_x;    // x translation of the matrix on entry
};
std::vector<Visit> visits;

// Stands in for the draw of kNodes[Row]: notes the visit, then moves the frame by one along x,
// so that a child starts one further along than its parent and a sibling where its parent's
// child did.
template <int Row>
void record() {
  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  visits.push_back({Row, depth, current_modelview().m[12]});
  glTranslatef(1, 0, 0);
}

template <std::size_t... Row>
std::array<void (*)(), sizeof...(Row)> make_recorders(std::index_sequence<Row...>) {
  return {{&record<Row>...}};
}

// Swaps every node's draw for its recorder while in scope; puts the routines back after.
struct RecordersInstalled {
  std::array<void (*)(), kNodeCount> saved{};
  RecordersInstalled() {
    const auto recorders = make_recorders(std::make_index_sequence<kNodeCount>{});
    for (int i = 0; i < kNodeCount; ++i) {
      saved[i] = kNodes[i].node->draw;
      kNodes[i].node->draw = recorders[i];
    }
    visits.clear();
  }
  ~RecordersInstalled() {
    for (int i = 0; i < kNodeCount; ++i) kNodes[i].node->draw = saved[i];
  }
};

GLint stack_depth() {
  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  return depth;
}

class SceneGraph : public testing::Test {
 protected:
  void SetUp() override {
    ensure_gl_context();
    // myinit has wired the graph before every test (tests/gl/isolation_gl.cpp).
    if (quadric == nullptr) quadric = gluNewQuadric();  // main's job; the bench needs it
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
};

TEST_F(SceneGraph, MyinitWiresEveryNode) {
  for (const NodeCase& c : kNodes) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.node->draw, c.draw);
    EXPECT_EQ(c.node->child, c.child);
    EXPECT_EQ(c.node->sibling, c.sibling);
  }
  EXPECT_NE(t, nullptr);
}

TEST_F(SceneGraph, MyinitExpandsAllThreeTeaSetTables) {
  // First point of the teapot and teacup, last point of the teaspoon.
  const float teapot_first[3] = {1.4f, 0, 2.4f};
  const float teacup_first[3] = {0.409091f, 0.772727f, 0};
  const float teaspoon_last[3] = {-0.000357143f, -1, 0.0178571f};
  for (int c = 0; c < 3; ++c) {
    EXPECT_FLOAT_EQ(teapot_data[0][0][0][c], teapot_first[c]) << c;
    EXPECT_FLOAT_EQ(teacup_data[0][0][0][c], teacup_first[c]) << c;
    EXPECT_FLOAT_EQ(teaspoon_data[TEASPOON_PATCHES - 1][3][3][c], teaspoon_last[c]) << c;
  }
}

TEST_F(SceneGraph, WalkVisitsInOrderEachNodeInItsParentsFrame) {
  const GLint base = stack_depth();
  {
    RecordersInstalled recorders;
    traverse(&env_node);
  }
  ASSERT_EQ(visits.size(), static_cast<size_t>(kNodeCount));
  for (int i = 0; i < kNodeCount; ++i) {
    const NodeCase& expected = kNodes[i];
    SCOPED_TRACE(expected.name);
    EXPECT_STREQ(kNodes[visits[i].row].name, expected.name) << "visit " << i;
    // The walk pushes once per ancestor and once for the node itself.
    EXPECT_EQ(visits[i].depth, base + expected.level + 1);
    // Each ancestor moved the frame by one; earlier siblings' moves were popped.
    EXPECT_FLOAT_EQ(visits[i].entry_x, static_cast<float>(expected.level));
  }
  EXPECT_EQ(stack_depth(), base);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneGraph, WalkOfTheRealSceneGivesBackMatrixAndStackDepth) {
  glTranslatef(0.5f, -1.25f, 2);
  glRotatef(30, 0.2f, 1, 0.1f);
  glPushMatrix();
  glScalef(0.7f, 0.7f, 0.7f);
  const GlMatrix before = current_modelview();
  const GLint depth = stack_depth();

  traverse(&env_node);

  const GlMatrix after = current_modelview();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after.m[i], before.m[i]) << "element " << i;
  EXPECT_EQ(stack_depth(), depth);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glPopMatrix();
}

TEST_F(SceneGraph, WalkOfNoNodeDoesNothing) {
  glTranslatef(1, 2, 3);
  const GlMatrix before = current_modelview();
  const GLint depth = stack_depth();
  {
    RecordersInstalled recorders;
    traverse(nullptr);
  }
  EXPECT_TRUE(visits.empty());
  EXPECT_EQ(stack_depth(), depth);
  const GlMatrix after = current_modelview();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after.m[i], before.m[i]) << "element " << i;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
