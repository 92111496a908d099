// park.h - the scene's root frame and the park furniture: ground slab, bench, posts, chain.
#pragma once

void environment();
void ground();
void bench();
void posts();
void chains();

// Where link i of an n-link chain hangs, in the ground frame (x and y; z is always 1).
struct ChainLinkPlace {
  float x;
  float y;
};
ChainLinkPlace chain_link_place(int i, int n);
