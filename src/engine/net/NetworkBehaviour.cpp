/*
 * Hands out queued values in order and finds the object's view on first use.
 */
#include "engine/net/NetworkBehaviour.h"

namespace engine::net {

Value StateStream::ReceiveNext() {
    if (_values.empty()) return Value{};
    // Moved out before the pop destroys the slot.
    Value v = std::move(_values.front());
    _values.pop_front();
    return v;
}

NetworkView* NetworkBehaviour::GetNetworkView() {
    if (!_view) _view = GetComponent<NetworkView>();
    return _view.Get();
}

} // namespace engine::net
