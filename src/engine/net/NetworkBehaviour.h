#pragma once
// Base of networked components: a component that knows the network view on its object, and the observed-state
// hook through which a view would send and receive a component's state online (never called offline).
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"

namespace engine::net {

// The values a view would send (writing) or has received (reading) for one observed component.
class StateStream {
public:
    explicit StateStream(bool writing) : _writing(writing) {}
    bool IsWriting() const { return _writing; }
    bool IsReading() const { return !_writing; }
    void SendNext(Value value) { _values.push_back(std::move(value)); }
    // The next received value; an empty value when none is left.
    Value ReceiveNext();
    size_t Count() const { return _values.size(); }

private:
    bool _writing;
    std::deque<Value> _values;
};

struct MessageInfo {
    double sentServerTime = 0.0;
};

class IObservedState {
public:
    virtual ~IObservedState() = default;
    virtual void OnSerializeState(StateStream& stream, const MessageInfo& info) = 0;
};

class NetworkBehaviour : public Component {
    NAURO_TYPE(NetworkBehaviour, Component)
public:
    // The view on this object (kept once found), or null when it has none.
    NetworkView* GetNetworkView();
    bool HasNetworkView() { return GetNetworkView() != nullptr; }

private:
    Ref<NetworkView> _view;
};

} // namespace engine::net
