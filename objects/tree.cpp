// tree.cpp - the tree: trunk, two branches with sprouts, and the crown.
// trunk draws in the ground frame and leaves the trunk frame; each branch leaves a frame whose
// +y runs along it, for its sprout. Every size follows trunk_height, trunk_width and
// leaves_width. Trunk and branches draw with the quadric t and leave its style to display.
#include "objects/tree.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "objects/shapes.h"
#include "scene/handles.h"
#include "scene/state.h"

namespace {

// Draws one branch cylinder along the frame's z as the caller turned it, then turns the
// frame so that its +y runs along the branch, for the sprout.
void branch_cylinder() {
  shapes::cylinder(t, trunk_width / 5, trunk_width / 15, trunk_height / 2.5, 10, 10);
  glRotatef(90, 1, 0, 0);
}

// The green sphere at the tip of the branch whose frame is current; leaves the tip translation.
void sprout_at_tip() {
  glColor3fv(palette::kLeaf);
  glTranslatef(0, trunk_height / 2.5f, 0);
  shapes::sphere(leaves_width / 8, 10, 10);
}

}  // namespace

// Ground frame in; draws the tapering trunk and leaves the trunk frame at (trunk_x, 0, -trunk_z).
void trunk() {
  glTranslatef(trunk_x, 0, -trunk_z);
  glColor3fv(palette::kWood);
  shapes::upright_cylinder(t, trunk_width / 2, trunk_width / 3, trunk_height, 20, 20);
}

// Trunk frame in; draws the first branch (toward +z) and leaves its frame for sprout.
void branch() {
  glColor3fv(palette::kWood);
  glTranslatef(0, 2 * (trunk_height - leaves_width / 2) / 3, trunk_width / 4);
  glRotatef(-50, 1, 0.6f, 0);
  branch_cylinder();
}

// Frame left by branch in; draws its sprout and leaves the tip translation.
void sprout() { sprout_at_tip(); }

// Trunk frame in; draws the second, higher branch (toward -z) and leaves its frame for sprout_2.
void branch_2() {
  glColor3fv(palette::kWood);
  glTranslatef(0, 2.8f * (trunk_height - leaves_width / 2) / 3, trunk_width / -4);
  glRotatef(130, -3, 0.6f, 0);
  branch_cylinder();
}

// Frame left by branch_2 in; draws its sprout and leaves the tip translation.
void sprout_2() { sprout_at_tip(); }

// Trunk frame in; draws the crown leaves_width / 2.5 above the trunk's top.
void leaves() {
  glColor3fv(palette::kLeaf);
  glTranslatef(0, trunk_height + leaves_width / 2.5f, 0);
  shapes::sphere(leaves_width / 2, 20, 20);
}
