#pragma once
// The tween factories. Every tween starts from the value its target has when play reaches it
// and ends on `to`; node and component tweens are bound to their object (Tween::SetTarget) and
// stop when it is destroyed. A null or unsuitable target gives an empty handle (nothing runs).
#include "engine/core/Math.h"
#include "engine/core/Tween.h"

#include <functional>
#include <vector>

class Component;
class Node;
class Sequence;

class Tweens {
public:
    // ---- nodes (world values unless named Local)
    static Tween Move(Node* node, Vec3 to, float duration);
    static Tween MoveX(Node* node, float to, float duration);
    static Tween MoveY(Node* node, float to, float duration);
    static Tween LocalMove(Node* node, Vec3 to, float duration);
    static Tween LocalMoveX(Node* node, float to, float duration);
    static Tween LocalMoveY(Node* node, float to, float duration);
    // Through the points in order (world), at constant speed along the polyline.
    static Tween Path(Node* node, std::vector<Vec3> points, float duration);
    // Local scale; a float scales all three axes.
    static Tween Scale(Node* node, Vec3 to, float duration);
    static Tween Scale(Node* node, float to, float duration);
    // Rotation about z in degrees, interpolated as a number (from 0 to 360 turns once).
    static Tween Rotate(Node* node, float degrees, float duration);
    static Tween LocalRotate(Node* node, float degrees, float duration);

    // ---- opacity of a component that implements IFadeable
    static Tween Fade(Component* fadeable, float to, float duration);

    // ---- any value through a getter and a setter; `target`, when given, bounds its life
    static Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                    Object* target = nullptr);
    static Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration,
                    Object* target = nullptr);
    static Tween To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration,
                    Object* target = nullptr);

    // ---- timelines
    static ::Sequence Sequence();
    // A short rotational wobble about the node's present local rotation that ends exactly on it
    // ("no": a locked card, a refused move). Complete() a running shake before starting another.
    static ::Sequence Shake(Node* node, float degrees, float duration);
    // Runs `fn` after `seconds` of game time (a sequence of an interval and a callback).
    static Tween DelayedCall(float seconds, std::function<void()> fn);
};
