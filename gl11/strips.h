// strips.h - consecutive triangle strips drawn as one: each strip after the first joined on by
// repeating the last vertex before it and its own first vertex, so that the triangles between
// them have no area (GL rasterises none of them) and every strip's triangles keep their
// vertices, their order and their winding (a strip starts again at an even place). A draw
// instead of one per strip: the evaluator's rows, the rings of GLUT's spheres and tori. Pure: no
// GL context needed.
#pragma once

#include <vector>

#include "gl11/mesh.h"

namespace gl11 {

// The joined strip of strips of the given lengths, laid end to end: for each of its vertices,
// the place of the strip vertex it repeats (0 for the first strip's first, lengths[0] for the
// second's, ...). Strips of fewer than 3 vertices draw nothing and are left out.
std::vector<int> joined_strip_order(const std::vector<int>& lengths);

// Parts strips of per_part indices each, laid end to end (as GLUT draws a sphere's stacks, one
// draw a part), as the indices of one joined strip.
template <typename Index>
std::vector<Index> joined_strip_indices(const std::vector<Index>& indices, int parts, int per_part) {
  std::vector<Index> joined;
  for (int place : joined_strip_order(std::vector<int>(parts, per_part))) joined.push_back(indices[place]);
  return joined;
}

// The mesh with each row of consecutive kTriangleStrip runs drawn as one run (its vertices
// repeated where they join); other runs as they were.
Mesh joined_strips(const Mesh& mesh);

}  // namespace gl11
