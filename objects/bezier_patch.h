// bezier_patch.h - a point of a Bezier patch and its surface normal, as the GL's evaluator
// makes them with GL_AUTO_NORMAL: for the benchmark's recorded meshes and the scene export,
// which both stand in for glEvalMesh2 and must give what it gives.
#pragma once

// A point of a Bezier patch and its surface normal (du x dv, unit length; zero where the patch
// collapses to a point). control: order_u x order_v points of 3 floats, the next u point
// u_stride floats on, the next v point v_stride floats on (as glMap2f takes them); u, v in 0..1.
void bezier_patch_point(const float* control, int u_stride, int order_u, int v_stride,
                        int order_v, double u, double v, float point[3], float normal[3]);

// The highest order bezier_patch_point takes in either direction.
constexpr int BEZIER_MAX_ORDER = 8;
