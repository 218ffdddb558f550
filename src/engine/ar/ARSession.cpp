/*
 * Forwards the session's state queries and reset to the current engine's simulated world, and
 * enters or leaves that world's session list as the component is switched on or off.
 */
#include "engine/ar/ARSession.h"

#include "engine/ar/SimulatedWorld.h"

namespace engine::ar {

ARSessionState ARSession::GetState() { return SimulatedWorld::Current().GetSessionState(); }
NotTrackingReason ARSession::GetNotTrackingReason() { return SimulatedWorld::Current().GetNotTrackingReason(); }
TrackingState ARSession::GetTrackingState() { return SimulatedWorld::Current().GetTrackingState(); }

void ARSession::Reset() { SimulatedWorld::Current().ResetSession(); }

void ARSession::OnEnable() { SimulatedWorld::Current().Register(this); }

void ARSession::OnDisable() {
    if (auto* world = Engine::Current().FindSystem<SimulatedWorld>()) world->Unregister(this);
}

} // namespace engine::ar
