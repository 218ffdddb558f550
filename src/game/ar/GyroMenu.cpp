#include "game/ar/GyroMenu.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

GyroMenu* GyroMenu::Instance() {
    if (!_instance) _instance = engine::FindObjectOfType<GyroMenu>();
    return _instance.Get();
}

Quaternion GyroMenu::ReadGyroscopeRotation() {
    // glm quaternions take (w, x, y, z): q1 is (0.5, 0.5, -0.5, 0.5) and q2 (0, 0, 1, 0) as (x, y, z, w).
    const Quaternion q1(0.5f, 0.5f, 0.5f, -0.5f);
    const Quaternion q2(0.0f, 0.0f, 0.0f, 1.0f);
    return q1 * engine::Input::Gyro().Attitude() * q2;
}

void GyroMenu::Awake() {
    // In the editor the view is moved by hand.
    if (Application::isEditor) SetEnabled(false);
    _instance = this;
    _thisCamera = GetComponent<engine::Camera>();
}

void GyroMenu::OnEnable() {
    engine::Input::Gyro().enabled = true;
    engine::Input::GetCompass().enabled = false;
    Debug::Log("activated gyro!");
}

void GyroMenu::OnDisable() {
    engine::Input::Gyro().enabled = false;
    engine::Input::GetCompass().enabled = false;
    Debug::Log("deactivated gyro!");
}

void GyroMenu::Update() {
    if (engine::Input::GetCompass().enabled) engine::Input::GetCompass().enabled = false;
    Transform& t = GetTransform();
    t.SetLocalRotation(ReadGyroscopeRotation());
    Vector3 euler = t.GetLocalEulerAngles();
    // A reading of exactly zero is the gyroscope not having answered yet.
    if (!_gotFirstYAngle && euler != Vector3(0.0f)) {
        _yOffset = euler.y - 180.0f;
        _gotFirstYAngle = true;
    }
    euler.y -= _yOffset;
    t.SetLocalEulerAngles(euler);
}
