#pragma once
// Drives the HTTP client from the frame loop: one Poll at the start of every frame, and while a
// request is in flight the loop keeps running frames instead of sleeping.
#include "engine/core/App.h"

class HttpSystem : public EngineSystem {
public:
    static HttpSystem& Get();
    void BeginFrame() override;
    double SecondsUntilDue() const override;
};
