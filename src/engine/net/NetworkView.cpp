/*
 * Gives views their ids and runs remote calls locally. Register enters a view in the NetworkSystem
 * map and OnDestroy removes it, with _registered making both harmless to repeat. RPC looks the
 * method up by name on each component of the view's object and invokes it directly.
 */
#include "engine/net/NetworkView.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Type.h"

namespace engine::net {

namespace {
NetworkSystem& Sys() { return Engine::Current().GetSystem<NetworkSystem>(); }

bool ReachesThisDevice(RpcTarget target) { return target != RpcTarget::Others && target != RpcTarget::OthersBuffered; }
} // namespace

// Awake and Network::Instantiate may both get here, in either order; the second call does nothing.
void NetworkView::Register() {
    if (_registered) return;
    NetworkSystem& sys = Sys();
    if (viewID > 0 && sys.views.contains(viewID)) {
        Debug::LogError("NetworkView on \"" + GetGameObject().name + "\": view id " + std::to_string(viewID) +
                        " is already used by \"" + sys.views[viewID]->GetGameObject().name +
                        "\"; it gets a new id. Give each scene view its own id.");
        viewID = 0;
    }
    if (viewID <= 0) {
        // Content may already hold ids in the run-time range: with 1001 and 1002 taken, this view
        // gets 1003 and the counter moves to 1004.
        while (sys.views.contains(sys.nextViewId))
            ++sys.nextViewId;
        viewID = sys.nextViewId++;
    }
    sys.views[viewID] = this;
    _registered = true;
}

void NetworkView::OnDestroy() {
    if (!_registered) return;
    auto& views = Sys().views;
    auto it = views.find(viewID);
    // viewID is a public field and may have changed since registration, so the entry is erased
    // only if it is this view's own.
    if (it != views.end() && it->second == this) views.erase(it);
    _registered = false;
}

bool NetworkView::RPC(std::string_view method, RpcTarget target, std::span<const Value> args) {
    if (!ReachesThisDevice(target)) return false;
    GameObject& go = GetGameObject();
    bool found = false, ran = false;
    // A call may add or remove components, or even this view; walk a snapshot and skip what has gone. The
    // snapshot lives in storage shared by nested calls (each works above the ones under it), so calls do not
    // allocate once it has grown.
    thread_local std::vector<Ref<Component>> receivers;
    const size_t base = receivers.size();
    for (const auto& c : go.Components())
        receivers.emplace_back(c.get());
    const size_t end = receivers.size();
    // Indexed, not iterated, because a nested call can grow the vector and move its storage.
    for (size_t i = base; i < end; ++i) {
        Component* c = receivers[i].Get();
        if (!c) continue;
        const MethodInfo* m = c->GetType().FindMethod(method);
        if (!m) continue;
        // Set before invoking, so arguments that do not fit log one error, not a second one about
        // a missing method.
        found = true;
        if (m->invoke(*c, args))
            ran = true;
        else
            Debug::LogError("Remote call \"" + std::string(method) + "\" on \"" + go.name + "\": " + c->GetType().name +
                            "." + std::string(method) + " takes " + std::to_string(m->arity) +
                            " argument(s) and the ones sent do not fit.");
    }
    // Drops this call's entries and leaves those of the calls around it.
    receivers.resize(base);
    if (!found)
        Debug::LogError("Remote call \"" + std::string(method) + "\" reaches no method on \"" + go.name + "\" (view " +
                        std::to_string(viewID) + "); register it in the receiving component's Describe.");
    return ran;
}

} // namespace engine::net
