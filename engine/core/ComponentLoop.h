#pragma once
// The lists of live components the frame loop visits (internal to core).
#include <vector>

class Component;

class ComponentLoop {
public:
    static void OnLive(Component* c);   // became active and enabled
    static void OnDead(Component* c);   // stopped being active and enabled
    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static bool HasPendingStarts();
    // The nearest SecondsUntilDue of the live components with per-frame work.
    static double SecondsUntilDue();
    static void DropFromList(Component* c, int list);
    static void Clear();

private:
    static void Compact(int list);
    template <class F> static void RunList(int list, F call);
};
