/*
 * Provides plain float value types with inline arithmetic, and the matrix that places nodes.
 * Affine2D turns, scales and shifts x and y, while z is only added to. In a product the right-hand
 * transform acts first, so a world matrix is parent * local. The Lerp functions don't clamp t, so
 * values outside 0..1 extrapolate, and == compares floats exactly, with no tolerance.
 */
#pragma once
// Small value types shared by every module: 2D/3D vectors, colours, and the 2D affine transform.
#include <cmath>
#include <cstdint>

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // A length of 1e-12 or less gives the zero vector, which avoids dividing by zero.
    Vec2 Normalized() const { float l = Length(); return l > 1e-12f ? Vec2{x / l, y / l} : Vec2{}; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // Positive when b lies counter-clockwise from a with y up: (1, 0) and (0, 1) give 1, swapped
    // they give -1.
    static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vec2 passed where a Vec3 is wanted sets z to 0 and drops any depth kept
    // there.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const { float l = Length(); return l > 1e-12f ? *this / l : Vec3{}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

// Linear colour with components 0..1 (files write [r,g,b,a] either 0..1 or 0..255).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color Rgb255(int r, int g, int b, int a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty); z passes through as an offset.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;
    // Scales first, then turns, then shifts; s.z is not used. With 90 degrees and scale (2, 1) the
    // matrix is about a=0, b=2, c=-1, d=0, so (1, 0) lands on (0, 2) plus t.
    static Affine2D TRS(Vec3 t, float degrees, Vec3 s) {
        float r = degrees * 3.14159265358979f / 180.f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y, t.z};
    }
    Affine2D operator*(const Affine2D& o) const {  // this ∘ o
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty, tz + o.tz};
    }
    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D Inverse() const {
        float det = a * d - b * c;
        // A scale of 0 on an axis can't be undone, so the result is the identity and points come
        // back unchanged rather than as infinities.
        if (std::fabs(det) < 1e-20f) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The shift is undone in the inverse's own axes: for scale 2 and tx 5 the new tx is -2.5,
        // so 11 goes back to 3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty), -tz};
    }
    // The axis-aligned bounds of the local rectangle a…b after this transform.
    void RectBounds(Vec2 a, Vec2 b, Vec2& min, Vec2& max) const {
        // After a turn any corner can be the outermost, so all four are transformed. A unit square
        // turned 45 degrees spans about -0.71..0.71 in x and 0..1.41 in y.
        const Vec2 corners[4] = {Apply(Vec3{a.x, a.y}).xy(), Apply(Vec3{b.x, a.y}).xy(), Apply(Vec3{b.x, b.y}).xy(),
                                 Apply(Vec3{a.x, b.y}).xy()};
        min = max = corners[0];
        for (Vec2 c : corners) {
            min = {c.x < min.x ? c.x : min.x, c.y < min.y ? c.y : min.y};
            max = {c.x > max.x ? c.x : max.x, c.y > max.y ? c.y : max.y};
        }
    }
    float RotationDegrees() const { return std::atan2(b, a) * 180.f / 3.14159265358979f; }
    // Column lengths carry no sign, so a mirrored axis of -2 reads as 2.
    Vec2 Scale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
};

// NaN fails both comparisons and is returned as it is.
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Lerpf(float a, float b, float t) { return a + (b - a) * t; }
