#pragma once
// The engine's render pass: cameras and renderers register here. Each frame after LateUpdate it raises each
// enabled camera's pre-render event and tells renderers' objects when they enter or leave the main camera's
// view. It also keeps the per-engine drawing state: the active render texture, the pixel matrix, the screen's
// pixels, global shader values and the shaders found by name.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Camera;
class Renderer;
class RenderTexture;
class Shader;

class RenderSystem : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;
    static RenderSystem& Get() { return Engine::Current().GetSystem<RenderSystem>(); }

    void OnRender() override;
    // The visibility half of the render pass (benchmarks and tests call it alone).
    void UpdateVisibility();

    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    Camera* MainCamera();
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    size_t RendererCount() const { return _renderers.size(); }

    // Drawing state (see Graphics.h).
    Ref<RenderTexture> active;
    struct PixelMatrix {
        bool set = false; // unset: the target's own pixels
        float left = 0, right = 0, bottom = 0, top = 0;
    };
    PixelMatrix pixelMatrix;
    std::vector<PixelMatrix> matrixStack;
    // The screen's pixels, made on first use at engine::Screen's size.
    RenderTexture& ScreenBuffer();

    std::map<std::string, Color, std::less<>> globalColors;
    std::map<std::string, float, std::less<>> globalFloats;
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
    int warmUpCount = 0;

private:
    std::vector<Camera*> _cameras;
    std::vector<Renderer*> _renderers;
    std::vector<Ref<Renderer>> _leftVisible; // disabled while visible: told at the next pass
    std::vector<std::pair<Ref<Renderer>, bool>> _changes;
    std::vector<Ref<Component>> _receivers; // checked copies of a notified object's components, reused
    std::vector<Ref<Camera>> _renderOrder;
    std::unique_ptr<RenderTexture> _screen;
    Ref<Camera> _main;
};

} // namespace engine
