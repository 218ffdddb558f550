#include "game/ar/PermissionsManager.h"

#include "device/android/Android.h"

bool PermissionsManager::CameraPermissionAccepted() const {
    return device::Android::HasUserAuthorizedPermission(device::Android::CameraPermission);
}

void PermissionsManager::AskCameraPermission(Callback onPermissionAccept, Callback onPermissionDenied) {
    StartRoutine(AskPermissions(std::move(onPermissionAccept), std::move(onPermissionDenied)));
}

Routine PermissionsManager::AskPermissions(Callback onPermissionAccept, Callback onPermissionDenied) {
    if (CameraPermissionAccepted()) {
        if (onPermissionAccept) onPermissionAccept();
        co_return;
    }
    device::Android::RequestUserPermission(device::Android::CameraPermission);
    co_await engine::Seconds(1.0f);
    if (CameraPermissionAccepted()) {
        if (onPermissionAccept) onPermissionAccept();
    } else if (onPermissionDenied) {
        onPermissionDenied();
    }
}
