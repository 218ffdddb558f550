#include "game/framework/DoDestroyOnLoad.h"

#include <vector>

void DoDestroyOnLoad::Start() {
    // The engine has no scene-move call yet; this mirrors how DontDestroyOnLoad moves a root and its subtree.
    GameObject& root = GetTransform().GetRoot().GetGameObject();
    Scene& target = SceneManager::GetActiveScene();
    Scene* from = root.GetScene();
    if (!from || from == &target) return;
    from->RemoveRoot(root);
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        target.Add(go->GetScene()->Take(*go));
        for (Transform* child : go->GetTransform().Children())
            stack.push_back(&child->GetGameObject());
    }
    target.AddRoot(root);
}
