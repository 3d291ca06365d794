/*
 * Gives each child of hintParent a circle collider and a shared port record; Init appends without
 * clearing, so a second run would list ports twice.
 */
#include "game/gameplay/Pipe.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/resources/Reflection.h"

void Pipe::Reflect(TypeInfo& t) {
    t.Field("hintParent", &Pipe::hintParent);
}

void Pipe::Init() {
    if (!hintParent) return;
    for (Node* child : hintParent->Children()) {
        InitHint(child);
        ports.push_back(std::make_shared<PipePort>(child, node()));
    }
}

void Pipe::InitHint(Node* hint) {
    if (!hint) return;
    hint->AddComponent<CircleCollider2D>()->radius = kPortRadius;
}
