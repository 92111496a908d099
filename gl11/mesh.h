// mesh.h - geometry the layer builds on the CPU (evaluator meshes, GLU's cylinder) before it
// draws: points and normals, and the runs of primitives drawn from them in order.
#pragma once

#include <vector>

namespace gl11 {

struct Mesh {
  struct Run {
    unsigned mode;  // kTriangleStrip, kLineStrip, ... (values shared by GL and GLES)
    int first;      // first vertex of the run
    int count;      // vertices in the run
  };
  std::vector<float> points;   // x, y, z per vertex
  std::vector<float> normals;  // x, y, z per vertex
  std::vector<Run> runs;

  int vertices() const { return static_cast<int>(points.size() / 3); }
  // Opens a run of mode at the next vertex; add() then extends the last run.
  void begin(unsigned mode) { runs.push_back({mode, vertices(), 0}); }
  void add(const float point[3], const float normal[3]) {
    points.insert(points.end(), point, point + 3);
    normals.insert(normals.end(), normal, normal + 3);
    ++runs.back().count;
  }
};

}  // namespace gl11
