#pragma once

#include <string_view>

#include <openxr/openxr.h>

namespace ballpoint {

// An OpenXR structure of that type with every other member zero.
template <class T>
T OpenXRStruct(XrStructureType type, void* next = nullptr) {
    T value{};
    value.type = type;
    value.next = next;
    return value;
}

// Logs a failed call with what was being done; true when the call succeeded (a qualified success
// such as XR_SESSION_NOT_FOCUSED counts).
bool OpenXRSucceeded(XrResult result, std::string_view what);

}  // namespace ballpoint
