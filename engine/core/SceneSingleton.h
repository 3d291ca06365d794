#pragma once
// Base of every manager: one instance per class, found or created on first use, living on a
// hidden node that survives scene loads for the rest of the process.
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

template <class T>
class SceneSingleton : public Component {
public:
    static T* Instance() {
        if (T* t = Registered().Get()) return t;
        for (Scene* scene : SceneManager::LoadedScenes())
            for (Node* root : scene->RootNodes())
                if (T* found = root->GetComponentInChildren<T>()) {
                    Registered() = found;
                    return found;
                }
        Node* holder = Node::Create("Singleton");
        holder->hideInHierarchy = true;
        T* created = holder->AddComponent<T>();   // its Awake registers it
        holder->name = created->TypeName();
        return Registered().Get();
    }
    static bool HasInstance() { return static_cast<bool>(Registered()); }

    // Called once, when an instance registers itself.
    virtual void SingletonInit() {}

protected:
    // Managers that need their own creation step override Awake and call this first;
    // it returns false when this copy destroyed itself.
    bool SingletonAwake() {
        Node::DontDestroyOnLoad(node());
        if (Registered() && Registered().Get() != this) {
            Destroy(node());
            return false;
        }
        Registered() = static_cast<T*>(this);
        SingletonInit();
        return true;
    }
    void Awake() override { SingletonAwake(); }

private:
    static Ref<T>& Registered() {
        static Ref<T> instance;
        return instance;
    }
};
