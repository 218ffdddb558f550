/*
 * Asks Android for the camera permission and opens the app's system settings page through Java
 * calls. The request runs as a routine that reports through one of two callbacks, while the
 * settings page is reached by a chain of steps that stops at the first failure and logs it.
 */
#include "game/ar/PermissionsManager.h"

#include "device/android/Android.h"
#include "device/android/JavaBridge.h"

bool PermissionsManager::CameraPermissionAccepted() const {
    return device::Android::HasUserAuthorizedPermission(device::Android::CameraPermission);
}

void PermissionsManager::AskCameraPermission(Callback onPermissionAccept, Callback onPermissionDenied) {
    // The callbacks are moved into the routine, which needs them after this call has returned.
    StartRoutine(AskPermissions(std::move(onPermissionAccept), std::move(onPermissionDenied)));
}

Routine PermissionsManager::AskPermissions(Callback onPermissionAccept, Callback onPermissionDenied) {
    if (CameraPermissionAccepted()) {
        // With the permission already granted, the callback runs without a request or a wait.
        if (onPermissionAccept) onPermissionAccept();
        co_return;
    }
    device::Android::RequestUserPermission(device::Android::CameraPermission);
    // The request hands back no answer here, so the permission is read once more after a second,
    // and its state then picks the callback. Either callback may be empty.
    co_await engine::Seconds(1.0f);
    if (CameraPermissionAccepted()) {
        if (onPermissionAccept) onPermissionAccept();
    } else if (onPermissionDenied) {
        onPermissionDenied();
    }
}

void PermissionsManager::OpenPermissionSettings() {
    using device::JavaClass;
    using device::JavaObject;
    using device::JavaValue;
    // Handles are released in reverse order of declaration, the latest first, also after a failed step.
    std::string failure;
    JavaClass player(device::Android::PlayerClass);
    device::JavaResult activityResult = player.GetStatic("currentActivity");
    JavaObject activity = activityResult.ok() ? activityResult.TakeObject() : JavaObject();
    // A successful read can still give a null activity. That case has no Java error to report, so
    // it gets its own text.
    if (!activityResult.ok() || activity.IsNull()) {
        failure = activityResult.ok() ? "no current activity" : activityResult.error();
    } else if (device::JavaResult package = activity.Call("getPackageName"); !package.ok()) {
        failure = package.error();
    } else {
        JavaClass uriClass("android.net.Uri");
        // Builds a URI of scheme, name and no fragment: the package com.example.game gives
        // package:com.example.game, which tells the settings page which app to show.
        device::JavaResult uriResult =
            uriClass.CallStatic("fromParts", {std::string("package"), package.AsString(), JavaValue{}});
        JavaObject uri = uriResult.ok() ? uriResult.TakeObject() : JavaObject();
        if (!uriResult.ok()) {
            failure = uriResult.error();
        } else {
            JavaObject intent("android.content.Intent",
                              {std::string(device::Android::ApplicationDetailsSettings), JavaValue{uri.ref()}});
            // A constructor returns no result object, so its failure shows as a null handle and
            // the error is read from the object itself.
            if (intent.IsNull()) {
                failure = intent.error();
            } else if (device::JavaResult r =
                           intent.Call("addCategory", {std::string("android.intent.category.DEFAULT")});
                       !r.ok()) {
                failure = r.error();
            } else if (device::JavaResult f = intent.Call("setFlags", {std::int32_t{268435456}}); !f.ok()) {
                failure = f.error();
            } else if (device::JavaResult s = activity.Call("startActivity", {JavaValue{intent.ref()}}); !s.ok()) {
                failure = s.error();
            }
        }
    }
    // Each failed step fills this text and skips the steps after it, so an empty one means that
    // startActivity was reached and reported no error.
    if (!failure.empty()) Debug::LogWarning("OpenPermissionSettings FAILED: " + failure);
}
