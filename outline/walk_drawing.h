// walk_drawing.h - the scene graph's walk with the learner's view of it: the walk drawn up to a
// step, a node's drawing lit up over the finished picture, and the frame and state each routine
// hands on. All three walk as traverse does (objects/graph.h), push for push and routine for
// routine, so that what they show is what a frame draws.
//
// Needs: a current GL context and the graph wired. Draws through GL and the shapes recorder
// (objects/shapes.h); leaves the matrix, the matrix mode and every switch as it found them.
#pragma once

#include <vector>

#include "outline/walk_steps.h"

// What the walk calls round each node's routine: before(i) and after(i), i the node's index in
// the walk's order (walk_steps).
struct WalkVisitor {
  virtual ~WalkVisitor() = default;
  virtual void before(int /*index*/) {}
  virtual void after(int /*index*/) {}
};

// traverse from root, with visitor told of each routine as it runs.
void walk_graph(treenode* root, WalkVisitor& visitor);

// The walk from root with only the first steps routines drawing: the later ones still run, so
// matrices and colours go on exactly as in the whole walk, but every piece they would draw is
// dropped. steps >= the node count draws the whole scene; 0 draws nothing.
void draw_walk_up_to(treenode* root, int steps);

// Lights up, over the picture already drawn, the pieces of step `selected` of the walk from
// root (strongly) and of its subtree (faintly): the same pieces through the same matrices in
// an unlit, half-transparent colour where the depth buffer holds exactly their surface, so
// only what shows of them is lit and nothing else changes. selected < 0 lights nothing.
void draw_highlight(treenode* root, int selected);

// What the outline asks the views to draw in place of the plain walk: the walk from env_node
// up to `drawn` of its nodes (all of them when negative), then its step `lit` lit up (none when
// negative). The viewer's "Scene Graph" window and teaparty-snapshot's --walk and --highlight
// set it and put draw_walk_view where display walks the scene (render/render.h's
// display_scene); at its defaults draw_walk_view draws what traverse draws.
struct WalkView {
  int drawn = -1;
  int lit = -1;
};
extern WalkView walk_view;
void draw_walk_view();

// What a routine leaves for its children and for the routines after it.
struct HandedOn {
  float world[16];   // the model-view it leaves, in the frame the walk started in (column-major)
  float local[16];   // the same relative to its parent's (the root's: relative to the start)
  float colour[4];   // GL's current colour as it leaves it
};

// Runs the walk from root from an identity model-view with every piece dropped, and reads what
// each routine hands on, in the walk's order.
std::vector<HandedOn> handed_on(treenode* root);
