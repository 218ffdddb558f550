#pragma once
// A sprite on the UI, named as the content names it, with a fill that radial and bar meters use.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
    NAURO_TYPE(Image, Graphic)
public:
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    static void Describe(TypeBuilder<Image>& t);

    const std::string& GetSprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    // The visible fraction of a filled image, in [0, 1].
    float GetFillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

protected:
    void Awake() override;

private:
    std::string _sprite;
    float _fillAmount = 1.0f;
};

} // namespace engine::ui
