// evaluator_capture.h - recording the tea set's evaluator meshes as the triangles they stand for.
// A display list records glMap2f and glEvalMesh2 as commands, and replaying them evaluates every
// patch again (Mesa does so), which is not what a cached scene should cost. While capture is on,
// the program's glMap2f calls (linked through a wrapper, see bench/CMakeLists.txt) only note the
// control points, and glEvalMesh2 emits the mesh's triangle strips (or line strips) with the
// normals GL_AUTO_NORMAL would give, so a list being recorded holds plain geometry.
// With capture off, both calls go straight to GL.
#pragma once

void set_evaluator_capture(bool on);

// A point of a Bezier patch and its surface normal (du x dv, unit length; zero where the patch
// collapses to a point). control: order_u x order_v points of 3 floats, the next u point
// u_stride floats on, the next v point v_stride floats on (as glMap2f takes them); u, v in 0..1.
void bezier_patch_point(const float* control, int u_stride, int order_u, int v_stride,
                        int order_v, double u, double v, float point[3], float normal[3]);
