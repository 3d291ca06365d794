/*
 * Plays the SDK's part with a log of calls and a table of prepared answers. Each of the three call
 * forms is logged first, and the two with a result then look the method up in the table. The
 * replay steps fill that table or hand a callback to NativeCallBack::Deliver, so its handler runs
 * within the step and not in a later frame. An index into the log marks how far the dumps have
 * got.
 */
#include "game/bridge/ScriptedBridge.h"

#include "engine/host/ReplayDriver.h"
#include "game/bridge/AndroidUtils.h"
#include "game/bridge/NativeCallBack.h"

#include <charconv>

void ScriptedBridge::Record(const std::string& method, const BridgeArgs& args) { calls_.push_back({method, args}); }

void ScriptedBridge::CallStatic(const std::string& method, const BridgeArgs& args) { Record(method, args); }

std::string ScriptedBridge::CallStaticReturnStr(const std::string& method, const BridgeArgs& args) {
    Record(method, args);
    auto it = answers_.find(method);
    if (it == answers_.end()) return "";
    // Wrapping the answer in a one-element list lets ArgText convert it: a stored 1 comes back as
    // "1".
    return ArgText({it->second}, 0);
}

int ScriptedBridge::CallStaticReturnInt(const std::string& method, const BridgeArgs& args) {
    Record(method, args);
    auto it = answers_.find(method);
    if (it == answers_.end()) return 0;
    // A stored "42" gives 42; a text such as "B" gives 0, the same as an unset method.
    return ArgInt({it->second}, 0);
}

void ScriptedBridge::SetAnswer(const std::string& method, BridgeArg value) { answers_[method] = std::move(value); }

bool ScriptedBridge::SetAnswers(const Json& answers, std::string& error) {
    if (!answers.is_object()) {
        error = "bridge answers must be an object of method: answer";
        return false;
    }
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        const Json& v = it.value();
        // BridgeArg has no boolean, so true and false are stored as 1 and 0. A fraction such as
        // 1.5 matches no branch and is refused.
        if (v.is_boolean())
            SetAnswer(it.key(), v.get<bool>() ? 1 : 0);
        else if (v.is_number_integer())
            SetAnswer(it.key(), v.get<int>());
        else if (v.is_string())
            SetAnswer(it.key(), v.get<std::string>());
        else {
            error = "bridge answer for " + it.key() + " must be a number or a text";
            return false;
        }
    }
    return true;
}

bool ScriptedBridge::SendCallback(const std::string& name, const std::string& arg) {
    return NativeCallBack::Deliver(name, arg);
}

std::vector<ScriptedBridge::Call> ScriptedBridge::CallsOf(const std::string& method) const {
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.method == method) out.push_back(c);
    return out;
}

// With five calls logged and dumped_ at 3, the calls at indexes 3 and 4 are written and dumped_
// becomes 5. The log itself is kept, so Calls and CallsOf still see all five.
Json ScriptedBridge::TakeCallsSinceLastDump() {
    Json out = Json::array();
    for (size_t i = dumped_; i < calls_.size(); ++i) {
        Json args = Json::array();
        for (const BridgeArg& a : calls_[i].args) {
            if (const auto* n = std::get_if<int>(&a)) args.push_back(*n);
            else args.push_back(std::get<std::string>(a));
        }
        out.push_back(Json{{"method", calls_[i].method}, {"args", std::move(args)}});
    }
    dumped_ = calls_.size();
    return out;
}

void ScriptedBridge::InstallReplaySteps() {
    // The steps outlive this function, so each captures this helper by value.
    auto scripted = [](std::string& error) -> ScriptedBridge* {
        auto* bridge = AndroidUtils::BridgeAs<ScriptedBridge>();
        if (!bridge) error = "bridge steps need the scripted bridge (--bridge scripted)";
        return bridge;
    };
    ReplayDriver::AddStep("bridge", [scripted](const Json& step, std::string& error) {
        ScriptedBridge* bridge = scripted(error);
        return bridge && bridge->SetAnswers(step["bridge"], error);
    });
    ReplayDriver::AddStep("callback", [scripted](const Json& step, std::string& error) {
        ScriptedBridge* bridge = scripted(error);
        if (!bridge) return false;
        const Json& name = step["callback"];
        if (!name.is_string()) {
            error = "callback must name the callback";
            return false;
        }
        // The argument is text as the SDK sends it; an object is sent as its JSON text.
        std::string arg;
        // Without "arg" the text stays empty. A string is passed as it stands, since dumping it
        // would add quotes and escapes.
        if (auto it = step.find("arg"); it != step.end()) arg = it->is_string() ? it->get<std::string>() : DumpJson(*it);
        if (!bridge->SendCallback(name.get<std::string>(), arg)) {
            error = "no NativeCallBack node to deliver " + name.get<std::string>() + " to";
            return false;
        }
        return true;
    });
}
