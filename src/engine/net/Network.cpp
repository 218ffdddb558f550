/*
 * Static entry points to networking state that lives in the current engine's NetworkSystem.
 * Instantiate copies a template and registers the views in the copy, which puts them in the map
 * that FindView searches; views take themselves out again when destroyed.
 */
#include "engine/net/Network.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Debug.h"
#include "engine/net/NetworkView.h"

namespace engine::net {

namespace {
// Looked up on every call, so the state follows whichever engine is current.
NetworkSystem& Sys() { return Engine::Current().GetSystem<NetworkSystem>(); }
} // namespace

bool Network::IsOfflineMode() { return Sys().offlineMode; }
void Network::SetOfflineMode(bool offline) { Sys().offlineMode = offline; }
bool Network::IsConnected() { return Sys().offlineMode; }
bool Network::IsConnectedAndReady() { return Sys().offlineMode; }

GameObject* Network::Instantiate(std::string_view path, const Vector3& position, const Quaternion& rotation) {
    const Template* original = Resources::Load<Template>(path);
    if (!original) {
        Debug::LogError("Network.Instantiate: no template \"" + std::string(path) +
                        "\" in the content; check the name (a path under the content folder, without .json).");
        return nullptr;
    }
    // The engine:: prefix is required: unqualified, the name would find this class's own member.
    GameObject* copy = engine::Instantiate(*original, position, rotation);
    // Views under inactive objects have not woken yet; they need their ids now, to be found by id.
    if (copy)
        for (NetworkView* view : copy->GetComponentsInChildren<NetworkView>(true))
            view->Register();
    return copy;
}

void Network::Destroy(GameObject* object) {
    if (!object) {
        Debug::LogWarning("Network.Destroy: the object is already gone.");
        return;
    }
    // Without the prefix this would call itself forever.
    engine::Destroy(object);
}

NetworkView* Network::FindView(int viewId) {
    const auto& views = Sys().views;
    auto it = views.find(viewId);
    // Searching with find keeps an unknown id from adding a null entry, as operator[] would.
    return it == views.end() ? nullptr : it->second;
}

} // namespace engine::net
