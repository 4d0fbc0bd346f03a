#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/render/AnimatorController.h"

namespace ballpoint {

// Named float, integer and bool parameters and per-layer weights, as declared by its controller.
// Without a controller there is nothing to set: writes are ignored and reads give 0. A parameter
// the controller lacks is ignored and each such write logs "Parameter 'NAME' does not exist.". Layer
// indices outside the controller's layers are ignored.
class Animator final : public Component {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<Animator>& describer);

    Animator() = default;
    explicit Animator(std::shared_ptr<AnimatorController> controller) { SetController(std::move(controller)); }

    const std::shared_ptr<AnimatorController>& Controller() const { return _controller; }
    // Resets every parameter and layer weight to the controller's defaults.
    void SetController(std::shared_ptr<AnimatorController> controller);
    bool HasController() const { return _controller != nullptr; }

    bool HasParameter(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    int LayerCount() const { return static_cast<int>(_weights.size()); }
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

private:
    int Find(std::string_view name) const;
    void Write(std::string_view name, float value);

    std::shared_ptr<AnimatorController> _controller;
    std::vector<float> _values;
    std::vector<float> _weights;
};

}  // namespace ballpoint
