// graph.h - the scene graph: 17 static nodes rooted at env_node, wired once by myinit.
// A node's children draw in the frame its routine leaves; its siblings in the frame it started from.
#pragma once

struct treenode {
  void (*draw)();
  treenode* child;
  treenode* sibling;
};

// The nodes, one list: graph.cpp defines them from it and the tests save and put them back from it.
#define TEAPARTY_SCENE_NODES(X)                                                      \
  X(env_node) X(sun_node) X(ground_node) X(trunk_node) X(branch_node) X(sprout_node) \
  X(branch_2_node) X(sprout_2_node) X(leaves_node) X(posts_node) X(chains_node)      \
  X(pole_node) X(light_node) X(bench_node) X(teapot_node) X(teacup_node) X(teaspoon_node)

#define TEAPARTY_DECLARE_NODE(name) extern treenode name;
TEAPARTY_SCENE_NODES(TEAPARTY_DECLARE_NODE)
#undef TEAPARTY_DECLARE_NODE

// Draws the subtree at node, then its following siblings; restores the matrix it found.
void traverse(treenode* node);

// Creates the quadric t, wires the 17 nodes and fills the tea-set patch arrays. Needs no GL context.
void myinit();
