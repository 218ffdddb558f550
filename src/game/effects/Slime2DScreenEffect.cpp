/*
 * Shows slime splashes on a pair of images that trade the front and back roles. A new level
 * prepares the back image and runs its frame animation while the front one fades; when that
 * animation ends, HandleBackAnimated swaps the pair, marks the covered screen area dirty in the
 * manager and starts the gravity tween. The manager in turn calls SetActiveSlime or ClearEffect
 * when the share of dirt crosses a threshold. The material tweens write through raw pointers, so a
 * tween must be killed before the material it writes to is replaced.
 */
#include "game/effects/Slime2DScreenEffect.h"

#include <numbers>
#include <string>
#include <utility>

#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "game/effects/SlimeEffectManager.h"

void Slime2DScreenEffect::Describe(TypeBuilder<Slime2DScreenEffect>& t) {
    t.Field("slimeAnchors", &Slime2DScreenEffect::slimeAnchors)
        .Field("tweenDurationGravity", &Slime2DScreenEffect::tweenDurationGravity)
        .Field("targetValueGravity", &Slime2DScreenEffect::targetValueGravity)
        .Field("tweenDurationFrameAnimation", &Slime2DScreenEffect::tweenDurationFrameAnimation)
        .Field("targetValueFrameAnimation", &Slime2DScreenEffect::targetValueFrameAnimation)
        .Field("tweenDurationFade", &Slime2DScreenEffect::tweenDurationFade)
        .Field("slimeImageFront", &Slime2DScreenEffect::slimeImageFront)
        .Field("slimeImageBack", &Slime2DScreenEffect::slimeImageBack);
    t.Method("ClearEffect", &Slime2DScreenEffect::ClearEffect)
        .Method("ClearEffectImmediately", &Slime2DScreenEffect::ClearEffectImmediately);
}

void Slime2DScreenEffect::Awake() {
    // The highest valid level index: four anchors give 3. An empty list gives -1, which makes
    // IncreaseEffectIntensity stop at its first test.
    maxIntensity = static_cast<int>(slimeAnchors.size()) - 1;
    slimeEffectManager = engine::FindObjectOfType<SlimeEffectManager>();
}

SlimeEffectManager* Slime2DScreenEffect::Manager() {
    // The two halves find each other when created, in either order.
    if (!slimeEffectManager) slimeEffectManager = engine::FindObjectOfType<SlimeEffectManager>();
    return slimeEffectManager.Get();
}

void Slime2DScreenEffect::Update() {
    engine::ui::Image* front = slimeImageFront.Get();
    SlimeEffectManager* manager = Manager();
    // The mask is bound again every frame because a swap or a new material copy can put a
    // different material on the front image.
    if (front && manager && front->GetGameObject().IsActiveInHierarchy() && front->material)
        front->material->SetTexture("_Mask", manager->MaskTexture());
}

// Setting false changes the flag silently; the false event is raised by ClearEffect and
// ClearEffectImmediately.
void Slime2DScreenEffect::SetActiveSlime(bool value) {
    _activeSlime = value;
    if (value && EventSlimeActivated.HasListeners()) EventSlimeActivated.Raise(true);
}

// The level is stored even when FadeInLevel refuses it. The splash marks its dirt when the back
// animation completes, and by then the manager must find the new level here to pick the matching
// threshold.
void Slime2DScreenEffect::SetLevel(int level, engine::Material* material) {
    FadeInLevel(level, material);
    currentIntensity = level;
    Debug::Log("[" + std::to_string(Time::frameCount) + "]: [Slime2DScreenEffect::SetLevel] Set slime level to {" +
               std::to_string(level) + "}");
}

void Slime2DScreenEffect::IncreaseEffectIntensity(engine::Material* material) {
    if (currentIntensity >= maxIntensity) {
        Debug::Log("[Slime2DScreenEffect::IncreaseEffectIntensity] Max intensity reached, can't increase intensity "
                   "anymore!");
        return;
    }
    Debug::Log("[Slime2DScreenEffect::IncreaseEffectIntensity] Next intensity: " +
               std::to_string(currentIntensity + 1));
    FadeInLevel(currentIntensity + 1, material);
    ++currentIntensity;
}

// The lookup goes by the image's present role, which works because HandleBackAnimated swaps the
// owned copies together with the images.
std::unique_ptr<engine::Material>& Slime2DScreenEffect::OwnedMaterialOf(const engine::ui::Image& image) {
    return &image == slimeImageFront.Get() ? _frontOwned : _backOwned;
}

engine::Material* Slime2DScreenEffect::GiveOwnMaterial(engine::ui::Image& image, const engine::Material& source) {
    std::unique_ptr<engine::Material>& owned = OwnedMaterialOf(image);
    // Nothing may still write into the copy being replaced (the back animation is killed before this).
    if (owned && _gravityMaterial == owned.get()) _gravityTweener.Kill();
    auto copy = std::make_unique<engine::Material>(source);
    // The image is pointed at the new copy before the move below frees the old one. Working on a
    // copy keeps the tweened shader values out of the source material.
    image.material = copy.get();
    owned = std::move(copy);
    return image.material;
}

engine::Tween Slime2DScreenEffect::FadeAlpha(engine::ui::Image& image, float duration) {
    // The tween belongs to this effect (it dies with it) and checks the image it fades for life.
    Ref<engine::ui::Image> ref(&image);
    // If the image has gone, the getter returns an all-zero colour and the setter does nothing.
    return engine::Tween::Alpha(
        this, [ref] { return ref ? ref->GetColor() : Color(0.0f); },
        [ref](const Color& c) {
            if (ref) ref->SetColor(c);
        },
        0.0f, duration);
}

// Both checks come before the first change, so a refused level leaves the running splash and its
// tweens untouched. A hit during the back animation restarts it on the same back image, since the
// swap has not happened yet.
void Slime2DScreenEffect::FadeInLevel(int level, engine::Material* material) {
    engine::ui::Image* front = slimeImageFront.Get();
    engine::ui::Image* back = slimeImageBack.Get();
    if (!front || !back) {
        Debug::LogError("[Slime2DScreenEffect] Both slime images must be set in the content.");
        return;
    }
    if (level < 0 || level >= static_cast<int>(slimeAnchors.size())) {
        Debug::LogError("[Slime2DScreenEffect] No slime anchors for level " + std::to_string(level) + " (" +
                        std::to_string(slimeAnchors.size()) + " entries); the splash is not shown.");
        return;
    }
    frontTweener.Kill();
    frontTweener =
        FadeAlpha(*front, tweenDurationFrameAnimation).OnComplete([this] { frontTweener = engine::Tween(); });

    // The running back animation writes into the material that may be replaced next.
    backTweener.Kill();
    // Without a new material the image keeps the one it has, and the writes below go to that one.
    if (material) GiveOwnMaterial(*back, *material);
    if (engine::Material* m = back->material) {
        m->SetFloat("_frame_anim", 0.0f);
        m->SetFloat("_Rotation", Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>));
    }
    engine::ui::RectTransform& rect = back->GetRectTransform();
    rect.SetAnchorMin(slimeAnchors[static_cast<size_t>(level)].anchorMin);
    rect.SetAnchorMax(slimeAnchors[static_cast<size_t>(level)].anchorMax);
    // The last swap switched this image off and a fade may have left it at alpha 0, so both are
    // undone here.
    back->GetGameObject().SetActive(true);
    back->SetAlpha(1.0f);

    // Read after GiveOwnMaterial, because the tween captures this pointer and an earlier one could
    // refer to the freed copy.
    engine::Material* m = back->material;
    if (m) m->SetFloat("_gravity", targetValueGravity.x);
    backTweener = engine::Tween::Float(this, 0.0f, targetValueFrameAnimation, tweenDurationFrameAnimation,
                                       [m](float v) {
                                           if (m) m->SetFloat("_frame_anim", v);
                                       })
                      .SetEase(engine::Ease::InCubic)
                      .OnComplete([this] { HandleBackAnimated(); });
}

void Slime2DScreenEffect::HandleBackAnimated() {
    backTweener = engine::Tween();
    std::swap(slimeImageFront, slimeImageBack);
    // The copies must follow their images: otherwise the next GiveOwnMaterial for the back image
    // would free the copy that the visible front image uses.
    std::swap(_frontOwned, _backOwned);
    if (engine::ui::Image* oldFront = slimeImageBack.Get()) oldFront->GetGameObject().SetActive(false);
    engine::ui::Image* front = slimeImageFront.Get();
    SlimeEffectManager* manager = Manager();
    if (!front) return;
    if (manager) {
        const engine::Rect r = manager->GetScreenCoordinates(front->GetRectTransform());
        manager->UpdateDirtMap(r, true);
        if (engine::Material* m = front->material) {
            const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
            // The splash's rectangle as fractions of the screen: at x = 480 and 960 wide on a 1920
            // wide screen, the origin is 0.25 and the scale factor 0.5.
            m->SetVector("_uvOrigin", engine::Vector4(r.x / w, r.y / h, 0.0f, 0.0f));
            m->SetVector("_uvScaleFactor", engine::Vector4(r.width / w, r.height / h, 0.0f, 0.0f));
        }
    }
    engine::Material* m = front->material;
    _gravityTweener.Kill();
    // Remembered so that GiveOwnMaterial can tell whether the gravity tween writes into the copy
    // it is about to free.
    _gravityMaterial = m;
    // The value starts from the same x that FadeInLevel set on this material, so nothing jumps
    // when the delay ends.
    _gravityTweener =
        engine::Tween::Float(this, targetValueGravity.x, targetValueGravity.y, tweenDurationGravity, [m](float v) {
            if (m) m->SetFloat("_gravity", v);
        }).SetDelay(GravityEffectDelay);
}

// With a front image, listeners hear false at once while ActiveSlime stays true until the fade
// completes, so the manager still accepts wiping during the fade.
void Slime2DScreenEffect::ClearEffect() {
    Debug::Log("Slime Fading Out!");
    if (engine::ui::Image* front = slimeImageFront.Get()) {
        frontTweener.Kill();
        frontTweener = FadeAlpha(*front, tweenDurationFade).OnComplete([this] {
            frontTweener = engine::Tween();
            ClearSlimeDirtMap();
        });
    }
    if (EventSlimeActivated.HasListeners()) EventSlimeActivated.Raise(false);
}

// Cleans the cells under the front splash's rectangle; dirt outside it stays in the grid.
void Slime2DScreenEffect::ClearSlimeDirtMap() {
    engine::ui::Image* front = slimeImageFront.Get();
    SlimeEffectManager* manager = Manager();
    if (front && manager) manager->UpdateDirtMap(manager->GetScreenCoordinates(front->GetRectTransform()), false);
    _activeSlime = false;
    Debug::Log("slimeScreenEffect.ActiveSlime = False!");
}

void Slime2DScreenEffect::ClearEffectImmediately() {
    Debug::Log("Clear slime instantly!");
    // A restart clears everything: no fade or splash still on its way may bring slime back afterwards.
    frontTweener.Kill();
    frontTweener = engine::Tween();
    backTweener.Kill();
    backTweener = engine::Tween();
    _gravityTweener.Kill();
    if (engine::ui::Image* front = slimeImageFront.Get()) front->SetAlpha(0.0f);
    if (engine::ui::Image* back = slimeImageBack.Get()) back->SetAlpha(0.0f);
    // The grid is cleaned without a threshold test, so this does not lead back into ClearEffect
    // and start a new fade after the kills above.
    if (SlimeEffectManager* manager = Manager()) manager->ClearWholeGrid();
    _activeSlime = false;
    if (EventSlimeActivated.HasListeners()) EventSlimeActivated.Raise(false);
}
