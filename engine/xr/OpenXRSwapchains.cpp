/*
 * Creates, cycles and destroys the per-view OpenGL swapchains of a stereo session. Create fills
 * _eyes in the runtime's view order; after that each frame pairs Acquire, which stores every eye's
 * current image index, with Release. Texture uses that index to pick the image to draw into. No
 * destructor frees the swapchains, so the owner has to call Destroy, also after a Create that
 * failed partway.
 */
#include "engine/xr/OpenXRSwapchains.h"

#include <algorithm>

#define XR_USE_GRAPHICS_API_OPENGL
#include <openxr/openxr_platform.h>

#include "engine/xr/OpenXRCall.h"

namespace ballpoint {

namespace {

// The engine draws plain 8-bit colour; a runtime that only offers sRGB images gets those.
constexpr std::int64_t GL_RGBA8_FORMAT = 0x8058;
constexpr std::int64_t GL_SRGB8_ALPHA8_FORMAT = 0x8C43;

}  // namespace

bool OpenXRSwapchains::Create(XrInstance instance, XrSystemId system, XrSession session) {
    std::uint32_t viewCount = 0;
    // A capacity of 0 asks only for the count; the second call then fills an array of that size.
    // Formats and images below are read the same way.
    if (!OpenXRSucceeded(xrEnumerateViewConfigurationViews(instance, system, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO, 0,
                                                           &viewCount, nullptr),
                         "counting the views")) {
        return false;
    }
    // The runtime expects each element's type to be set before it fills the array.
    std::vector<XrViewConfigurationView> views(viewCount, OpenXRStruct<XrViewConfigurationView>(XR_TYPE_VIEW_CONFIGURATION_VIEW));
    if (!OpenXRSucceeded(xrEnumerateViewConfigurationViews(instance, system, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO,
                                                           viewCount, &viewCount, views.data()),
                         "reading the views")) {
        return false;
    }
    std::uint32_t formatCount = 0;
    xrEnumerateSwapchainFormats(session, 0, &formatCount, nullptr);
    std::vector<std::int64_t> formats(formatCount);
    if (!OpenXRSucceeded(xrEnumerateSwapchainFormats(session, formatCount, &formatCount, formats.data()),
                         "reading the image formats")) {
        return false;
    }
    std::int64_t format = 0;
    // The order here decides, not the runtime's: if it lists sRGB first and plain RGBA8 second,
    // RGBA8 is still chosen.
    for (std::int64_t wanted : {GL_RGBA8_FORMAT, GL_SRGB8_ALPHA8_FORMAT}) {
        if (!format && std::find(formats.begin(), formats.end(), wanted) != formats.end()) format = wanted;
    }
    // Passing a fixed error code logs the failure and yields false in one step.
    if (!format) return OpenXRSucceeded(XR_ERROR_SWAPCHAIN_FORMAT_UNSUPPORTED, "choosing an image format");

    for (const XrViewConfigurationView& view : views) {
        Eye eye;
        auto info = OpenXRStruct<XrSwapchainCreateInfo>(XR_TYPE_SWAPCHAIN_CREATE_INFO);
        // The images are rendered to, sampled as textures and used as a copy source; a use not
        // declared here is not allowed later.
        info.usageFlags = XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT | XR_SWAPCHAIN_USAGE_SAMPLED_BIT |
                          XR_SWAPCHAIN_USAGE_TRANSFER_SRC_BIT;
        info.format = format;
        info.sampleCount = 1;
        info.width = view.recommendedImageRectWidth;
        info.height = view.recommendedImageRectHeight;
        info.faceCount = 1;
        info.arraySize = 1;
        info.mipCount = 1;
        if (!OpenXRSucceeded(xrCreateSwapchain(session, &info, &eye.swapchain), "creating a swapchain")) return false;
        eye.width = static_cast<int>(info.width);
        eye.height = static_cast<int>(info.height);
        std::uint32_t imageCount = 0;
        xrEnumerateSwapchainImages(eye.swapchain, 0, &imageCount, nullptr);
        std::vector<XrSwapchainImageOpenGLKHR> images(imageCount, OpenXRStruct<XrSwapchainImageOpenGLKHR>(XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR));
        const bool listed = OpenXRSucceeded(
            xrEnumerateSwapchainImages(eye.swapchain, imageCount, &imageCount,
                                       reinterpret_cast<XrSwapchainImageBaseHeader*>(images.data())),
            "reading a swapchain's images");
        // These are texture names owned by the runtime. They go away with the swapchain and must
        // not be deleted through OpenGL.
        for (const auto& image : images) eye.images.push_back(image.image);
        // Stored before the check below, so that Destroy also finds a swapchain whose images could
        // not be listed.
        _eyes.push_back(std::move(eye));
        if (!listed || imageCount == 0) return false;
    }
    return !_eyes.empty();
}

void OpenXRSwapchains::Destroy() {
    for (Eye& eye : _eyes) {
        if (eye.swapchain != XR_NULL_HANDLE) xrDestroySwapchain(eye.swapchain);
    }
    _eyes.clear();
    _acquired = false;
}

bool OpenXRSwapchains::Acquire() {
    for (Eye& eye : _eyes) {
        auto acquire = OpenXRStruct<XrSwapchainImageAcquireInfo>(XR_TYPE_SWAPCHAIN_IMAGE_ACQUIRE_INFO);
        if (!OpenXRSucceeded(xrAcquireSwapchainImage(eye.swapchain, &acquire, &eye.acquired), "acquiring an image")) return false;
        auto wait = OpenXRStruct<XrSwapchainImageWaitInfo>(XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO);
        // An expired timeout is a qualified success that OpenXRSucceeded would let through;
        // waiting without limit keeps that case from arising.
        wait.timeout = XR_INFINITE_DURATION;
        if (!OpenXRSucceeded(xrWaitSwapchainImage(eye.swapchain, &wait), "waiting for an image")) return false;
    }
    // Set only once every eye has an image that is ready to be written.
    _acquired = true;
    return true;
}

void OpenXRSwapchains::Release() {
    // Without a completed Acquire there is nothing to give back, so a second Release in a row does
    // nothing.
    if (!_acquired) return;
    for (Eye& eye : _eyes) {
        auto release = OpenXRStruct<XrSwapchainImageReleaseInfo>(XR_TYPE_SWAPCHAIN_IMAGE_RELEASE_INFO);
        // The result is ignored on purpose: a failure is logged and the remaining eyes are still
        // released.
        OpenXRSucceeded(xrReleaseSwapchainImage(eye.swapchain, &release), "releasing an image");
    }
    _acquired = false;
}

}  // namespace ballpoint
