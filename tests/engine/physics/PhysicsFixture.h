/*
 * Holds the setup and the helpers that the physics tests share. Tests build nodes with Box and
 * Circle, run frames if they need simulation, and ask the world through NodesAt, Has or
 * SegmentBlocked.
 */
#pragma once
// A clean physics world for each test: an empty active scene, the world in the frame loop, and
// everything torn down after (scenes first, then the world).
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world is installed into a scene that is already active, and the
        // ResetLeavesNoWorldBehind test repeats this order when it starts over.
        SceneManager::CreateEmptyScene("Test");
        RegisterPhysicsTypes();
        Physics2D::Install();
    }
    void TearDown() override {
        App::Shutdown();
        Physics2D::Reset();
    }

    // The default layers differ: a Box is Forbidden and so blocks SegmentBlocked, while a Circle
    // is on Default and does not. The position is in world space even when a parent is given.
    static Node* Box(const char* name, Vec2 position, Vec2 size, int layer = Layers::Forbidden, Node* parent = nullptr) {
        Node* n = Node::Create(name, parent);
        n->layer = layer;
        n->SetPosition(position);
        n->AddComponent<BoxCollider2D>()->size = size;
        return n;
    }
    static Node* Circle(const char* name, Vec2 position, float radius, int layer = Layers::Default, Node* parent = nullptr) {
        Node* n = Node::Create(name, parent);
        n->layer = layer;
        n->SetPosition(position);
        n->AddComponent<CircleCollider2D>()->radius = radius;
        return n;
    }
    static std::vector<Node*> NodesAt(Vec2 p, uint32_t mask = Physics2D::AllLayers) {
        std::vector<Node*> out;
        // Keeps the order of the query, which the hierarchy order test relies on, and adds one
        // entry per collider found.
        for (Collider2D* c : Physics2D::OverlapPointAll(p, mask)) out.push_back(c->GetNode());
        return out;
    }
    static bool Has(Vec2 p, Node* n) {
        for (Node* x : NodesAt(p))
            if (x == n) return true;
        return false;
    }

    // The drawing code's obstacle test: radius 0.015 over the segment plus 0.01, "Forbidden" only.
    static bool SegmentBlocked(Vec2 from, Vec2 to) {
        // The cast takes a unit direction and a separate length, so a segment from (0, 0) to (0,
        // 1) is swept for 1.01.
        Vec2 d = to - from;
        return static_cast<bool>(Physics2D::CircleCast(from, 0.015f, d.Normalized(), d.Length() + 0.01f,
                                                       Layers::GetMask({"Forbidden"})));
    }
};
