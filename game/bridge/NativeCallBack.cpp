/*
 * Carries the SDK's answers to the handlers the game has routed. Post queues an answer under a
 * mutex and Update drains the queue into Receive, while Deliver enters Receive directly. Receive
 * turns the name into a member function, and that goes through Forward to the routed handler. Only
 * the queue is guarded by the mutex; the route table has no lock, so routing and delivery belong
 * on the same thread. One registered receiver at a time drains the queue.
 */
#include "game/bridge/NativeCallBack.h"

#include "engine/core/Node.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Log.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct RouteEntry {
    bool owned = false;        // bound to an object: lapses when it goes
    // Left empty for unbound routes; the owned flag keeps IsRouted from resolving it for them.
    ObjectHandle owner;
    NativeCallBack::Handler handler;
};

// Built on first use, so a route set during another file's static initialisation finds the table
// ready.
std::map<std::string, RouteEntry>& Routes() {
    static std::map<std::string, RouteEntry> routes;
    return routes;
}

Ref<NativeCallBack>& Registered() {
    static Ref<NativeCallBack> receiver;
    return receiver;
}

std::mutex& PostMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::pair<std::string, std::string>>& Posted() {
    static std::vector<std::pair<std::string, std::string>> posted;
    return posted;
}

// The answers the SDK sends and the handler of each.
using Method = void (NativeCallBack::*)(const std::string&);
// A new SDK answer needs an entry here as well as its member function, or Receive logs the name
// and drops it.
const std::map<std::string, Method, std::less<>>& Handlers() {
    static const std::map<std::string, Method, std::less<>> handlers = {
        {"onInterstitialAdFinished", &NativeCallBack::onInterstitialAdFinished},
        {"onShowInterstitialAdStart", &NativeCallBack::onShowInterstitialAdStart},
        {"onVideoAdFinished", &NativeCallBack::onVideoAdFinished},
        {"onShowVideoAdBegin", &NativeCallBack::onShowVideoAdBegin},
        {"onShowVideoAdEnd", &NativeCallBack::onShowVideoAdEnd},
        {"onRemoteConfigReceived", &NativeCallBack::onRemoteConfigReceived},
        {"onFacebookLoginResponse", &NativeCallBack::onFacebookLoginResponse},
        {"onFacebookShareResponse", &NativeCallBack::onFacebookShareResponse},
    };
    return handlers;
}

}  // namespace

NativeCallBack* NativeCallBack::CreateNode() {
    if (NativeCallBack* existing = Find()) return existing;
    Node* node = Node::Create(kNodeName);
    Node::DontDestroyOnLoad(node);
    return node->AddComponent<NativeCallBack>();
}

NativeCallBack* NativeCallBack::Find() {
    if (NativeCallBack* r = Registered().Get(); r && !r->IsDestroyPending()) return r;
    if (Node* node = Node::FindByName(kNodeName))
        if (auto* r = node->GetComponent<NativeCallBack>()) {
            // Awake leaves an existing registration alone, so this assignment is how a successor
            // takes over while the old receiver is still waiting to be destroyed.
            Registered() = r;
            return r;
        }
    return nullptr;
}

bool NativeCallBack::Deliver(const std::string& name, const std::string& arg) {
    NativeCallBack* receiver = Find();
    if (!receiver) {
        Log::Warning("NativeCallBack missing, dropped callback:" + name);
        return false;
    }
    receiver->Receive(name, arg);
    // True says only that a receiver was there; an unknown or unrouted name still counts as
    // delivered.
    return true;
}

void NativeCallBack::Post(const std::string& name, const std::string& arg) {
    {
        // The answer is queued before the wake, so the woken loop finds it, and the lock is
        // released first, so the loop need not wait for it.
        std::lock_guard lock(PostMutex());
        Posted().emplace_back(name, arg);
    }
    InputSystem::Wake();
}

void NativeCallBack::Route(const std::string& name, Handler handler) {
    Routes()[name] = RouteEntry{false, {}, std::move(handler)};
}

void NativeCallBack::RouteOwned(const std::string& name, ObjectHandle owner, Handler handler) {
    Routes()[name] = RouteEntry{true, owner, std::move(handler)};
}

void NativeCallBack::Unroute(const std::string& name) { Routes().erase(name); }

// Also prunes: a lapsed route is erased when it is next asked about, not when its owner goes. An
// entry with an empty handler counts as not routed, which keeps Forward from calling an empty
// std::function, as that would throw.
bool NativeCallBack::IsRouted(const std::string& name) {
    auto it = Routes().find(name);
    if (it == Routes().end()) return false;
    if (it->second.owned && !Object::Resolve(it->second.owner)) {
        Routes().erase(it);
        return false;
    }
    return static_cast<bool>(it->second.handler);
}

void NativeCallBack::ClearRoutes() { Routes().clear(); }

void NativeCallBack::Receive(const std::string& name, const std::string& arg) {
    auto it = Handlers().find(name);
    if (it == Handlers().end()) {
        Log::Warning("NativeCallBack unknown callback:" + name);
        return;
    }
    (this->*(it->second))(arg);
}

// The IsRouted check has to come first: indexing the table with an unrouted name would insert an
// empty entry for it.
void NativeCallBack::Forward(const char* name, const std::string& arg) {
    // The argument is never logged: log-in answers carry access tokens.
    if (!IsRouted(name)) {
        Log::Info(std::string("NativeCallBack no receiver for ") + name);
        return;
    }
    // Copy the handler: it may route or unroute while it runs.
    Handler handler = Routes()[name].handler;
    handler(arg);
}

void NativeCallBack::onInterstitialAdFinished(const std::string& arg) { Forward("onInterstitialAdFinished", arg); }
void NativeCallBack::onShowInterstitialAdStart(const std::string& arg) { Forward("onShowInterstitialAdStart", arg); }
void NativeCallBack::onVideoAdFinished(const std::string& arg) { Forward("onVideoAdFinished", arg); }
void NativeCallBack::onShowVideoAdBegin(const std::string& arg) { Forward("onShowVideoAdBegin", arg); }
void NativeCallBack::onShowVideoAdEnd(const std::string& arg) { Forward("onShowVideoAdEnd", arg); }
void NativeCallBack::onRemoteConfigReceived(const std::string& arg) { Forward("onRemoteConfigReceived", arg); }
void NativeCallBack::onFacebookLoginResponse(const std::string& arg) { Forward("onFacebookLoginResponse", arg); }
void NativeCallBack::onFacebookShareResponse(const std::string& arg) { Forward("onFacebookShareResponse", arg); }

void NativeCallBack::Awake() {
    // The first receiver to wake keeps the registration; another one stays idle, because Update
    // and SecondsUntilDue both test for it.
    if (!Registered()) Registered() = this;
}

void NativeCallBack::Update() {
    if (Registered().Get() != this) return;
    // The queue is swapped out so that handlers run without the mutex. A handler that calls Post
    // would otherwise lock it a second time on the same thread; its answer now waits for the next
    // Update.
    std::vector<std::pair<std::string, std::string>> batch;
    {
        std::lock_guard lock(PostMutex());
        batch.swap(Posted());
    }
    for (auto& [name, arg] : batch) Receive(name, arg);
}

double NativeCallBack::SecondsUntilDue() const {
    // Matches the test in Update: an unregistered receiver answering 0 would keep the loop awake
    // for a queue it does not drain.
    if (Registered().Get() != this) return kNotDue;
    std::lock_guard lock(PostMutex());
    return Posted().empty() ? kNotDue : 0;
}

void NativeCallBack::OnDestroy() {
    // A receiver that has been replaced must not unregister its successor or empty the queue the
    // successor now drains.
    if (Registered().Get() != this) return;
    Registered().Reset();
    // Answers meant for this run go with it (tests boot the game again and again).
    std::lock_guard lock(PostMutex());
    Posted().clear();
}
