// park.cpp - the scene's root frame and the park furniture: ground slab, bench, two posts and
// the chain between them. environment lowers the whole scene; ground leaves the ground frame
// (y = 0 on the slab's top) for everything that stands on it. Reads the ground, bench, post and
// chain globals, wireframe, and the quadric handle for the bench legs.
#include "objects/park.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "base/rotation.h"
#include "objects/shapes.h"
#include "scene/handles.h"
#include "scene/state.h"

namespace {

// One bench leg standing at (x, z) of the bench frame, from y = -0.5 up 0.8; matrix unchanged.
void bench_leg(float x, float z) {
  glPushMatrix();
  glTranslatef(x, -0.5f, z);
  glRotatef(-90, 1, 0, 0);
  glScalef(1.8f, 1.8f, 1);
  gluQuadricDrawStyle(quadric, shapes::quadric_style());
  shapes::cylinder(quadric, 0.1, 0.1, 0.8, 10, 10);
  glPopMatrix();
}

// One post with its cap, base at (x, post_y, post_z) of the current frame; matrix unchanged.
void post(GLUquadricObj* q, float x) {
  glPushMatrix();
  glTranslatef(x, post_y, post_z);
  glRotatef(-90, 1, 0, 0);
  gluQuadricDrawStyle(q, shapes::quadric_style());
  shapes::cylinder(q, post_radius, post_radius, post_height, 10, 10);
  glPushMatrix();
  glTranslatef(0, 0, post_height);
  shapes::sphere(post_radius, 10, 10);
  glPopMatrix();
  glPopMatrix();
}

}  // namespace

// Root of the scene: lowers everything by 3 and leaves that in force; draws nothing.
void environment() { glTranslatef(0, -3, 0); }

// Draws the 13 x 1 x 13 slab under y = 0 and leaves the ground frame (raised by ground_height).
void ground() {
  glColor3fv(palette::kDarkEarth);
  glTranslatef(0, ground_height, 0);
  glPushMatrix();
  glTranslatef(0, -0.5f, 0);
  glScalef(13, 1, 13);
  shapes::cube(1);
  glPopMatrix();
}

// Draws seat, backrest and four legs at (bench_x, bench_y, bench_z); leaves the matrix as found.
void bench() {
  glColor3fv(palette::kWood);
  glPushMatrix();
  glTranslatef(bench_x, bench_y, bench_z);

  glPushMatrix();
  glTranslatef(0, seat_height, 0);
  glScalef(3.5f, 0.3f, 1.5f);
  shapes::cube(1);
  glPopMatrix();

  glPushMatrix();
  glTranslatef(0, seat_height + 0.6f, -0.6f);
  glScalef(3.5f, 1.2f, 0.3f);
  shapes::cube(1);
  glPopMatrix();

  glColor3fv(palette::kDarkEarth);
  bench_leg(-0.8f, 0.5f);
  bench_leg(0.8f, 0.5f);
  bench_leg(-0.8f, -0.5f);
  bench_leg(0.8f, -0.5f);
  glPopMatrix();
}

// Draws the two capped posts with a quadric of its own; leaves the matrix as found, so the
// chain hangs in the ground frame. The second post's divisor of 1.7 places the pair off-centre.
void posts() {
  GLUquadricObj* q = gluNewQuadric();
  glColor3f(0.3f, 0.3f, 0.3f);
  post(q, post_distance / -2 + post_x);
  post(q, post_distance / 1.7f + post_x);
  gluDeleteQuadric(q);
}

// Link i of an n-link chain: spread evenly over post_distance, sagging on half a sine.
// A single link has no spacing to share and hangs at the chain's start.
ChainLinkPlace chain_link_place(int i, int n) {
  const float f = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
  const float x = post_distance / -2 + f * post_distance + post_offset;
  const float y =
      post_height - chain_sag * static_cast<float>(std::sin(kPi * f)) + chain_offset;
  return {x, y};
}

// Draws num_chain_links tori at z = 1, even links tilted, odd links nearly flat; none for
// a count of 0 or less. Leaves the matrix as found.
void chains() {
  glColor3fv(palette::kMetal);
  for (int i = 0; i < num_chain_links; ++i) {
    const ChainLinkPlace place = chain_link_place(i, num_chain_links);
    glPushMatrix();
    glTranslatef(place.x, place.y, 1);
    if (i % 2 == 0) {
      glRotatef(-90, 1, 0, 0);
      glRotatef(5, 0, 1, 0);
      glRotatef(45, 45, 0, 1);
    } else {
      glRotatef(90, 0, 1, 0);
      glRotatef(85, 1, 0, 0);
      glRotatef(-45, 0, 0, 1);
    }
    shapes::torus(chain_link_radius, chain_link_size, 10, 10);
    glPopMatrix();
  }
}
