#pragma once
// The camera permission: tested, asked for with a one-second settle time before the answer is read, and the
// app's page of the system settings, where a user who refused can still grant it.
#include <functional>

#include "game/Prelude.h"

class PermissionsManager : public engine::Component {
    NAURO_TYPE(PermissionsManager, engine::Component)
public:
    using Callback = std::function<void()>;

    static void Describe(engine::TypeBuilder<PermissionsManager>& t) {
        t.Method("OpenPermissionSettings", &PermissionsManager::OpenPermissionSettings);
    }

    // The component set when it was created.
    static PermissionsManager* Instance() { return _instance.Get(); }

    // Whether the user has granted "android.permission.CAMERA".
    bool CameraPermissionAccepted() const;
    // Exactly one callback runs per request (each may be empty): accept at once when already granted,
    // otherwise the answer read 1 s of game time after the request.
    void AskCameraPermission(Callback onPermissionAccept, Callback onPermissionDenied);
    // Opens the app's details page in the system settings; a failure is a logged warning and nothing more.
    void OpenPermissionSettings();

protected:
    void Awake() override { _instance = this; }

private:
    Routine AskPermissions(Callback onPermissionAccept, Callback onPermissionDenied);

    static inline Ref<PermissionsManager> _instance;
};
