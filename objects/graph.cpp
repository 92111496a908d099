// graph.cpp - the scene graph: the 17 static nodes, their wiring and the walk that draws them.
// A node's children inherit the matrix its routine leaves; its siblings start from the matrix
// the node started from. Only the model-view matrix is scoped: colours and quadric styles carry on.
#include "objects/graph.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "objects/lamp.h"
#include "objects/park.h"
#include "objects/teaset.h"
#include "objects/tree.h"
#include "scene/handles.h"

// All fields stay null until myinit wires them.
#define TEAPARTY_DEFINE_NODE(name) treenode name;
TEAPARTY_SCENE_NODES(TEAPARTY_DEFINE_NODE)
#undef TEAPARTY_DEFINE_NODE

// Draws node's subtree inside one push, then walks its siblings from the restored matrix.
void traverse(treenode* node) {
  if (node == nullptr) return;
  glPushMatrix();
  node->draw();
  if (node->child != nullptr) traverse(node->child);
  glPopMatrix();
  if (node->sibling != nullptr) traverse(node->sibling);
}

// Sets a node's three fields at once, in the order the record holds them.
static void wire(treenode& node, void (*draw)(), treenode* child, treenode* sibling) {
  node.draw = draw;
  node.child = child;
  node.sibling = sibling;
}

// Creates t (GLU_FILL), wires the park, tree, lamp, sun and tea set, then expands the tea set.
// Only GLU quadric calls and memory writes: safe before any window exists.
void myinit() {
  t = gluNewQuadric();
  gluQuadricDrawStyle(t, GLU_FILL);

  wire(env_node, environment, &sun_node, nullptr);
  wire(sun_node, sun, nullptr, &ground_node);
  wire(ground_node, ground, &trunk_node, nullptr);
  wire(trunk_node, trunk, &branch_node, &posts_node);
  wire(branch_node, branch, &sprout_node, &branch_2_node);
  wire(sprout_node, sprout, nullptr, nullptr);
  wire(branch_2_node, branch_2, &sprout_2_node, &leaves_node);
  wire(sprout_2_node, sprout_2, nullptr, nullptr);
  wire(leaves_node, leaves, nullptr, nullptr);
  wire(posts_node, posts, &chains_node, &pole_node);
  wire(chains_node, chains, nullptr, nullptr);
  wire(pole_node, pole, &light_node, &bench_node);
  wire(light_node, light, nullptr, nullptr);
  wire(bench_node, bench, nullptr, &teapot_node);
  wire(teapot_node, teapot, nullptr, &teacup_node);
  wire(teacup_node, teacup, &teaspoon_node, nullptr);
  wire(teaspoon_node, teaspoon, nullptr, nullptr);

  loadTeapotData(teapot_data);
  loadTeacupData(teacup_data);
  loadTeaspoonData(teaspoon_data);
}
