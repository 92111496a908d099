// evaluator_capture.h - recording the tea set's evaluator meshes as the triangles they stand for.
// A display list records glMap2f and glEvalMesh2 as commands, and replaying them evaluates every
// patch again (Mesa does so), which is not what a cached scene should cost. While capture is on,
// the program's glMap2f calls (linked through a wrapper, see bench/CMakeLists.txt) only note the
// control points, and glEvalMesh2 emits the mesh's triangle strips (or line strips) with the
// normals GL_AUTO_NORMAL would give, so a list being recorded holds plain geometry.
// With capture off, both calls go straight to GL.
#pragma once

void set_evaluator_capture(bool on);
