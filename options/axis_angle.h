// axis_angle.h - a turn written as an axis and degrees, and the 4x4 column-major matrix the
// "Perspective" view's "Rotate" holds (view_rotate), each from the other, as option values and
// scene files write it.
#pragma once

#include <string>

// The matrix glRotatef(degrees, x, y, z) would multiply by, worked out in double precision and
// rounded to float once. False (m untouched) when the axis is zero or not finite.
bool axis_angle_matrix(double x, double y, double z, double degrees, float m[16]);

// Reads "AXIS_X,AXIS_Y,AXIS_Z,DEGREES" (decimal numbers, blanks around each allowed, read to
// a double's precision) into the matrix it turns by; on failure says why in error.
bool parse_rotation(const std::string& text, float m[16], std::string& error);

// The text of the turn of m's upper 3x3 that parse_rotation reads back to m bit for bit: a
// unit axis and degrees from 0 to 180 (or the reversed axis and minus the degrees, and zeros
// written "-0", where only that gives the signs of m's zeros), in the fewest digits that do it.
// A matrix that no axis and degrees round to (one that has drifted from a rotation) is written
// as the rotation nearest it. "0,1,0,0" for no turn.
std::string rotation_text(const float m[16]);
