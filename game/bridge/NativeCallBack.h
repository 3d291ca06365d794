#pragma once
// The receiver of the native SDK's answers: the component on the scene node "NativeCallBack"
// (created once at start-up and kept across scenes). Each answer is one named call with one text
// argument. Managers plug in by routing a callback name to their handler:
//
//   NativeCallBack::Route("onVideoAdFinished", this, &AdsManager::OnVideoAdFinished);
//
// A route bound to a component or node lapses when it is destroyed; a later route for the same
// name replaces the earlier one. Bridges hand answers in with Deliver (main thread, at once) or
// Post (any thread; delivered in the receiver's next frame).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <type_traits>

class NativeCallBack : public Component {
public:
    using Handler = std::function<void(const std::string& arg)>;

    // The node name the SDK addresses.
    static constexpr const char* kNodeName = "NativeCallBack";

    // Creates the "NativeCallBack" node with its receiver, kept across scene loads (start-up does
    // this once; a second call returns the existing receiver).
    static NativeCallBack* CreateNode();
    // The live receiver, or nullptr before start-up made it.
    static NativeCallBack* Find();

    // Hands one answer to the receiver now. False (and logged) when there is no receiver.
    static bool Deliver(const std::string& name, const std::string& arg);
    // Queues an answer for the receiver's next frame; safe from any thread.
    static void Post(const std::string& name, const std::string& arg);

    static void Route(const std::string& name, Handler handler);
    template <class T, class C>
        requires std::is_base_of_v<Object, T> && std::is_base_of_v<C, T>
    static void Route(const std::string& name, T* owner, void (C::*method)(const std::string&)) {
        Ref<T> ref(owner);
        RouteOwned(name, ref.Handle(), [ref, method](const std::string& arg) {
            if (T* t = ref.Get()) (static_cast<C*>(t)->*method)(arg);
        });
    }
    template <class T, class C>
        requires std::is_base_of_v<Object, T> && std::is_base_of_v<C, T>
    static void Route(const std::string& name, T* owner, void (C::*method)()) {
        Ref<T> ref(owner);
        RouteOwned(name, ref.Handle(), [ref, method](const std::string&) {
            if (T* t = ref.Get()) (static_cast<C*>(t)->*method)();
        });
    }
    static void Unroute(const std::string& name);
    static bool IsRouted(const std::string& name);
    static void ClearRoutes();

    // Runs the handler of a named answer (what Deliver ends in). Unknown names are logged.
    void Receive(const std::string& name, const std::string& arg);

    // One handler per answer the SDK sends.
    void onInterstitialAdFinished(const std::string& arg);
    void onShowInterstitialAdStart(const std::string& arg);
    void onVideoAdFinished(const std::string& arg);
    void onShowVideoAdBegin(const std::string& arg);
    void onShowVideoAdEnd(const std::string& arg);
    void onRemoteConfigReceived(const std::string& arg);
    void onFacebookLoginResponse(const std::string& arg);
    void onFacebookShareResponse(const std::string& arg);

protected:
    void Awake() override;
    void Update() override;
    // Answers posted from other threads are due at once (Post also wakes a sleeping loop).
    double SecondsUntilDue() const override;
    void OnDestroy() override;

private:
    static void RouteOwned(const std::string& name, ObjectHandle owner, Handler handler);
    // Passes an answer on to its route; logged when nothing is routed for it.
    void Forward(const char* name, const std::string& arg);
};
