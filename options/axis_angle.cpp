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
// element, each weighed by the float spacing at its element. An exact zero of m can only come
// from an exact zero of the turn (an axis part, or the cosine at a quarter turn), so the search
// keeps those and steers the rest.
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

// The cosine and sine of degrees, exact at every multiple of 90: the turn is taken back to
// within 45 degrees of a quarter (fmod and the subtraction are exact), and only the rest goes
// through radians. So a half turn has a sine of 0, not the 1.2e-16 of sin(pi), and the zeros
// of a half or quarter turn's matrix are zeros that a written turn can give back.
void degree_cos_sin(double degrees, double& c, double& s) {
  const double turn = std::fmod(degrees, 360.0);
  const double quarters = std::nearbyint(turn / 90.0);
  const double a = (turn - quarters * 90.0) * kPi / 180.0, ca = std::cos(a), sa = std::sin(a);
  switch ((static_cast<int>(quarters) % 4 + 4) % 4) {
    case 0: c = ca, s = sa; break;
    case 1: c = -sa, s = ca; break;
    case 2: c = -ca, s = -sa; break;
    default: c = sa, s = -ca; break;
  }
}

// glRotate's 3x3 in double, column-major (r[3 * column + row]).
bool turn_matrix(double x, double y, double z, double degrees, double r[9]) {
  const double len = std::sqrt(x * x + y * y + z * z);
  if (!(len > 0) || !std::isfinite(len) || !std::isfinite(degrees)) return false;
  const double ux = x / len, uy = y / len, uz = z / len;
  double c, s;
  degree_cos_sin(degrees, c, s);
  const double k = 1 - c;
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

// Solves the n x n system a x = b (b in column n), n up to 4, by elimination with partial
// pivoting; false when singular.
bool solve(int n, double a[4][5], double x[4]) {
  for (int k = 0; k < n; ++k) {
    int pivot = k;
    for (int i = k + 1; i < n; ++i)
      if (std::fabs(a[i][k]) > std::fabs(a[pivot][k])) pivot = i;
    if (!(std::fabs(a[pivot][k]) > 1e-12)) return false;
    std::swap(a[k], a[pivot]);
    for (int i = k + 1; i < n; ++i) {
      const double f = a[i][k] / a[k][k];
      for (int j = k; j <= n; ++j) a[i][j] -= f * a[k][j];
    }
  }
  for (int k = n - 1; k >= 0; --k) {
    double s = a[k][n];
    for (int j = k + 1; j < n; ++j) s -= a[k][j] * x[j];
    x[k] = s / a[k][k];
  }
  return true;
}

// The v of dims unknowns (1 to 3) that makes the largest of |off[e] + slope[e] . v| least (a
// linear minimax): its optimum is a vertex where dims + 1 of the terms are equal, with a sign
// each, so every choice of terms and signs is tried and the best that holds for all nine is kept.
bool minimax_step(const double off[9], const double slope[9][3], int dims, double v[3]) {
  const int n = dims + 1;
  double best = HUGE_VAL;
  for (int set = 0; set < (1 << 9); ++set) {
    int pick[4], count = 0;
    for (int e = 0; e < 9 && count <= n; ++e)
      if ((set >> e) & 1) {
        if (count < n) pick[count] = e;
        ++count;
      }
    if (count != n) continue;
    for (int signs = 0; signs < (1 << n); ++signs) {
      // sign * (off + slope . v) = t, as rows of (v, t).
      double a[4][5];
      for (int i = 0; i < n; ++i) {
        const double sign = (signs >> i) & 1 ? -1 : 1;
        for (int k = 0; k < dims; ++k) a[i][k] = sign * slope[pick[i]][k];
        a[i][dims] = -1;
        a[i][n] = -sign * off[pick[i]];
      }
      double x[4];
      if (!solve(n, a, x) || !(x[dims] >= 0) || !(x[dims] < best)) continue;
      double worst = 0;
      for (int e = 0; e < 9; ++e) {
        double at = off[e];
        for (int k = 0; k < dims; ++k) at += slope[e][k] * x[k];
        worst = std::max(worst, std::fabs(at));
      }
      if (worst > x[dims] * (1 + 1e-9) + 1e-12) continue;
      best = x[dims];
      std::copy(x, x + dims, v);
    }
  }
  return best < HUGE_VAL;
}

// The directions of the small turns w that keep every part of q marked zero at 0 (to first
// order): an orthonormal basis of what is left of w's three dimensions; returns how many.
int free_directions(const double q[4], const bool zero[4], double basis[3][3]) {
  // How each part of q moves with w / 2 (as turn_quaternion turns it).
  const double moves[4][3] = {{q[3], q[2], -q[1]}, {-q[2], q[3], q[0]}, {q[1], -q[0], q[3]}, {-q[0], -q[1], -q[2]}};
  double held[3][3];
  int held_count = 0;
  auto reduce = [&](double v[3], const double (*against)[3], int count) {
    for (int j = 0; j < count; ++j) {
      const double d = v[0] * against[j][0] + v[1] * against[j][1] + v[2] * against[j][2];
      for (int k = 0; k < 3; ++k) v[k] -= d * against[j][k];
    }
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(length > 1e-9)) return false;
    for (int k = 0; k < 3; ++k) v[k] /= length;
    return true;
  };
  for (int i = 0; i < 4 && held_count < 3; ++i) {
    double v[3] = {moves[i][0], moves[i][1], moves[i][2]};
    if (zero[i] && reduce(v, held, held_count)) std::copy(v, v + 3, held[held_count++]);
  }
  int count = 0;
  for (int axis = 0; axis < 3 && held_count + count < 3; ++axis) {
    double v[3] = {axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0};
    if (reduce(v, held, held_count) && reduce(v, basis, count)) std::copy(v, v + 3, basis[count++]);
  }
  return count;
}

// One search for the turn whose matrix rounds to m (r: m's 3x3 in double, half: half the float
// spacing at each element), steered from q: each step the small turn that brings every element
// nearest the middle of its float's rounding interval, in units of that interval, worked out
// again from where it lands. The parts of q marked held stay as they are: a zero stays 0, and
// with quarter set (a multiple of 90 degrees) the angle stays exactly that. True with the turn
// found; else the nearest seen goes to best, where it is nearer than best_worst says best is.
bool steer(const double r[9], const float m[16], const double half[9], double q[4], const bool held[4],
           double quarter, Turn& best, double& best_worst) {
  const bool hold_angle = held[3] && q[3] != 0;
  for (int step = 0; step < 4; ++step) {
    Turn t = turn_of(q);
    if (hold_angle) t.degrees = quarter;
    double d[9];
    if (!turn_matrix(t, d)) break;
    if (rounds_to(d, m)) {
      best = t;
      return true;
    }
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
    // Steered only along the turns that keep the held parts.
    double basis[3][3], reduced[9][3], v[3] = {0, 0, 0};
    const int dims = free_directions(q, held, basis);
    if (dims == 0) break;
    for (int e = 0; e < 9; ++e)
      for (int j = 0; j < dims; ++j)
        reduced[e][j] = slope[e][0] * basis[j][0] + slope[e][1] * basis[j][1] + slope[e][2] * basis[j][2];
    if (!minimax_step(off, reduced, dims, v)) break;
    double w[3] = {0, 0, 0};
    for (int j = 0; j < dims; ++j)
      for (int k = 0; k < 3; ++k) w[k] += v[j] * basis[j][k];
    const double angle_part = q[3];
    turn_quaternion(q, w);
    // The held parts back where they were (the step kept them only to first order), the rest
    // scaled to a unit quaternion again.
    double kept = 0, free = 0;
    for (int i = 0; i < 4; ++i) {
      if (held[i]) q[i] = i == 3 ? angle_part : 0;
      (held[i] ? kept : free) += q[i] * q[i];
    }
    const double scale = std::sqrt(std::max(0.0, 1 - kept) / free);
    if (!std::isfinite(scale)) break;
    for (int i = 0; i < 4; ++i)
      if (!held[i]) q[i] *= scale;
  }
  return false;
}

// The turn whose matrix rounds to m, searched for from the quaternion of m.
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
  // A part of the quaternion that is exactly 0 makes zeros of the matrix (no x in the axis, no
  // turn left over a half turn) which no other turn gives exactly: it is held at 0. A quarter
  // turn's zeros (its cosine's) come only from exactly 90 degrees: a turn within a hair of one
  // is searched for first at exactly 90, then free.
  bool held[4];
  for (int i = 0; i < 4; ++i) held[i] = q[i] == 0;
  Turn best = turn_of(q);
  double best_worst = HUGE_VAL;
  const double degrees = best.degrees;
  if (std::fabs(degrees - 90) < 1e-4) {
    double at_quarter[4];
    const double half_turn = std::sin(kPi / 4), length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
    for (int i = 0; i < 3; ++i) at_quarter[i] = q[i] / length * half_turn;
    at_quarter[3] = std::cos(kPi / 4);
    bool held_quarter[4] = {held[0], held[1], held[2], true};
    if (steer(r, m, half, at_quarter, held_quarter, 90, best, best_worst)) return best;
  }
  steer(r, m, half, q, held, 0, best, best_worst);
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
