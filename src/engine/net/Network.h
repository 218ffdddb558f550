#pragma once
// The networking layer, offline only: this device is the whole game. It is always the master client; remote
// calls run here, at once, on the calling thread; templates are instantiated and destroyed by name here.
// The offline-mode flag is what the game switches on; the layer counts as connected while it is set.
#include <map>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/math/Types.h"

namespace engine {
class GameObject;
}

namespace engine::net {

class NetworkView;

// Who a remote call goes to. Offline, every target that includes this device runs the call here at once;
// "Others" reaches nobody. Buffered calls would be replayed to peers joining later: there are none.
enum class RpcTarget { All, Others, MasterClient, AllBuffered, OthersBuffered, AllViaServer, AllBufferedViaServer };

class Network {
public:
    static bool IsOfflineMode();
    static void SetOfflineMode(bool offline);
    static bool IsConnected();
    static bool IsConnectedAndReady();
    static bool IsMasterClient() { return true; }

    // Instantiates the content template at `path` (as Resources::Load<Template> names it) and gives every
    // network view in the copy an id. A missing template is a logged error and gives null.
    static GameObject* Instantiate(std::string_view path, const Vector3& position, const Quaternion& rotation);
    // Destroys an object made by Instantiate (or any scene object) at the end of this frame.
    static void Destroy(GameObject* object);

    // The live view with this id, or null.
    static NetworkView* FindView(int viewId);
};

// The per-engine state of the layer.
class NetworkSystem : public EngineSystem {
public:
    bool offlineMode = false;
    std::map<int, NetworkView*> views;
    // Ids handed out at run time start above the ones content gives scene views.
    int nextViewId = 1001;
};

} // namespace engine::net
