// axis_angle.h - a turn written as an axis and degrees, and the 4x4 column-major matrix the
// "Perspective" view's "Rotate" holds (view_rotate), each from the other.
#pragma once

// The matrix glRotatef(degrees, x, y, z) would multiply by. False (m untouched) when the axis
// is zero or not finite.
bool axis_angle_matrix(float x, float y, float z, float degrees, float m[16]);

// An axis (unit length) and degrees in 0..180 that turn as the rotation part of m does; the
// axis is (0, 1, 0) for no turn.
void matrix_axis_angle(const float m[16], float axis[3], float& degrees);
