#pragma once

#include <cstdint>
#include <vector>

#include <openxr/openxr.h>

namespace ballpoint {

// One swapchain of OpenGL images per view, at the runtime's recommended size. Between Acquire
// and Release each view has one image to draw into.
class OpenXRSwapchains {
public:
    struct Eye {
        XrSwapchain swapchain = XR_NULL_HANDLE;
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> images;
        std::uint32_t acquired = 0;
    };

    bool Create(XrInstance instance, XrSystemId system, XrSession session);
    void Destroy();
    bool Acquire();
    void Release();
    bool Acquired() const { return _acquired; }

    const std::vector<Eye>& Eyes() const { return _eyes; }
    std::uint32_t Texture(std::size_t eye) const { return _eyes[eye].images[_eyes[eye].acquired]; }

private:
    std::vector<Eye> _eyes;
    bool _acquired = false;
};

}  // namespace ballpoint
