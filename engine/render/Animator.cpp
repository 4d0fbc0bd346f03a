/*
 * Holds parameter values and layer weights in two arrays that run parallel to the controller's
 * lists. SetController fills both from the defaults, and access by name then goes through Find.
 * The typed setters and getters share the same float storage and do not check a parameter's
 * declared type.
 */
#include "engine/render/Animator.h"

#include <cmath>
#include <string>

#include "engine/content/Registration.h"
#include "engine/core/Log.h"

namespace ballpoint {

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    // Cleared before the null test, so that removing the controller also drops the old values and
    // brings LayerCount to 0.
    _values.clear();
    _weights.clear();
    if (!_controller) return;
    for (const AnimatorParameter& parameter : _controller->parameters) _values.push_back(parameter.defaultValue);
    for (const AnimatorLayer& layer : _controller->layers) _weights.push_back(layer.defaultWeight);
}

// The result doubles as an index into _values, so the controller's parameter list must not grow
// after SetController. If two parameters share a name, the first one is found.
int Animator::Find(std::string_view name) const {
    if (!_controller) return -1;
    for (std::size_t i = 0; i < _controller->parameters.size(); ++i) {
        if (_controller->parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool Animator::HasParameter(std::string_view name) const { return Find(name) >= 0; }

void Animator::Write(std::string_view name, float value) {
    if (!_controller) return;
    const int index = Find(name);
    if (index < 0) {
        Log::Warning("Parameter '" + std::string(name) + "' does not exist.");
        return;
    }
    _values[static_cast<std::size_t>(index)] = value;
}

void Animator::SetFloat(std::string_view name, float value) { Write(name, value); }

float Animator::GetFloat(std::string_view name) const {
    const int index = Find(name);
    return index < 0 ? 0.0f : _values[static_cast<std::size_t>(index)];
}

void Animator::SetInteger(std::string_view name, int value) { Write(name, static_cast<float>(value)); }

// Rounds to the nearest integer rather than cutting off, so a stored 2.6 reads as 3.
int Animator::GetInteger(std::string_view name) const { return static_cast<int>(std::lround(GetFloat(name))); }

void Animator::SetBool(std::string_view name, bool value) { Write(name, value ? 1.0f : 0.0f); }

// Any value other than 0 reads as true, including a 0.25 written by SetFloat.
bool Animator::GetBool(std::string_view name) const { return GetFloat(name) != 0.0f; }

void Animator::SetLayerWeight(int layer, float weight) {
    // Only the index is checked; the weight is stored as given, without clamping.
    if (layer < 0 || layer >= LayerCount()) return;
    _weights[static_cast<std::size_t>(layer)] = weight;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    return _weights[static_cast<std::size_t>(layer)];
}

namespace {
const ComponentRegistration<Animator> REGISTRATION("Animator");
}  // namespace

void Animator::Describe(Describer<Animator>& describer) {
    describer.Property("controller", &Animator::Controller, &Animator::SetController);
}

}  // namespace ballpoint
