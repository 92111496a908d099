// walk_steps_test.cpp - the outline's tree and words come from the graph's own links: a graph
// of our own wired differently gives another tree; the scene's graph gives the walk's order and
// the step lines a learner reads.
#include "outline/walk_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/graph.h"

namespace {

void nothing() {}

struct Shape {
  std::vector<int> depths, parents;
};

Shape shape_of(const std::vector<WalkStep>& steps, const std::vector<treenode*>& nodes) {
  Shape s;
  for (const WalkStep& step : steps) {
    s.depths.push_back(step.depth);
    s.parents.push_back(step.parent);
  }
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].node, nodes[i]) << "step " << i;
  return s;
}

TEST(OutlineTree, FollowsWhateverTheNodesLinks) {
  treenode a{nothing, nullptr, nullptr}, b{nothing, nullptr, nullptr}, c{nothing, nullptr, nullptr},
      d{nothing, nullptr, nullptr}, e{nothing, nullptr, nullptr};
  // a { b, c { d } }, e: the root's sibling is walked after the root's subtree.
  a.child = &b;
  b.sibling = &c;
  c.child = &d;
  a.sibling = &e;
  Shape s = shape_of(walk_steps(&a), {&a, &b, &c, &d, &e});
  EXPECT_EQ(s.depths, (std::vector<int>{0, 1, 1, 2, 0}));
  EXPECT_EQ(s.parents, (std::vector<int>{-1, 0, 0, 2, -1}));

  // Rewired: d becomes b's child instead of c's, and the tree follows.
  c.child = nullptr;
  b.child = &d;
  s = shape_of(walk_steps(&a), {&a, &b, &d, &c, &e});
  EXPECT_EQ(s.depths, (std::vector<int>{0, 1, 2, 1, 0}));
  EXPECT_EQ(s.parents, (std::vector<int>{-1, 0, 1, 0, -1}));

  EXPECT_TRUE(walk_steps(nullptr).empty());
}

TEST(OutlineTree, SubtreesHoldTheirNodeAndItsDescendantsOnly) {
  treenode a{nothing, nullptr, nullptr}, b{nothing, nullptr, nullptr}, c{nothing, nullptr, nullptr},
      d{nothing, nullptr, nullptr};
  a.child = &b;
  b.sibling = &c;
  c.child = &d;
  const std::vector<WalkStep> steps = walk_steps(&a);  // a b c d
  const bool expected[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}, {1, 0, 1, 1}};  // [i][top]
  for (int i = 0; i < 4; ++i)
    for (int top = 0; top < 4; ++top) EXPECT_EQ(in_subtree(steps, i, top), expected[i][top]) << i << " in " << top;
}

class SceneWalk : public ::testing::Test {
 protected:
  void SetUp() override { myinit(); }
};

TEST_F(SceneWalk, VisitsTheSeventeenNodesDepthFirstWithTheirRoutinesWords) {
  const std::vector<WalkStep> steps = walk_steps(&env_node);
  ASSERT_EQ(steps.size(), 17u);
  const char* const order[] = {"environment", "sun", "ground", "trunk", "branch", "sprout", "branch_2", "sprout_2",
                               "leaves", "posts", "chains", "pole", "light", "bench", "teapot", "teacup", "teaspoon"};
  const int depth[] = {0, 1, 1, 2, 3, 4, 3, 4, 3, 2, 3, 2, 3, 2, 2, 2, 3};
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(routine_name(steps[i].node), order[i]);
    EXPECT_EQ(steps[i].depth, depth[i]) << order[i];
    EXPECT_STRNE(routine_drawing(steps[i].node->draw), "") << order[i];
  }
  EXPECT_EQ(outline_row(&trunk_node), "trunk: the trunk, a tapered cylinder");
  // Names as a learner reads them, known before the graph is wired.
  ASSERT_EQ(scene_routine_names().size(), 17u);
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(scene_routine_names()[i], order[i]);
    EXPECT_EQ(walk_step_named(steps, order[i]), i);
    EXPECT_EQ(walk_step_named(steps, std::string(order[i] == std::string("environment") ? "env" : order[i]) + "_node"), i);
  }
  for (const char* stranger : {"teapt", "", "environment_node", "env", "teacup_", "Teacup"})
    EXPECT_EQ(walk_step_named(steps, stranger), -1) << stranger;
  treenode stranger{nothing, nullptr, nullptr};
  EXPECT_STREQ(routine_drawing(stranger.draw), "");
  EXPECT_EQ(outline_row(&stranger).rfind("node 0x", 0), 0u);
}

TEST_F(SceneWalk, StepLinesSayWhatTheWalkDidAndWhereItGoesNext) {
  const std::vector<WalkStep> steps = walk_steps(&env_node);
  const struct {
    int k;
    const char* line;
  } kCases[] = {
      {0, "0 of 17: nothing drawn yet, only the sky"},
      {-3, "0 of 17: nothing drawn yet, only the sky"},
      {1, "1 of 17: environment, the root; push, draw; its children start from the frame it leaves"},
      {2, "2 of 17: sun, child of environment; push, draw, pop; back to environment's frame for ground"},
      {4, "4 of 17: trunk, child of ground; push, draw; its children start from the frame it leaves"},
      {6, "6 of 17: sprout, child of branch; push, draw, pop; back to trunk's frame for branch_2"},
      {9, "9 of 17: leaves, child of trunk; push, draw, pop; back to ground's frame for posts"},
      {16, "16 of 17: teacup, child of ground; push, draw; its children start from the frame it leaves"},
      {17, "17 of 17: teaspoon, child of teacup; push, draw, pop; back to the camera's frame: the walk is done"},
      {40, "17 of 17: teaspoon, child of teacup; push, draw, pop; back to the camera's frame: the walk is done"},
  };
  for (const auto& c : kCases) EXPECT_EQ(walk_step_line(steps, c.k), c.line) << "k = " << c.k;
}

}  // namespace
