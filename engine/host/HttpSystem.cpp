/*
 * Passes both frame-loop hooks straight to the shared HttpClient and keeps no state of its own.
 */
#include "engine/host/HttpSystem.h"

#include "engine/platform/HttpClient.h"

HttpSystem& HttpSystem::Get() {
    static HttpSystem system;
    return system;
}

void HttpSystem::BeginFrame() { HttpClient::Get().Poll(); }

double HttpSystem::SecondsUntilDue() const { return HttpClient::Get().SecondsUntilDue(); }
