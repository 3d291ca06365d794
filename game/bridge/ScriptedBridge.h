#pragma once
// The bridge of tests and replays: records every call, answers what the script set, and sends
// native callbacks when told.
//
//   bridge->SetAnswer("isRewardVideoReady", 1);
//   bridge->SendCallback("onVideoAdFinished", R"({"isSkipped":false})");
//
// Replay steps: {"bridge": {"isRewardVideoReady": 1, "getRemoteConfig": "B"}} sets answers;
// {"callback": "onVideoAdFinished", "arg": "{\"isSkipped\":false}"} delivers a callback.
#include "engine/platform/Json.h"
#include "game/bridge/NativeBridge.h"

#include <map>
#include <string>
#include <vector>

class ScriptedBridge : public NativeBridge {
public:
    struct Call {
        std::string method;
        BridgeArgs args;
    };

    void CallStatic(const std::string& method, const BridgeArgs& args) override;
    std::string CallStaticReturnStr(const std::string& method, const BridgeArgs& args) override;
    int CallStaticReturnInt(const std::string& method, const BridgeArgs& args) override;
    std::string Name() const override { return "scripted"; }

    // What a method answers from now on (a number answers text queries as its decimal and a
    // text answers number queries when it reads as one). Unset methods answer 0 or "".
    void SetAnswer(const std::string& method, BridgeArg value);
    void ClearAnswers() { answers_.clear(); }
    // A {"method": answer, ...} object; false with `error` for an answer that is neither a
    // number nor a text (earlier answers of the object stay set).
    bool SetAnswers(const Json& answers, std::string& error);

    // Delivers a callback to the "NativeCallBack" receiver now (main thread).
    bool SendCallback(const std::string& name, const std::string& arg);

    const std::vector<Call>& Calls() const { return calls_; }
    // The calls of one method, oldest first.
    std::vector<Call> CallsOf(const std::string& method) const;
    // Calls since the last dump as [{"method": ..., "args": [...]}, ...], then forgets them.
    Json TakeCallsSinceLastDump();

    // Adds the "bridge" and "callback" steps to the replay driver; they act on whatever scripted
    // bridge AndroidUtils holds at the time (dumps take the calls with TakeCallsSinceLastDump).
    static void InstallReplaySteps();

private:
    void Record(const std::string& method, const BridgeArgs& args);

    std::map<std::string, BridgeArg> answers_;
    std::vector<Call> calls_;
    size_t dumped_ = 0;
};
