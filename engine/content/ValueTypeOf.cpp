/*
 * Holds the single shared instance for each kind whose C++ type is fixed. Each is a function-local
 * static, built on the first call, so use during the start-up of other static objects is fine.
 */
#include "engine/content/ValueTypeOf.h"

namespace ballpoint {

const ValueType& BoolValueType() {
    static const PlainValueType<bool> type(ValueKind::Bool);
    return type;
}

const ValueType& TextValueType() {
    static const PlainValueType<std::string> type(ValueKind::Text);
    return type;
}

const ValueType& Vector2ValueType() {
    static const PlainValueType<Vector2> type(ValueKind::Vector2);
    return type;
}

const ValueType& Vector3ValueType() {
    static const PlainValueType<Vector3> type(ValueKind::Vector3);
    return type;
}

const ValueType& Vector4ValueType() {
    static const PlainValueType<Vector4> type(ValueKind::Vector4);
    return type;
}

const ValueType& RotationValueType() {
    static const PlainValueType<Quaternion> type(ValueKind::Rotation);
    return type;
}

const ValueType& ColourValueType() {
    static const PlainValueType<Color> type(ValueKind::Colour);
    return type;
}

const ValueType& LayerValueType() {
    // Shares its C++ type with ordinary integers, so ValueTypeOf<int> does not lead here; a layer
    // field has to ask for this type by name. The same holds for the layer mask.
    static const PlainValueType<int> type(ValueKind::Layer);
    return type;
}

const ValueType& LayerMaskValueType() {
    static const PlainValueType<std::uint32_t> type(ValueKind::LayerMask);
    return type;
}

}  // namespace ballpoint
