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

// The mesh with each row of consecutive kTriangleStrip runs drawn as one run (its vertices
// repeated where they join); other runs as they were.
Mesh joined_strips(const Mesh& mesh);

}  // namespace gl11
