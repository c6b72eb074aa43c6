#include "engine/core/exact_trig.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoOverPi = 0.6366197723675814;
// pi/2 split in two: the first 33 bits (so k * kHalfPiHigh is exact for any k below 2^20) and the
// rest, for the reduction r = x - k pi/2.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;
// Past this the reduction above loses its exactness; such angles are reduced by fmod first, which
// IEEE 754 also defines exactly.
constexpr double kReduceDirectlyBelow = 1e5;

// Taylor series on |r| <= pi/4, carried to terms below 1e-19, evaluated in one fixed order.
double SinNear(double r) {
  const double r2 = r * r;
  return r + r * r2 *
                 (-1.0 / 6.0 +
                  r2 * (1.0 / 120.0 +
                        r2 * (-1.0 / 5040.0 +
                              r2 * (1.0 / 362880.0 +
                                    r2 * (-1.0 / 39916800.0 +
                                          r2 * (1.0 / 6227020800.0 +
                                                r2 * (-1.0 / 1307674368000.0 +
                                                      r2 * (1.0 / 355687428096000.0))))))));
}

double CosNear(double r) {
  const double r2 = r * r;
  return 1.0 + r2 * (-1.0 / 2.0 +
                     r2 * (1.0 / 24.0 +
                           r2 * (-1.0 / 720.0 +
                                 r2 * (1.0 / 40320.0 +
                                       r2 * (-1.0 / 3628800.0 +
                                             r2 * (1.0 / 479001600.0 +
                                                   r2 * (-1.0 / 87178291200.0 +
                                                         r2 * (1.0 / 20922789888000.0))))))));
}

// r = x - quadrant * pi/2 with |r| <= pi/4 (a hair more after the fmod path).
double Reduce(double x, int& quadrant) {
  if (!(std::fabs(x) < kReduceDirectlyBelow))
    x = std::fmod(x, 4.0 * kHalfPiHigh);
  const double k = std::floor(x * kTwoOverPi + 0.5);
  quadrant = static_cast<int>(static_cast<std::int64_t>(k) & 3);
  return (x - k * kHalfPiHigh) - k * kHalfPiLow;
}

// atan(k / 8) for k = 0 to 8.
constexpr double kAtanOfEighths[9] = {
    0.0,
    0.12435499454676144,
    0.24497866312686414,
    0.35877067027057225,
    0.4636476090008061,
    0.5585993153435624,
    0.6435011087932844,
    0.7188299996216245,
    0.7853981633974483,
};

// atan(t) for t in [0, 1]: atan(c) + atan((t - c) / (1 + t c)) with c the nearest eighth, so the
// series runs on |u| <= 1/16 and its terms fall below 1e-19 by u^15.
double AtanUnit(double t) {
  const double k = std::floor(t * 8.0 + 0.5);
  const double c = k / 8.0;
  const double u = (t - c) / (1.0 + t * c);
  const double u2 = u * u;
  const double series =
      u - u * u2 *
              (1.0 / 3.0 -
               u2 * (1.0 / 5.0 -
                     u2 * (1.0 / 7.0 - u2 * (1.0 / 9.0 - u2 * (1.0 / 11.0 - u2 * (1.0 / 13.0))))));
  return kAtanOfEighths[static_cast<int>(k)] + series;
}

double Atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y))
    return std::numeric_limits<double>::quiet_NaN();
  const double ax = std::fabs(x), ay = std::fabs(y);
  double angle;
  if (std::isinf(ax) && std::isinf(ay))
    angle = kHalfPi / 2.0;
  else if (std::isinf(ay))
    angle = kHalfPi;
  else if (std::isinf(ax) || ay == 0)
    angle = 0;
  else if (ax == 0)
    angle = kHalfPi;
  else if (ay <= ax)
    angle = AtanUnit(ay / ax);
  else
    angle = kHalfPi - AtanUnit(ax / ay);
  if (std::signbit(x))
    angle = kPi - angle;
  return std::copysign(angle, y);
}

// The sine of r + quadrant * pi/2, for r reduced to [-pi/4, pi/4].
double SinInQuadrant(double r, int quadrant) {
  switch (quadrant) {
    case 0:
      return SinNear(r);
    case 1:
      return CosNear(r);
    case 2:
      return -SinNear(r);
    default:
      return -CosNear(r);
  }
}

}  // namespace

float ExactSin(float radians) {
  if (!std::isfinite(radians))
    return std::numeric_limits<float>::quiet_NaN();
  int quadrant = 0;
  const double r = Reduce(radians, quadrant);
  return static_cast<float>(SinInQuadrant(r, quadrant));
}

float ExactCos(float radians) {
  if (!std::isfinite(radians))
    return std::numeric_limits<float>::quiet_NaN();
  int quadrant = 0;
  const double r = Reduce(radians, quadrant);
  // cos(x) = sin(x + pi/2): the same series, one quadrant on.
  return static_cast<float>(SinInQuadrant(r, (quadrant + 1) & 3));
}

float ExactAtan2(float y, float x) {
  return static_cast<float>(Atan2(y, x));
}

double ExactAtan2(double y, double x) {
  return Atan2(y, x);
}

float ExactAsin(float x) {
  const double d = x;
  if (!(std::fabs(d) <= 1.0))
    return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(Atan2(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

}  // namespace engine
