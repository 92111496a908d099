// quadric.cpp - gluCylinder's tessellation: the angle of each slice taken in double precision
// and rounded, its sine and cosine in single precision, the normal's slope from the radii and
// height, and the strips in GLU's order.
#include "gl11/quadric.h"

#include <cmath>
#include <vector>

#include "gl11/enums.h"

namespace gl11 {

Mesh cylinder_mesh(const QuadricStyle& style, double base_radius, double top_radius, double height, int slices,
                   int stacks) {
  Mesh mesh;
  constexpr int kCacheSize = 240;  // GLU draws at most this many slices, less one
  if (slices >= kCacheSize) slices = kCacheSize - 1;
  if (slices < 2 || stacks < 1 || base_radius < 0 || top_radius < 0 || height < 0) return mesh;
  const float delta_radius = static_cast<float>(base_radius - top_radius);
  const float length = std::sqrt(static_cast<float>(delta_radius * delta_radius + height * height));
  if (length == 0.0f) return mesh;

  const bool smooth = style.normals == kGluSmooth, flat = style.normals == kGluFlat;
  const bool outside = style.orientation != kGluInside;
  const float z_normal = delta_radius / length;
  const float xy_ratio = static_cast<float>(height / length);
  // sine/cosine of each slice's angle (the vertices), scaled by the normal's slope (the vertex
  // normals), and at the middle of each face (the flat normals); slices + 1 of each, the last
  // repeating the first.
  std::vector<float> sin_v(slices + 1), cos_v(slices + 1), sin_n(slices + 1), cos_n(slices + 1),
      sin_f(slices + 1), cos_f(slices + 1);
  const float sign = outside ? 1.0f : -1.0f;
  for (int i = 0; i < slices; ++i) {
    const float angle = static_cast<float>(2 * M_PI * i / slices);
    sin_v[i] = std::sin(angle);
    cos_v[i] = std::cos(angle);
    sin_n[i] = sign * xy_ratio * std::sin(angle);
    cos_n[i] = sign * xy_ratio * std::cos(angle);
    const float mid = static_cast<float>(2 * M_PI * (i - 0.5) / slices);
    sin_f[i] = sign * xy_ratio * std::sin(mid);
    cos_f[i] = sign * xy_ratio * std::cos(mid);
  }
  sin_v[slices] = sin_v[0];
  cos_v[slices] = cos_v[0];
  sin_n[slices] = sin_n[0];
  cos_n[slices] = cos_n[0];
  sin_f[slices] = sin_f[0];
  cos_f[slices] = cos_f[0];

  const float no_normal[3] = {0, 0, 0};
  auto normal_at = [&](int i, float z) {
    if (smooth) return std::vector<float>{sin_n[i], cos_n[i], z};
    if (flat) return std::vector<float>{sin_f[i], cos_f[i], z};
    return std::vector<float>(no_normal, no_normal + 3);
  };
  auto ring_radius = [&](int j) {
    return static_cast<float>(base_radius - delta_radius * (static_cast<float>(j) / stacks));
  };
  auto ring_z = [&](int j) { return static_cast<float>(j * height / stacks); };
  auto add = [&](float radius, int i, float z, const std::vector<float>& n) {
    const float p[3] = {radius * sin_v[i], radius * cos_v[i], z};
    mesh.add(p, n.data());
  };

  if (style.draw_style == kGluFill) {
    // GLU draws each stack as a GL_QUAD_STRIP; Mesa cuts each quad (a, b, d, c of the strip's
    // a b c d) along a-d, and colours interpolate across that diagonal: the same triangles
    // here, each ending on the quad's last vertex, which flat shading takes its colour from.
    mesh.begin(kTriangles);
    for (int j = 0; j < stacks; ++j) {
      const float z_low = ring_z(j), z_high = ring_z(j + 1);
      const float r_low = ring_radius(j), r_high = ring_radius(j + 1);
      auto strip_vertex = [&](int k) {  // the k-th vertex of GLU's strip
        const int i = k / 2;
        const bool high = (k % 2 == 1) == outside;
        add(high ? r_high : r_low, i, high ? z_high : z_low, normal_at(i, z_normal));
      };
      for (int k = 0; k + 3 < 2 * (slices + 1); k += 2)
        for (int corner : {0, 1, 3, 2, 0, 3}) strip_vertex(k + corner);
    }
    return mesh;
  }
  if (style.draw_style == kGluPoint) {
    mesh.begin(kPoints);
    for (int i = 0; i < slices; ++i)
      for (int j = 0; j <= stacks; ++j) add(ring_radius(j), i, ring_z(j), normal_at(i, z_normal));
    return mesh;
  }
  // Lines: the inner rings (kGluLine only), then both end rings, then each slice from the base
  // to the top through every ring's vertex (one long segment would round its pixels otherwise).
  if (style.draw_style == kGluLine)
    for (int j = 1; j < stacks; ++j) {
      mesh.begin(kLineStrip);
      for (int i = 0; i <= slices; ++i) add(ring_radius(j), i, ring_z(j), normal_at(i, z_normal));
    }
  for (int j = 0; j <= stacks; j += stacks) {
    mesh.begin(kLineStrip);
    for (int i = 0; i <= slices; ++i) add(ring_radius(j), i, ring_z(j), normal_at(i, z_normal));
  }
  for (int i = 0; i < slices; ++i) {
    // The slice lines carry the vertex normal's slope without its z (GLU gives them 0).
    const std::vector<float> n = (smooth || flat) ? std::vector<float>{sin_n[i], cos_n[i], 0.0f}
                                                  : std::vector<float>(no_normal, no_normal + 3);
    mesh.begin(kLineStrip);
    for (int j = 0; j <= stacks; ++j) add(ring_radius(j), i, ring_z(j), n);
  }
  return mesh;
}

}  // namespace gl11
