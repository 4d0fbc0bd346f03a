#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ballpoint {

enum class AnimatorParameterType { Float, Int, Bool };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 0.0f;
};

// What an animator offers: its named parameters and its layers (layer 0 is the base layer). The
// poses themselves are produced by whatever reads the animator (the procedural hand model).
struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    // The controller hands use: float "Flex" (grip), integer "Pose" (a held pose), and the layers
    // "Base" (the pose's weight), "Thumb" (thumb lifted) and "Point" (index pointing).
    static std::shared_ptr<AnimatorController> Hand();
};

}  // namespace ballpoint
