#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Korvan::Engine {

// The transcendental functions the simulation needs, worked out with + - * / and sqrt alone, so
// that a run gives the same bits with every C library: glibc and the browser's musl disagree in
// the last bit now and then (atan2f among others), and one bit in a steering angle is a different
// run a few seconds later. Double precision inside, within a few units in the last place of the
// exact value; the float forms round that, so they are nearly always the nearest float.
class Maths final {
public:
    static double Sin(double x);
    static double Cos(double x);
    static double Atan(double x);
    static double Atan2(double y, double x);
    static double Asin(double x);
    static double Acos(double x);
    static double Exp(double x);
    static double Log(double x);
    // For a positive base: exp(exponent * log(base)); 0 gives 0 for a positive exponent.
    static double Pow(double base, double exponent);

    static float Sin(float x) { return static_cast<float>(Sin(static_cast<double>(x))); }
    static float Cos(float x) { return static_cast<float>(Cos(static_cast<double>(x))); }
    static float Atan2(float y, float x) { return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x))); }
    static float Asin(float x) { return static_cast<float>(Asin(static_cast<double>(x))); }
    static float Acos(float x) { return static_cast<float>(Acos(static_cast<double>(x))); }
    static float Exp(float x) { return static_cast<float>(Exp(static_cast<double>(x))); }

    // glm::angleAxis with these sines: a turn of `radians` about the unit `axis`.
    static glm::quat AngleAxis(float radians, glm::vec3 axis);
};

}
