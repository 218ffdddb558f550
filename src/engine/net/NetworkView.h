#pragma once
// A scene object's identity in the networking layer: a view id and the remote calls sent through it.
// Content may fix the id ("viewID", 1 to 1000 by convention); 0 asks for one at run time. The view is known
// by id from the time its object is first active (or made by Network::Instantiate) until it is destroyed.
#include <array>
#include <span>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/net/Network.h"

namespace engine::net {

class NetworkView : public Component {
    NAURO_TYPE(NetworkView, Component)
public:
    int viewID = 0;

    static void Describe(TypeBuilder<NetworkView>& t) { t.Field("viewID", &NetworkView::viewID); }

    // The view's id once registered; 0 before.
    int ViewID() const { return _registered ? viewID : 0; }
    // Offline, this device owns every view.
    bool IsMine() const { return true; }
    static NetworkView* Find(int id) { return Network::FindView(id); }

    // Calls `method` on every component of this object that registers it, with `args`, once per target that
    // includes this device, at once. A name no component registers, or arguments that do not fit, is a
    // logged error. Returns whether some component ran it.
    bool RPC(std::string_view method, RpcTarget target, std::span<const Value> args = {});
    template <class... A>
    bool RPC(std::string_view method, RpcTarget target, const A&... args) {
        const std::array<Value, sizeof...(A)> values{ArgValue(args)...};
        return RPC(method, target, std::span<const Value>(values));
    }

    // Gives the view its id and makes it known, if it is not yet (done in Awake and by Network::Instantiate).
    void Register();

protected:
    void Awake() override { Register(); }
    void OnDestroy() override;

private:
    // Text literals travel as strings (a bare pointer would turn into a bool).
    template <class A>
    static Value ArgValue(const A& a) {
        if constexpr (std::is_convertible_v<const A&, std::string_view> && !std::is_same_v<A, std::string>)
            return Value(std::string(std::string_view(a)));
        else
            return ToValue(a);
    }

    bool _registered = false;
};

} // namespace engine::net
