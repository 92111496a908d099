// axis_angle.cpp - conversions between an axis-and-degrees turn and a rotation matrix, in
// double precision, rounded to float once at the end.
//
// A matrix the view holds is written so that reading it back gives the view that very matrix.
// Float numbers in the text cannot do that (near half a turn a float's degrees step by 2.7e-7
// radians, several float steps of the matrix), so the text is read to a double's precision and
// written with as many digits as the matrix needs. The axis and angle come from the quaternion
// (well conditioned at every angle, where acos of the trace and the antisymmetric part are not
// near no turn and half a turn); then, as m is only the rounding of some rotation, that rotation
// is searched for: small turns that bring the rotation's 3x3 within rounding of m, element by
// element, each weighed by the float spacing at its element.
#include "options/axis_angle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/decimal.h"
#include "base/quoted.h"
#include "base/rotation.h"
#include "options/numbers.h"

namespace {

struct Turn {
  double axis[3];
  double degrees;
};

// glRotate's 3x3 in double, column-major (r[3 * column + row]).
bool turn_matrix(double x, double y, double z, double degrees, double r[9]) {
  const double len = std::sqrt(x * x + y * y + z * z);
  if (!(len > 0) || !std::isfinite(len) || !std::isfinite(degrees)) return false;
  const double ux = x / len, uy = y / len, uz = z / len;
  const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a), k = 1 - c;
  const double m[9] = {ux * ux * k + c,      uy * ux * k + uz * s, ux * uz * k - uy * s,
                       ux * uy * k - uz * s, uy * uy * k + c,      uy * uz * k + ux * s,
                       ux * uz * k + uy * s, uy * uz * k - ux * s, uz * uz * k + c};
  std::copy(m, m + 9, r);
  return true;
}

bool turn_matrix(const Turn& t, double r[9]) { return turn_matrix(t.axis[0], t.axis[1], t.axis[2], t.degrees, r); }

void rounded(const double r[9], float m[16]) {
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row)
      m[4 * col + row] = col < 3 && row < 3 ? static_cast<float>(r[3 * col + row]) : (col == row ? 1.0f : 0.0f);
}

// Whether r rounds to the upper 3x3 of m, bit for bit (the sign of a zero included).
bool rounds_to(const double r[9], const float m[16]) {
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) {
      const float f = static_cast<float>(r[3 * col + row]);
      if (std::memcmp(&f, &m[4 * col + row], sizeof f) != 0) return false;
    }
  return true;
}

Turn turn_of(const double q[4]) {
  const double s = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
  if (!(s > 0)) return {{0, 1, 0}, 0};
  return {{q[0] / s, q[1] / s, q[2] / s}, 2 * std::atan2(s, q[3]) * 180.0 / kPi};
}

// q = (1, w / 2) * q, normalised: q turned further by the small rotation vector w (radians).
void turn_quaternion(double q[4], const double w[3]) {
  const double h[3] = {w[0] / 2, w[1] / 2, w[2] / 2};
  double p[4] = {q[0] + h[1] * q[2] - h[2] * q[1] + h[0] * q[3], q[1] + h[2] * q[0] - h[0] * q[2] + h[1] * q[3],
                 q[2] + h[0] * q[1] - h[1] * q[0] + h[2] * q[3], q[3] - h[0] * q[0] - h[1] * q[1] - h[2] * q[2]};
  const double n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2] + p[3] * p[3]);
  for (int i = 0; i < 4; ++i) q[i] = (p[3] < 0 ? -p[i] : p[i]) / n;
}

// Solves the 4 x 4 system a x = b by elimination with partial pivoting; false when singular.
bool solve4(double a[4][5], double x[4]) {
  for (int k = 0; k < 4; ++k) {
    int pivot = k;
    for (int i = k + 1; i < 4; ++i)
      if (std::fabs(a[i][k]) > std::fabs(a[pivot][k])) pivot = i;
    if (!(std::fabs(a[pivot][k]) > 1e-12)) return false;
    std::swap(a[k], a[pivot]);
    for (int i = k + 1; i < 4; ++i) {
      const double f = a[i][k] / a[k][k];
      for (int j = k; j < 5; ++j) a[i][j] -= f * a[k][j];
    }
  }
  for (int k = 3; k >= 0; --k) {
    double s = a[k][4];
    for (int j = k + 1; j < 4; ++j) s -= a[k][j] * x[j];
    x[k] = s / a[k][k];
  }
  return true;
}

// The w that makes the largest of |off[e] + slope[e] . w| least (a linear minimax in three
// unknowns): its optimum is a vertex where four of the terms are equal, with a sign each, so
// every choice of four terms and signs is tried and the best that holds for all nine is kept.
bool minimax_step(const double off[9], const double slope[9][3], double w[3]) {
  double best = HUGE_VAL;
  for (int e0 = 0; e0 < 9; ++e0)
    for (int e1 = e0 + 1; e1 < 9; ++e1)
      for (int e2 = e1 + 1; e2 < 9; ++e2)
        for (int e3 = e2 + 1; e3 < 9; ++e3)
          for (int signs = 0; signs < 16; ++signs) {
            const int pick[4] = {e0, e1, e2, e3};
            // sign * (off + slope . w) = t, as rows of (w, t).
            double a[4][5];
            for (int i = 0; i < 4; ++i) {
              const double sign = (signs >> i) & 1 ? -1 : 1;
              for (int k = 0; k < 3; ++k) a[i][k] = sign * slope[pick[i]][k];
              a[i][3] = -1;
              a[i][4] = -sign * off[pick[i]];
            }
            double x[4];
            if (!solve4(a, x) || !(x[3] >= 0) || !(x[3] < best)) continue;
            double worst = 0;
            for (int e = 0; e < 9; ++e)
              worst = std::max(worst, std::fabs(off[e] + slope[e][0] * x[0] + slope[e][1] * x[1] + slope[e][2] * x[2]));
            if (worst > x[3] * (1 + 1e-9) + 1e-12) continue;
            best = x[3];
            std::copy(x, x + 3, w);
          }
  return best < HUGE_VAL;
}

// The turn whose matrix rounds to m, searched for from the quaternion of m: the small turn that
// brings every element nearest the middle of its float's rounding interval, in units of that
// interval, worked out again from where it lands.
Turn matching_turn(const float m[16]) {
  double r[9];
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) r[3 * col + row] = m[4 * col + row];
  double q[4];
  rotation_quaternion(r, q);
  // Half the float spacing at each element: how far from it a value may be and still round
  // to it. Below a double's own error in working out the matrix nothing can be steered.
  double half[9];
  for (int e = 0; e < 9; ++e) {
    const double v = std::fabs(r[e]);
    half[e] = std::max((std::nextafter(static_cast<float>(v), 1e30f) - v) / 2.0, 1e-17);
  }
  Turn best = turn_of(q);
  double best_worst = HUGE_VAL;
  for (int step = 0; step < 4; ++step) {
    const Turn t = turn_of(q);
    double d[9];
    if (!turn_matrix(t, d)) break;
    if (rounds_to(d, m)) return t;
    double off[9], slope[9][3], worst = 0;
    for (int col = 0; col < 3; ++col) {
      const double* c = d + 3 * col;
      // Turning by w moves column c by w x c.
      const double moves[3][3] = {{0, c[2], -c[1]}, {-c[2], 0, c[0]}, {c[1], -c[0], 0}};  // [row][w's axis]
      for (int row = 0; row < 3; ++row) {
        const int e = 3 * col + row;
        off[e] = (d[e] - r[e]) / half[e];
        worst = std::max(worst, std::fabs(off[e]));
        for (int k = 0; k < 3; ++k) slope[e][k] = moves[row][k] / half[e];
      }
    }
    if (worst < best_worst) best = t, best_worst = worst;
    double w[3] = {0, 0, 0};
    if (!minimax_step(off, slope, w)) break;
    turn_quaternion(q, w);
  }
  return best;
}

// The turn t written with digits significant digits, as parse_rotation reads it.
std::string turn_text(const Turn& t, int digits) {
  std::string text;
  for (int i = 0; i < 4; ++i) text += (i ? "," : "") + decimal_text(i < 3 ? t.axis[i] : t.degrees, digits);
  return text;
}

bool reads_back(const std::string& text, const float m[16]) {
  float back[16];
  std::string error;
  return parse_rotation(text, back, error) && std::memcmp(back, m, sizeof back) == 0;
}

}  // namespace

bool axis_angle_matrix(double x, double y, double z, double degrees, float m[16]) {
  double r[9];
  if (!turn_matrix(x, y, z, degrees, r)) return false;
  rounded(r, m);
  return true;
}

bool parse_rotation(const std::string& text, float m[16], std::string& error) {
  std::vector<double> v;
  if (!parse_number_list(text, 4, "four numbers AXIS_X,AXIS_Y,AXIS_Z,DEGREES", v, error)) return false;
  if (!axis_angle_matrix(v[0], v[1], v[2], v[3], m)) {
    error = "the axis of " + in_quotes(text) + " has no direction";
    return false;
  }
  return true;
}

std::string rotation_text(const float m[16]) {
  const Turn t = matching_turn(m);
  // The same turn about the reversed axis, and axes with zeros of the other sign, work their
  // zeros out with other signs; one of them may give m's where t does not. Fewest "-0" first.
  Turn base = t;
  for (double& a : base.axis)
    if (a == 0) a = 0.0;
  Turn turns[16];
  int count = 0;
  for (int negative_zeros = 0; negative_zeros <= 3; ++negative_zeros)
    for (int reversed = 0; reversed < 2; ++reversed)
      for (int flips = 0; flips < 8; ++flips) {
        Turn v = base;
        int flipped = 0;
        bool only_zeros = true;
        for (int i = 0; i < 3; ++i) {
          if ((flips >> i) & 1) only_zeros = only_zeros && v.axis[i] == 0, ++flipped, v.axis[i] = -0.0;
          if (reversed && v.axis[i] != 0) v.axis[i] = -v.axis[i];
        }
        if (!only_zeros || flipped != negative_zeros) continue;
        if (reversed) v.degrees = -v.degrees;
        turns[count++] = v;
      }
  // The fewest digits that give m; 17 give the turn's doubles exactly, and fewer may still give
  // the last bits of elements that are only a double's rounding error (the diagonal of a half
  // turn about (1, 1, 0)), which no turn can be steered to.
  for (int digits = 1; digits <= 17; ++digits)
    for (int i = 0; i < count; ++i)
      if (reads_back(turn_text(turns[i], digits), m)) return turn_text(turns[i], digits);
  return turn_text(t, 17);
}
