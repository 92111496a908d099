// arcball.h - the rotation control's geometry: mouse points on a virtual sphere, the rotation
// between two of them, and a 4x4 column-major rotation matrix turned and kept orthonormal.
// View space: x right, y up, z towards the viewer. Pure functions, no GL.
#pragma once

// The point of the unit sphere under a mouse offset (dx, dy) from the ball's centre, in pixels
// with y down; offsets beyond the radius map to the sphere's rim.
void arcball_point(float dx, float dy, float radius, float p[3]);

// The rotation taking unit vector a to unit vector b: unit axis and angle (radians). Returns
// false (and angle 0) when a and b coincide.
bool arcball_rotation(const float a[3], const float b[3], float axis[3], float* angle);

// m = R(axis, angle) * m on the upper 3x3 of a column-major 4x4 matrix, then re-orthonormalised;
// the fourth row and column are left alone.
void rotate_matrix(float m[16], const float axis[3], float angle);

// Makes the upper 3x3 a proper rotation again (Gram-Schmidt on the columns, third = first x
// second, so the determinant is +1). A degenerate matrix becomes the identity.
void orthonormalize_rotation(float m[16]);
