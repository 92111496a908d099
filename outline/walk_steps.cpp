// walk_steps.cpp - the walk's order and the outline's words, from the graph's own links.
#include "outline/walk_steps.h"

#include <cstdio>

#include "objects/lamp.h"
#include "objects/park.h"
#include "objects/teaset.h"
#include "objects/tree.h"

namespace {

// The same order as traverse: the node, its subtree, then its siblings with theirs.
void visit(treenode* node, int depth, int parent, std::vector<WalkStep>& out) {
  for (; node != nullptr; node = node->sibling) {
    const int index = static_cast<int>(out.size());
    out.push_back({node, depth, parent});
    visit(node->child, depth + 1, index, out);
  }
}

struct Drawing {
  void (*draw)();
  const char* words;
};
// What each routine draws, as a learner would name it.
const Drawing kDrawings[] = {
    {environment, "draws nothing; lowers the whole scene"},
    {sun, "the sun, a sphere placed by the day cycle"},
    {ground, "the ground slab, a flattened cube"},
    {trunk, "the trunk, a tapered cylinder"},
    {branch, "the first branch, a cylinder"},
    {sprout, "the first branch's sprout, a sphere"},
    {branch_2, "the second branch, a cylinder"},
    {sprout_2, "the second branch's sprout, a sphere"},
    {leaves, "the crown of leaves, a sphere"},
    {posts, "the two posts, cylinders capped with spheres"},
    {chains, "the chain, a row of tori"},
    {pole, "the lamp's pole, a cylinder"},
    {light, "the lamp's globe, a sphere"},
    {bench, "the bench: seat and backrest (cubes), four legs (cylinders)"},
    {teapot, "the teapot, 32 Bezier patches"},
    {teacup, "the teacup, 26 Bezier patches"},
    {teaspoon, "the teaspoon, 16 Bezier patches"},
};

std::string frame_of(const std::vector<WalkStep>& steps, int parent) {
  return parent < 0 ? "the camera's frame" : routine_name(steps[parent].node) + "'s frame";
}

}  // namespace

std::vector<WalkStep> walk_steps(treenode* root) {
  std::vector<WalkStep> steps;
  visit(root, 0, -1, steps);
  return steps;
}

bool in_subtree(const std::vector<WalkStep>& steps, int i, int top) {
  for (; i >= 0; i = steps[i].parent)
    if (i == top) return true;
  return false;
}

std::string routine_name(const treenode* node) {
  static const struct {
    const treenode* node;
    const char* name;
  } kNodes[] = {
#define TEAPARTY_NODE_NAME(name) {&name, #name},
      TEAPARTY_SCENE_NODES(TEAPARTY_NODE_NAME)
#undef TEAPARTY_NODE_NAME
  };
  for (const auto& n : kNodes) {
    if (n.node != node) continue;
    std::string name = n.name;
    name.resize(name.size() - 5);  // "_node"
    return name == "env" ? "environment" : name;
  }
  char text[32];
  std::snprintf(text, sizeof text, "node %p", static_cast<const void*>(node));
  return text;
}

const std::vector<std::string>& scene_routine_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
#define TEAPARTY_ROUTINE_NAME(name) out.push_back(routine_name(&name));
    TEAPARTY_SCENE_NODES(TEAPARTY_ROUTINE_NAME)
#undef TEAPARTY_ROUTINE_NAME
    return out;
  }();
  return names;
}

std::string routine_named(const std::string& word) {
#define TEAPARTY_NAMED(node) \
  if (word == #node || word == routine_name(&node)) return routine_name(&node);
  TEAPARTY_SCENE_NODES(TEAPARTY_NAMED)
#undef TEAPARTY_NAMED
  return "";
}

int walk_step_named(const std::vector<WalkStep>& steps, const std::string& name) {
  const std::string routine = routine_named(name);
  if (routine.empty()) return -1;
  for (size_t i = 0; i < steps.size(); ++i)
    if (routine_name(steps[i].node) == routine) return static_cast<int>(i);
  return -1;
}

const char* routine_drawing(void (*draw)()) {
  for (const Drawing& d : kDrawings)
    if (d.draw == draw) return d.words;
  return "";
}

std::string outline_row(const treenode* node) {
  const char* words = routine_drawing(node->draw);
  return *words ? routine_name(node) + ": " + words : routine_name(node);
}

std::string walk_step_line(const std::vector<WalkStep>& steps, int k) {
  const int n = static_cast<int>(steps.size());
  const std::string of = " of " + std::to_string(n) + ": ";
  if (k <= 0) return "0" + of + "nothing drawn yet, only the sky";
  if (k > n) k = n;
  const int i = k - 1;
  const WalkStep& step = steps[i];
  std::string line = std::to_string(k) + of + routine_name(step.node);
  line += step.parent < 0 ? ", the root" : ", child of " + routine_name(steps[step.parent].node);
  if (step.node->child != nullptr) return line + "; push, draw; its children start from the frame it leaves";
  line += "; push, draw, pop";
  if (k == n) return line + "; back to the camera's frame: the walk is done";
  return line + "; back to " + frame_of(steps, steps[k].parent) + " for " + routine_name(steps[k].node);
}
