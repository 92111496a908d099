// strips.cpp - joining triangle strips with repeated vertices.
#include "gl11/strips.h"

#include <cstddef>

#include "gl11/enums.h"

namespace gl11 {

std::vector<int> joined_strip_order(const std::vector<int>& lengths) {
  std::vector<int> order;
  int start = 0;
  for (int length : lengths) {
    if (length >= 3) {
      if (!order.empty()) {
        order.push_back(order.back());
        // At least one repeat of the first vertex, and the strip's own start at an even place.
        order.push_back(start);
        if (order.size() % 2 != 0) order.push_back(start);
      }
      for (int k = 0; k < length; ++k) order.push_back(start + k);
    }
    start += length;
  }
  return order;
}

Mesh joined_strips(const Mesh& mesh) {
  Mesh out;
  std::size_t r = 0;
  while (r < mesh.runs.size()) {
    const Mesh::Run& run = mesh.runs[r];
    if (run.mode != kTriangleStrip) {
      out.begin(run.mode);
      for (int k = 0; k < run.count; ++k) {
        const std::size_t v = static_cast<std::size_t>(run.first + k) * 3;
        out.add(&mesh.points[v], &mesh.normals[v]);
      }
      ++r;
      continue;
    }
    // A row of strips; their vertices are consecutive in the mesh as eval_mesh2 makes them, but
    // each is read from its own first vertex all the same.
    std::vector<int> lengths, firsts;
    for (; r < mesh.runs.size() && mesh.runs[r].mode == kTriangleStrip; ++r) {
      lengths.push_back(mesh.runs[r].count);
      firsts.push_back(mesh.runs[r].first);
    }
    std::vector<int> strip_of;  // the strip each place of the row falls in
    for (std::size_t s = 0; s < lengths.size(); ++s) strip_of.insert(strip_of.end(), lengths[s], static_cast<int>(s));
    std::vector<int> row_start(lengths.size(), 0);
    for (std::size_t s = 1; s < lengths.size(); ++s) row_start[s] = row_start[s - 1] + lengths[s - 1];
    out.begin(kTriangleStrip);
    for (int place : joined_strip_order(lengths)) {
      const int s = strip_of[place];
      const std::size_t v = static_cast<std::size_t>(firsts[s] + place - row_start[s]) * 3;
      out.add(&mesh.points[v], &mesh.normals[v]);
    }
  }
  return out;
}

}  // namespace gl11
