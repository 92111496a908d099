// graph.h - the scene graph: 17 static nodes rooted at env_node, wired once by myinit.
// A node's children draw in the frame its routine leaves; its siblings in the frame it started from.
#pragma once

struct treenode {
  void (*draw)();
  treenode* child;
  treenode* sibling;
};

extern treenode env_node, sun_node, ground_node, trunk_node, branch_node, sprout_node,
    branch_2_node, sprout_2_node, leaves_node, posts_node, chains_node, pole_node, light_node,
    bench_node, teapot_node, teacup_node, teaspoon_node;

// Draws the subtree at node, then its following siblings; restores the matrix it found.
void traverse(treenode* node);

// Creates the quadric t, wires the 17 nodes and fills the tea-set patch arrays. Needs no GL context.
void myinit();
