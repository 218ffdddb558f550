/*
 * Ties the device services to the engine's frame: web requests, Android and analytics are updated
 * in that order at input, and preferences are saved at frame end, on pause and before a scene
 * unloads. From construction to destruction it also passes Android messages on to scene objects.
 */
#include "device/common/DeviceFrame.h"

#include "device/analytics/Analytics.h"
#include "device/android/Android.h"
#include "device/http/Http.h"
#include "device/prefs/Prefs.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace device {

DeviceFrame::DeviceFrame() {
    Android::SetMessageSink([](const std::string& object, const std::string& method, const std::string& message) {
        // The target is looked up by name for each message, so no object pointer is kept across
        // scene changes.
        engine::GameObject* target = engine::GameObject::Find(object);
        if (!target) {
            engine::Debug::LogError("ERROR: a platform message for '" + object + "." + method +
                                    "' found no such object in the scene.");
            return;
        }
        target->SendMessage(method, engine::Value(message));
    });
}

// Clears the sink the constructor set, so the handler's registration ends with this object.
DeviceFrame::~DeviceFrame() { Android::SetMessageSink(nullptr); }

void DeviceFrame::OnInput() {
    Http::Update();
    Android::Update();
    Analytics::Update();
}

void DeviceFrame::OnFrameEnd() { Prefs::Save(); }

void DeviceFrame::OnApplicationPause(bool) { Prefs::Save(); }

void DeviceFrame::OnSceneUnloading(engine::Scene&) { Prefs::Save(); }

void AttachDeviceServices(engine::Engine& engine) { engine.GetSystem<DeviceFrame>(); }

} // namespace device
