#pragma once
// No SDK at all: queries answer no or "", calls are dropped.
#include "game/bridge/NativeBridge.h"

class NoSdkBridge : public NativeBridge {
public:
    void CallStatic(const std::string&, const BridgeArgs&) override {}
    std::string CallStaticReturnStr(const std::string&, const BridgeArgs&) override { return ""; }
    int CallStaticReturnInt(const std::string&, const BridgeArgs&) override { return 0; }
    std::string Name() const override { return "none"; }
};
