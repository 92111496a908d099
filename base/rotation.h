// rotation.h - pi and the quaternion of a rotation matrix, in double precision: the one
// conversion that a saved view's turn (options/axis_angle) and the glTF nodes (export/) share,
// so that a turn reads the same wherever it is written. Depends on nothing.
#pragma once

constexpr double kPi = 3.14159265358979323846;

// The unit quaternion (x, y, z, w), w >= 0, of the rotation whose column-major 3x3 is r
// (r[3 * column + row]), taken from the largest of its trace and diagonal terms so that it
// is as accurate near half a turn as near none. (0, 0, 0, 1) for a matrix with no rotation in
// it (all zeros, or not finite).
void rotation_quaternion(const double r[9], double q[4]);
