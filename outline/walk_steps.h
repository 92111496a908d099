// walk_steps.h - the scene graph's walk as a list: the nodes in the order traverse visits them,
// each with its depth and parent, read from the nodes' own child and sibling links; what each
// node's routine draws; and the line that says where a step-by-step walk stands.
// Needs the graph wired (myinit) and nothing else: no GL, no window.
#pragma once

#include <string>
#include <vector>

#include "objects/graph.h"

// One visit of the walk.
struct WalkStep {
  treenode* node;
  int depth;   // 0 for the root
  int parent;  // the parent's index in the walk; -1 for the root and its siblings
};

// The nodes from root on in the order traverse draws them: a node, then its child's subtree,
// then its sibling's. Empty for a null root.
std::vector<WalkStep> walk_steps(treenode* root);

// Whether step i of the walk lies in the subtree of step top (a step is in its own).
bool in_subtree(const std::vector<WalkStep>& steps, int i, int top);

// The routine a node draws with, as it is called ("trunk", "environment" for env_node); the
// node's address in hex for a node that is not one of the scene's 17.
std::string routine_name(const treenode* node);

// What a routine draws, in a few words ("the trunk, a tapered cylinder"); "" for a routine that
// is not one of the scene's.
const char* routine_drawing(void (*draw)());

// The routines of the scene's 17 nodes, in the order the graph's node list names them (the
// walk's order as myinit wires it); known before the graph is wired, for reading an option.
const std::vector<std::string>& scene_routine_names();

// The routine a user's word names: a routine's name as routine_name gives it ("teapot"), or a
// node's own name as graph.h declares it ("teapot_node", "env_node"); "" for any other word.
// Known before the graph is wired, for reading an option.
std::string routine_named(const std::string& word);

// The step of the walk whose node draws with the routine a word names (as routine_named reads
// it); -1 for none.
int walk_step_named(const std::vector<WalkStep>& steps, const std::string& name);

// A node's row in the outline: "trunk: the trunk, a tapered cylinder".
std::string outline_row(const treenode* node);

// Where a walk drawn up to step k stands (0 <= k <= steps.size()): k = 0 is the sky alone; k
// says which node just drew, whose child it is, what the walk did round it and where it goes
// next ("6 of 17: sprout, child of branch; push, draw, pop; back to trunk's frame for branch_2").
std::string walk_step_line(const std::vector<WalkStep>& steps, int k);
