/*
 * Gives every object a slot in one shared registry and turns handles back into pointers, or null
 * once the object is gone. Construction claims a slot; destruction frees it and raises its
 * generation, so old handles stop matching. Destroy only queues a handle, and Flush resolves it
 * again just before destroying.
 */
#include "engine/core/Object.h"

#include <vector>

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Registry {
    std::vector<Slot> slots{Slot{}};   // slot 0 is never used
    std::vector<uint32_t> free;
    size_t live = 0;
};
Registry& Reg() {
    static Registry r;
    return r;
}
std::vector<ObjectHandle>& PendingDestroy() {
    static std::vector<ObjectHandle> q;
    return q;
}
}  // namespace

Object::Object() {
    Registry& r = Reg();
    uint32_t index;
    if (!r.free.empty()) {
        // Freed slots are reused. If slot 3 is freed at generation 1, the next object gets {3, 2},
        // while an old {3, 1} resolves to null.
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[index].object = this;
    handle_ = {index, r.slots[index].generation};
    ++r.live;
}

Object::~Object() {
    Registry& r = Reg();
    Slot& s = r.slots[handle_.index];
    s.object = nullptr;
    ++s.generation;   // every Ref to this object now reads as empty
    r.free.push_back(handle_.index);
    --r.live;
}

Object* Object::Resolve(ObjectHandle h) {
    if (h.index == 0) return nullptr;
    Registry& r = Reg();
    if (h.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

size_t Object::LiveObjectCount() { return Reg().live; }

void Destroy(Object* object) {
    if (!object || object->destroyPending_) return;
    object->destroyPending_ = true;
    PendingDestroy().push_back(object->Handle());
}

void ObjectDestroyQueue::Flush() {
    auto& q = PendingDestroy();
    // Destruction may queue more (OnDestroy calling Destroy); run until nothing is left.
    while (!q.empty()) {
        std::vector<ObjectHandle> batch;
        // The swap gives the loop its own list, as a push_back into q during the walk could
        // invalidate the iterators.
        batch.swap(q);
        // An earlier entry may have taken this object along, as a parent does its child; the
        // handle then resolves to null and is skipped.
        for (ObjectHandle h : batch)
            if (Object* o = Object::Resolve(h)) DestroyImmediate(o);
    }
}

bool ObjectDestroyQueue::Empty() { return PendingDestroy().empty(); }
