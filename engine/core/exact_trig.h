// Sine, cosine, arc tangent and arc sine that give the same bits on every compiler, library and
// platform. A run's outcome depends on every rotation it computes, and the system libraries of the
// desktop (glibc), the browser build (musl inside WebAssembly) and other compilers round their
// transcendental functions differently in the last bit; over a run's thousands of steps such a bit
// can decide whether the ball touches an obstacle. These work in doubles with nothing but +, -, *,
// /, floor and sqrt, which IEEE 754 fixes exactly everywhere, and round the result to float once.
// Square roots need no routine of their own: IEEE 754 defines sqrt as correctly rounded.
#pragma once

namespace engine {

float ExactSin(float radians);
float ExactCos(float radians);
// The angle of (x, y) in radians in [-pi, pi], with the signed-zero and infinity cases of atan2.
float ExactAtan2(float y, float x);
// The same in doubles, good to a few units in the last place of a double.
double ExactAtan2(double y, double x);
// In [-pi/2, pi/2]; NaN outside [-1, 1].
float ExactAsin(float x);

}  // namespace engine
