/*
 * Runs the health, hit reaction and death fade of one weak point. Damage only passes a hit to the
 * owning node and pushes the object; health drops in ForcedDamage, which calls Kill at zero.
 * Update then plays the result, with the fade taking precedence over the flash. Both count up in
 * _colorLerpValue, which is why ForcedDamage and Kill set it back to 0.
 */
#include "game/enemies/EnemyWeakPoint.h"

#include "engine/math/VectorMath.h"
#include "engine/render/Renderer.h"
#include "game/behaviours/EnemyBehaviourWeakPoints.h"

namespace {
constexpr const char* kColorProperty = "_Color";
constexpr const char* kSpeedProperty = "_Speed";
} // namespace

void EnemyWeakPoint::Describe(TypeBuilder<EnemyWeakPoint>& t) {
    t.Field("isShootable", &EnemyWeakPoint::isShootable)
        .Field("damagePushbackRotationForce", &EnemyWeakPoint::damagePushbackRotationForce)
        .Field("interactibleColor", &EnemyWeakPoint::interactibleColor)
        .Field("arrowOffset", &EnemyWeakPoint::arrowOffset);
}

// Taken before anything here changes the scale; Reset and the death fade both use it.
void EnemyWeakPoint::Awake() { _initScale = GetTransform().GetLocalScale(); }

void EnemyWeakPoint::Setup(EnemyBehaviourWeakPoints* behaviour, int initHealth, float damagePushForce,
                           const Color& color, bool showHealthBars, bool useSideArrow, bool startsUnshootable) {
    _assignedBehaviour = behaviour;
    _initLocalRot = GetTransform().GetLocalRotation();
    _renderer = GetComponent<engine::MeshRenderer>();
    _propBlock = engine::MaterialPropertyBlock();
    _initHealth = _health = initHealth;
    damagePushbackRotationForce = damagePushForce;
    interactibleColor = color;
    // Shootable for now even when startsUnshootable is set; that flag takes effect at the next
    // OnEnable.
    isShootable = true;
    _clearColor = engine::Colors::black;
    _startsUnshootable = startsUnshootable;
    if (useSideArrow) arrowOffset = Vector3(0.75f, 0.0f, 0.0f);
    _showHealthBars = showHealthBars;
    _spawnTime = Time::time;
    // Raised last, so listeners see every value already set.
    if (EventWeakpointSetup.HasListeners()) EventWeakpointSetup.Raise(this);
}

void EnemyWeakPoint::OnEnable() {
    if (!_active) return;
    if (EventWeakpointEnabled.HasListeners()) EventWeakpointEnabled.Raise(this);
    // Works once per Setup: the flag clears itself, so later activations leave isShootable alone.
    // The event above goes out before the change.
    if (_startsUnshootable) {
        isShootable = false;
        _startsUnshootable = false;
    }
}

void EnemyWeakPoint::OnDisable() {
    if (EventWeakpointDisabled.HasListeners()) EventWeakpointDisabled.Raise(this);
}

void EnemyWeakPoint::Update() {
    if (!_active) return;
    Transform& t = GetTransform();
    // Covers a quarter of the remaining turn each frame, so a push of 40 degrees shrinks to 30,
    // then 22.5.
    t.SetLocalRotation(engine::Slerp(t.GetLocalRotation(), _initLocalRot, _DAMAGE_LERP_SPEED));
    if (_isDead)
        DeathFadeStep();
    else if (_showingVisualDamage)
        DamageFlashStep();
}

void EnemyWeakPoint::DeathFadeStep() {
    if (_colorLerpValue >= _MAX_SCALE) return;
    // The fade runs in real time (the game delta over the time scale). While paused that quotient is 0 / 0, so
    // the fade holds, as everything else on screen does, instead of writing NaN into the scale and the colour.
    if (Time::timeScale <= 0.0f) return;
    // A game delta of 0.01 at time scale 0.5 is 0.02 real seconds. At a colour speed of 2, that
    // adds 0.04 to the counter, and the whole fade takes half a real second.
    const float realDelta = Time::deltaTime / Time::timeScale;
    Transform& t = GetTransform();
    t.SetLocalScale(engine::Lerp(t.GetLocalScale(), _initScale, Mathf::Clamp01(realDelta * _DYING_SCALE_LERP_SPEED)));
    _colorLerpValue += realDelta * _DYING_COLOR_LERP_SPEED;
    _propBlock.SetColor(kColorProperty, engine::Lerp(interactibleColor, _clearColor, _colorLerpValue));
    engine::Renderer* renderer = _renderer.Get();
    if (!renderer) return;
    if (engine::Material* own = renderer->GetMaterial()) own->SetFloat(kSpeedProperty, 0.0f);
    renderer->SetPropertyBlock(_propBlock);
}

// Each step blends from the colour the last one left, so red gives way faster than the counter
// alone suggests. At 6 per second the flash ends after about a sixth of a second.
void EnemyWeakPoint::DamageFlashStep() {
    _colorLerpValue += Time::deltaTime * kDamageFlashSpeed;
    _damageColor = engine::Lerp(_damageColor, interactibleColor, _colorLerpValue);
    if (engine::Renderer* renderer = _renderer.Get()) {
        // Reads the renderer's current block first, so that only the colour changes and other
        // values in it survive.
        renderer->GetPropertyBlock(_propBlock);
        _propBlock.SetColor(kColorProperty, _damageColor);
        renderer->SetPropertyBlock(_propBlock);
    }
    if (_colorLerpValue >= _MAX_SCALE) ShowingVisualDamage(false);
}

void EnemyWeakPoint::ShowingVisualDamage(bool value) {
    _showingVisualDamage = value;
    // Set on ending as well as starting, so the next flash begins from full red.
    _damageColor = engine::Colors::red;
}

// Health is not clamped: 3 less 5 leaves -2. The dead test keeps further hits from raising the
// kill event again.
void EnemyWeakPoint::ForcedDamage(int damage, int group) {
    ShowingVisualDamage(true);
    _health -= damage;
    _colorLerpValue = 0.0f;
    if (_health <= 0 && !_isDead) Kill(group);
}

// Without an owning node no health is lost, but the push and the damaged event still happen.
void EnemyWeakPoint::Damage(int damage, int group) {
    if (EnemyBehaviourWeakPoints* behaviour = _assignedBehaviour.Get())
        behaviour->DamageWeakSpot(this, damage, group);
    else
        Debug::LogWarning("EnemyWeakPoint '" + GetGameObject().name + "' was damaged before it was set up.");
    Push();
    if (EventWeakpointDamaged.HasListeners()) EventWeakpointDamaged.Raise(this, group, damage);
}

void EnemyWeakPoint::Push() {
    // Flips the stored sign about half the time, and the flipped value stays for the next push. A
    // force of 10 turns both angles by +10 or both by -10, and Update springs the object back.
    if (Random::Range(-1.0f, 1.0f) <= 0.0f) damagePushbackRotationForce = -damagePushbackRotationForce;
    Transform& t = GetTransform();
    Vector3 angles = t.GetLocalEulerAngles();
    angles.x += damagePushbackRotationForce;
    angles.y += damagePushbackRotationForce;
    t.SetLocalEulerAngles(angles);
}

// Zeroing the counter starts the fade from the beginning, even in the middle of a flash.
bool EnemyWeakPoint::Kill(int group) {
    isShootable = false;
    _colorLerpValue = 0.0f;
    _isDead = true;
    if (EventWeakpointKilled.HasListeners()) EventWeakpointKilled.Raise(group, Time::time - _spawnTime);
    return true;
}

void EnemyWeakPoint::Reset() {
    if (!_active) return;
    _isDead = false;
    _health = _initHealth;
    isShootable = true;
    _propBlock.SetColor(kColorProperty, interactibleColor);
    if (engine::Renderer* renderer = _renderer.Get()) renderer->SetPropertyBlock(_propBlock);
    // A starting scale of zero is not restored, as it would make the weak point invisible.
    if (_initScale != Vector3(0.0f)) GetTransform().SetLocalScale(_initScale);
    // The time alive reported by Kill counts from here again.
    _spawnTime = Time::time;
}

// The new colour shows at once and is also where a flash ends and a death fade begins.
void EnemyWeakPoint::SetColor(const Color& color) {
    interactibleColor = color;
    _propBlock.SetColor(kColorProperty, color);
    if (engine::Renderer* renderer = _renderer.Get()) renderer->SetPropertyBlock(_propBlock);
}

void EnemyWeakPoint::SetActive(bool value) {
    _active = value;
    // This overwrites interactibleColor, so switching back on does not bring the old colour back;
    // the caller has to set it with SetColor.
    if (!value) SetColor(_clearColor);
}
