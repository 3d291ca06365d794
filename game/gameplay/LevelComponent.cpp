/*
 * Turns a level's tagged children into the port lists that the game scene plays with, and can turn
 * a level subtree into a thumbnail. Init must run before the lists are read.
 */
#include "game/gameplay/LevelComponent.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Reflection.h"
#include "game/gameplay/GameMan.h"
#include "game/gameplay/Pipe.h"
#include "engine/platform/Log.h"

void LevelComponent::Reflect(TypeInfo&) {}

// Appends to the lists without clearing them, so a second call would list each port twice.
void LevelComponent::Init() {
    std::vector<Node*> children = node()->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Node* child = *it;
        const std::string& tag = child->tag;
        if (tag == "Edge") {
            // Edge nodes stay while a level is tried out.
            if (!GameMan::Instance()->tryLevel) Destroy(child);
            continue;
        }
        if (tag != "Pipe" && tag != "Finish" && tag != "Start") continue;
        Pipe* pipe = child->GetComponent<Pipe>();
        if (!pipe) {
            Log::Error("level piece without a Pipe:" + child->Path());
            continue;
        }
        pipe->Init();
        const auto& pipePorts = pipe->GetPorts();
        ports.insert(ports.end(), pipePorts.begin(), pipePorts.end());
        if (tag == "Finish") {
            finishPorts.insert(finishPorts.end(), pipePorts.begin(), pipePorts.end());
            finishs.push_back(child);
        } else if (tag == "Start") {
            startPorts.insert(startPorts.end(), pipePorts.begin(), pipePorts.end());
        }
    }
}

// Recurses through the whole subtree but leaves `t` itself as it is. With index 2, a sprite of
// order 5 ends at 5 + 2 + 300 = 307, so the sprites of one thumbnail keep their order among
// themselves.
void LevelComponent::LoopSprite(Node* t, int index) {
    if (!t) return;
    for (Node* c : t->Children()) {
        if (auto* sprite = c->GetComponent<SpriteRenderer>()) {
            sprite->sortingOrder += index + kThumbnailOrderOffset;
            Vec3 p = c->GetLocalPosition();
            c->SetLocalPosition({p.x, p.y, -1});
            sprite->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
        }
        if (auto* body = c->GetComponent<Rigidbody2D>()) Destroy(body);
        if (c->tag == "Edge") Destroy(c);
        LoopSprite(c, index);
    }
}
