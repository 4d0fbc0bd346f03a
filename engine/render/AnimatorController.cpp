/*
 * Builds a new hand controller on each call, so callers do not share one. Only the base layer
 * starts with any weight.
 */
#include "engine/render/AnimatorController.h"

namespace ballpoint {

std::shared_ptr<AnimatorController> AnimatorController::Hand() {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Hand";
    controller->parameters = {{"Flex", AnimatorParameterType::Float, 0.0f}, {"Pose", AnimatorParameterType::Int, 0.0f}};
    controller->layers = {{"Base", 1.0f}, {"Thumb", 0.0f}, {"Point", 0.0f}};
    return controller;
}

}  // namespace ballpoint
