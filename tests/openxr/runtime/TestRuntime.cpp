// A small OpenXR runtime for tests: what the game's backend calls, driven by TestRuntimeScript.h.
// Swapchain images are GL textures made in the application's current context.

#include <GL/gl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#define XR_USE_GRAPHICS_API_OPENGL
#define XR_USE_PLATFORM_EGL
#include <EGL/egl.h>
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>

#include "tests/openxr/runtime/TestRuntimeScript.h"

#define GL_SRGB8_ALPHA8_VALUE 0x8C43
#define GL_RGBA8_VALUE 0x8058

namespace testxr {
namespace {

// The loader's side of the runtime interface (a stable ABI the loader's headers do not install).
enum LoaderInterfaceStruct { LOADER_INFO = 1, RUNTIME_REQUEST = 3 };
// Filled in by the loader and read here through a pointer, so the order and types of the fields
// must match the loader's own layout exactly.
struct NegotiateLoaderInfo {
    LoaderInterfaceStruct structType;
    std::uint32_t structVersion;
    std::size_t structSize;
    std::uint32_t minInterfaceVersion;
    std::uint32_t maxInterfaceVersion;
    XrVersion minApiVersion;
    XrVersion maxApiVersion;
};
// The loader fills in the first three fields and the runtime answers in the last three. The same
// layout rule holds as for the loader's struct.
struct NegotiateRuntimeRequest {
    LoaderInterfaceStruct structType;
    std::uint32_t structVersion;
    std::size_t structSize;
    std::uint32_t runtimeInterfaceVersion;
    XrVersion runtimeApiVersion;
    PFN_xrGetInstanceProcAddr getInstanceProcAddr;
};

struct Quat {
    float x, y, z, w;
};
struct Vec {
    float x, y, z;
};

// Hamilton product: the result rotates by b first and then by a, so the order of the arguments
// matters.
Quat Mul(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// The conjugate undoes a rotation only when the quaternion has unit length. Inverse and Rotate
// rely on that, so poses in the script need normalised orientations.
Quat Conj(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }
Vec Rotate(Quat q, Vec v) {
    const Quat r = Mul(Mul(q, {v.x, v.y, v.z, 0}), Conj(q));
    return {r.x, r.y, r.z};
}
Quat Q(const XrQuaternionf& q) { return {q.x, q.y, q.z, q.w}; }
Vec V(const XrVector3f& v) { return {v.x, v.y, v.z}; }
XrPosef Pose(Quat q, Vec p) { return {{q.x, q.y, q.z, q.w}, {p.x, p.y, p.z}}; }
// Applies b inside the frame of a. With a at (0, 1.6, 0) and unrotated, and b at (0.032, 0, 0),
// the result is at (0.032, 1.6, 0); if a is turned, b's offset turns with it.
XrPosef Compose(const XrPosef& a, const XrPosef& b) {  // a * b
    const Vec t = Rotate(Q(a.orientation), V(b.position));
    return Pose(Mul(Q(a.orientation), Q(b.orientation)),
                {a.position.x + t.x, a.position.y + t.y, a.position.z + t.z});
}
// Undoes a pose, so Compose(Inverse(base), p) re-expresses a stage pose p relative to base. Every
// locate call below uses it that way.
XrPosef Inverse(const XrPosef& a) {
    const Quat inv = Conj(Q(a.orientation));
    const Vec t = Rotate(inv, V(a.position));
    return Pose(inv, {-t.x, -t.y, -t.z});
}
const XrPosef IDENTITY{{0, 0, 0, 1}, {0, 0, 0}};

struct ActionInfo {
    XrActionType type;
    std::string name;
};
// One struct for both kinds of space. When reference is true only referenceType and offset count;
// otherwise action and subaction choose the bound path whose pose is followed.
struct SpaceInfo {
    bool reference = true;
    XrReferenceSpaceType referenceType = XR_REFERENCE_SPACE_TYPE_STAGE;
    XrAction action = XR_NULL_HANDLE;
    XrPath subaction = XR_NULL_PATH;
    XrPosef offset = IDENTITY;
};
// The images are used as a ring. They are acquired and released in the same order, so while
// anything is acquired, next is the index at the front of the queue.
struct SwapchainInfo {
    std::vector<GLuint> images;
    std::uint32_t width = 0, height = 0;
    // Index of the oldest image not yet released. It moves on at release, not at acquire.
    std::uint32_t next = 0;
    std::deque<std::uint32_t> acquired;
    // Set by a wait and cleared by a release, so each release needs a wait of its own.
    bool waited = false;
};

// Everything the runtime remembers: the test's script, the session's progress and the records
// tests read back. Assigning a fresh value is the whole reset, so new state belongs here and not
// in separate statics.
struct Runtime {
    Script script;
    std::vector<std::string> paths;  // XrPath n is paths[n - 1]
    std::uint64_t nextHandle = 1;
    bool instance = false;
    bool session = false;
    bool headless = false;
    // True between a successful BeginSession and EndSession. Frame calls are refused outside that
    // span.
    bool running = false;
    // With frameBegun this enforces the order wait, begin, end: each call uses up the flag set by
    // the one before.
    bool frameWaited = false;
    bool frameBegun = false;
    bool exitRequested = false;
    // The last state handed out by PollEvent, not the last one queued. Checks on the session's
    // state thus follow what the application has been told.
    XrSessionState state = XR_SESSION_STATE_UNKNOWN;
    std::deque<XrSessionState> pendingStates;
    // Makes the next PollEvent report a change of interaction profile, ahead of any queued states.
    bool profileChanged = false;
    // In nanoseconds, moved on only by WaitFrame. It starts above zero because OpenXR treats times
    // of zero or below as invalid.
    XrTime time = 1'000'000'000;
    std::map<std::uint64_t, ActionInfo> actions;
    std::map<std::uint64_t, SpaceInfo> spaces;
    std::map<std::uint64_t, SwapchainInfo> swapchains;
    // Tracker handle to hand: 0 for left, 1 for right, the same numbers that index the script's
    // hands.
    std::map<std::uint64_t, int> handTrackers;
    // profile path → (action, binding path)
    std::map<XrPath, std::vector<std::pair<XrAction, XrPath>>> bindings;
    bool attached = false;
    // Filled as states are polled, so it lists what the application received and in which order.
    std::vector<XrSessionState> statesSent;
    std::vector<Haptic> haptics;
    std::int64_t framesEnded = 0;
    // Counts frame calls made on a headless instance. Calls refused because the session is not
    // running are not counted.
    std::int64_t refused = 0;
    EyeImage images[2];
};

// The single instance shared by the entry points and the test's control functions, built on first
// use. Nothing here locks, so tests and engine must not use it from several threads at once.
Runtime& R() {
    static Runtime runtime;
    return runtime;
}

// All handle types draw on one counter, so handles of different types differ too. It starts at 1
// because 0 is XR_NULL_HANDLE.
template <class H>
H NewHandle() {
    return reinterpret_cast<H>(static_cast<std::uintptr_t>(R().nextHandle++));
}
// The reverse of NewHandle: turns a handle back into the number used as a map key.
template <class H>
std::uint64_t Key(H handle) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
}

// Gives equal text the same XrPath each time, which lets paths be compared and used as map keys.
// Numbers are index + 1, keeping 0 free for XR_NULL_PATH: the first text interned gets 1. Entries
// must not be removed or reordered, or paths already handed out would change meaning.
XrPath Intern(const std::string& text) {
    auto& paths = R().paths;
    auto found = std::find(paths.begin(), paths.end(), text);
    if (found != paths.end()) return static_cast<XrPath>(found - paths.begin() + 1);
    paths.push_back(text);
    return paths.size();
}
// Empty for the null path and for numbers never handed out. PathToString turns that into an error,
// and the prefix checks in the binding calls reject it.
std::string PathText(XrPath path) {
    if (path == XR_NULL_PATH || path > R().paths.size()) return {};
    return R().paths[path - 1];
}

// Cuts text that is too long and still ends it with a null, so the fixed arrays in OpenXR's
// structs cannot overflow.
void CopyString(char* out, std::size_t size, const std::string& text) {
    std::snprintf(out, size, "%s", text.c_str());
}

// OpenXR's two-call pattern: a call with capacity 0 only learns the count, a second one fetches
// the items. The count is written before the checks, so a caller whose buffer was too small also
// learns the size needed. Nothing is copied unless everything fits.
template <class T>
XrResult Enumerate(const std::vector<T>& items, std::uint32_t capacity, std::uint32_t* count, T* out) {
    *count = static_cast<std::uint32_t>(items.size());
    if (capacity == 0) return XR_SUCCESS;
    if (capacity < items.size()) return XR_ERROR_SIZE_INSUFFICIENT;
    std::copy(items.begin(), items.end(), out);
    return XR_SUCCESS;
}

// The list both advertised and checked by CreateInstance, so switching an offer off in the script
// hides the extension and also makes enabling it fail. The script must be set before the
// application asks.
std::vector<std::string> Extensions() {
    std::vector<std::string> names = {XR_KHR_OPENGL_ENABLE_EXTENSION_NAME, XR_MNDX_EGL_ENABLE_EXTENSION_NAME};
    if (R().script.offerHeadless) names.push_back(XR_MND_HEADLESS_EXTENSION_NAME);
    if (R().script.offerHandTracking) names.push_back(XR_EXT_HAND_TRACKING_EXTENSION_NAME);
    if (R().script.offerHandAim) names.push_back(XR_FB_HAND_TRACKING_AIM_EXTENSION_NAME);
    return names;
}

// Only lines the state up. It takes effect when PollEvent delivers it, one state a call.
void Queue(XrSessionState state) { R().pendingStates.push_back(state); }

// ---------------------------------------------------------------------------------------------
// Input as the bound paths read it.

int HandOf(const std::string& path) {
    // A prefix test, so both a bare "/user/hand/left" and a full input path beneath it give 0.
    // Paths outside the two hands give -1, which callers must check before indexing the script's
    // hands.
    if (path.rfind("/user/hand/left", 0) == 0) return 0;
    if (path.rfind("/user/hand/right", 0) == 0) return 1;
    return -1;
}

// Decided at each read and not when bindings are suggested, so a test can switch controllers in
// mid-session by changing the script.
bool ProfileIsCurrent(XrPath profile) { return PathText(profile) == R().script.interactionProfile; }

// Which bound path of the current profile feeds `action` for `subaction` (any hand when null).
std::vector<std::string> BoundPaths(XrAction action, XrPath subaction) {
    // Results keep the order in which the application suggested them, which matters to callers
    // that stop at the first usable path.
    std::vector<std::string> out;
    for (const auto& [profile, list] : R().bindings) {
        if (!ProfileIsCurrent(profile)) continue;
        for (const auto& [bound, path] : list) {
            if (bound != action) continue;
            const std::string text = PathText(path);
            // A subaction path is a prefix of the paths it covers: "/user/hand/left" keeps
            // "/user/hand/left/input/trigger/value" and drops the same input on the right.
            if (subaction != XR_NULL_PATH && text.rfind(PathText(subaction), 0) != 0) continue;
            out.push_back(text);
        }
    }
    return out;
}

// The length is compared first because size() - tail.size() would wrap round for a text shorter
// than the tail.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Turns a binding path into a number from the script; boolean inputs become 0 or 1. A path outside
// the hands, a hand that is not active and an input not handled below all read 0.
float ReadFloat(const std::string& path) {
    const int hand = HandOf(path);
    if (hand < 0 || !R().script.hands[hand].active) return 0;
    const HandInput& in = R().script.hands[hand];
    if (path.find("/input/trigger") != std::string::npos) {
        // The suffixes are tested before the plain value. With the trigger at 0.8,
        // ".../trigger/value" gives 0.8 and ".../trigger/click" gives 1; at exactly 0.5 the click
        // is still 0.
        if (EndsWith(path, "/touch")) return in.triggerTouch ? 1.0f : 0.0f;
        if (EndsWith(path, "/click")) return in.trigger > 0.5f ? 1.0f : 0.0f;
        return in.trigger;
    }
    if (path.find("/input/squeeze") != std::string::npos) {
        if (EndsWith(path, "/click")) return in.squeeze > 0.5f ? 1.0f : 0.0f;
        return in.squeeze;
    }
    // Profiles with a select button instead of a trigger are driven by the same script field, so a
    // test can squeeze the trigger whichever controller it names.
    if (path.find("/input/select/click") != std::string::npos) return in.trigger > 0.5f ? 1.0f : 0.0f;
    if (path.find("/input/menu/click") != std::string::npos) return in.menu ? 1.0f : 0.0f;
    // A and X share one field, and B and Y the other. The hand has already been chosen from the
    // path, so the letter only tells lower from upper.
    if (path.find("/input/a/click") != std::string::npos || path.find("/input/x/click") != std::string::npos)
        return in.buttonLower ? 1.0f : 0.0f;
    if (path.find("/input/b/click") != std::string::npos || path.find("/input/y/click") != std::string::npos)
        return in.buttonUpper ? 1.0f : 0.0f;
    if (path.find("/input/thumbstick/click") != std::string::npos || path.find("/input/trackpad/click") != std::string::npos)
        return in.thumbstickClick ? 1.0f : 0.0f;
    if (path.find("/input/thumbstick/touch") != std::string::npos) return in.thumbstickTouch ? 1.0f : 0.0f;
    return 0;
}

// Thumbstick and trackpad both read the script's thumbstick field, so one setting serves
// controllers with either.
XrVector2f ReadAxis(const std::string& path) {
    const int hand = HandOf(path);
    if (hand < 0 || !R().script.hands[hand].active) return {0, 0};
    if (path.find("/input/thumbstick") != std::string::npos || path.find("/input/trackpad") != std::string::npos)
        return R().script.hands[hand].thumbstick;
    return {0, 0};
}

// A space's pose in the stage space, or false when it is not located.
bool StagePose(const SpaceInfo& space, XrPosef& pose) {
    const Script& s = R().script;
    if (space.reference) {
        switch (space.referenceType) {
            case XR_REFERENCE_SPACE_TYPE_STAGE: pose = space.offset; return true;
            // The local space sits localFloorHeight above the stage's floor. With 1.6 there, a
            // head at stage height 1.6 is at height 0 in local space.
            case XR_REFERENCE_SPACE_TYPE_LOCAL:
                pose = Compose(Pose({0, 0, 0, 1}, {0, s.localFloorHeight, 0}), space.offset);
                return true;
            case XR_REFERENCE_SPACE_TYPE_VIEW: pose = Compose(s.head, space.offset); return true;
            default: return false;
        }
    }
    // The first bound path whose hand is active decides. An action bound to both hands and asked
    // without a subaction thus follows the hand suggested first, and falls to the other when that
    // one is inactive.
    for (const std::string& path : BoundPaths(space.action, space.subaction)) {
        const int hand = HandOf(path);
        if (hand < 0 || !s.hands[hand].active) continue;
        // A pose path that is not the aim pose is given the grip pose.
        const XrPosef& source = path.find("/input/aim/pose") != std::string::npos ? s.hands[hand].aim : s.hands[hand].grip;
        pose = Compose(source, space.offset);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The entry points.

XrResult XRAPI_CALL EnumerateInstanceExtensionProperties(const char* layer, std::uint32_t capacity,
                                                         std::uint32_t* count, XrExtensionProperties* out) {
    if (layer) return XR_ERROR_API_LAYER_NOT_PRESENT;
    std::vector<XrExtensionProperties> props;
    for (const std::string& name : Extensions()) {
        XrExtensionProperties p{};
        // Enumerate copies whole structs over the caller's, so the type has to be set here or the
        // caller's own would be lost.
        p.type = XR_TYPE_EXTENSION_PROPERTIES;
        CopyString(p.extensionName, sizeof p.extensionName, name);
        p.extensionVersion = 1;
        props.push_back(p);
    }
    return Enumerate(props, capacity, count, out);
}

XrResult XRAPI_CALL CreateInstance(const XrInstanceCreateInfo* info, XrInstance* instance) {
    const auto offered = Extensions();
    for (std::uint32_t i = 0; i < info->enabledExtensionCount; ++i) {
        if (std::find(offered.begin(), offered.end(), info->enabledExtensionNames[i]) == offered.end())
            return XR_ERROR_EXTENSION_NOT_PRESENT;
        // Headless follows from enabling the extension, not from a missing graphics binding. An
        // application that means to draw must not enable it, as frame calls and swapchains are
        // then refused.
        if (std::string(info->enabledExtensionNames[i]) == XR_MND_HEADLESS_EXTENSION_NAME) R().headless = true;
    }
    R().instance = true;
    // Lets a run without access to the script end by itself. The variable overrides the script's
    // value, and text that is not a number becomes 0, which means no automatic exit.
    if (const char* exitAfter = std::getenv("BALLPOINT_TEST_XR_EXIT_AFTER_FRAMES")) R().script.exitAfterFrames = std::atoll(exitAfter);
    *instance = NewHandle<XrInstance>();
    return XR_SUCCESS;
}

// Script, paths and records survive, so a test can still read what happened after the engine has
// shut down. ResetRuntime clears them.
XrResult XRAPI_CALL DestroyInstance(XrInstance) {
    R().instance = false;
    R().headless = false;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL GetInstanceProperties(XrInstance, XrInstanceProperties* props) {
    props->runtimeVersion = XR_MAKE_VERSION(0, 1, 0);
    CopyString(props->runtimeName, sizeof props->runtimeName, R().script.runtimeName);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL GetSystem(XrInstance, const XrSystemGetInfo* info, XrSystemId* system) {
    // One system exists, a head-mounted display with id 1. The entry points that take a system id
    // do not look at it.
    if (info->formFactor != XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY) return XR_ERROR_FORM_FACTOR_UNSUPPORTED;
    *system = 1;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL GetSystemProperties(XrInstance, XrSystemId, XrSystemProperties* props) {
    props->systemId = 1;
    props->vendorId = R().script.vendorId;
    CopyString(props->systemName, sizeof props->systemName, R().script.systemName);
    props->graphicsProperties = {4096, 4096, 2};
    props->trackingProperties = {XR_TRUE, XR_TRUE};
    // Extension structs hang off next in any order, so the chain is searched by type and unknown
    // entries are passed over. Hand tracking support follows the same script switch as the
    // extension itself.
    for (auto* next = static_cast<XrBaseOutStructure*>(props->next); next; next = next->next) {
        if (next->type == XR_TYPE_SYSTEM_HAND_TRACKING_PROPERTIES_EXT)
            reinterpret_cast<XrSystemHandTrackingPropertiesEXT*>(next)->supportsHandTracking = R().script.offerHandTracking;
    }
    return XR_SUCCESS;
}

XrResult XRAPI_CALL EnumerateViewConfigurations(XrInstance, XrSystemId, std::uint32_t capacity, std::uint32_t* count,
                                                XrViewConfigurationType* out) {
    return Enumerate(std::vector<XrViewConfigurationType>{XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO}, capacity, count, out);
}

XrResult XRAPI_CALL EnumerateViewConfigurationViews(XrInstance, XrSystemId, XrViewConfigurationType type,
                                                    std::uint32_t capacity, std::uint32_t* count,
                                                    XrViewConfigurationView* out) {
    if (type != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO) return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
    XrViewConfigurationView view{};
    view.type = XR_TYPE_VIEW_CONFIGURATION_VIEW;
    view.recommendedImageRectWidth = R().script.viewWidth;
    view.recommendedImageRectHeight = R().script.viewHeight;
    view.maxImageRectWidth = 4096;
    view.maxImageRectHeight = 4096;
    view.recommendedSwapchainSampleCount = 1;
    view.maxSwapchainSampleCount = 1;
    // Two equal entries, one for each eye. LocateViews and EndFrame likewise count on exactly two
    // views.
    return Enumerate(std::vector<XrViewConfigurationView>{view, view}, capacity, count, out);
}

XrResult XRAPI_CALL EnumerateEnvironmentBlendModes(XrInstance, XrSystemId, XrViewConfigurationType, std::uint32_t capacity,
                                                   std::uint32_t* count, XrEnvironmentBlendMode* out) {
    return Enumerate(std::vector<XrEnvironmentBlendMode>{XR_ENVIRONMENT_BLEND_MODE_OPAQUE}, capacity, count, out);
}

XrResult XRAPI_CALL GetOpenGLGraphicsRequirements(XrInstance, XrSystemId, XrGraphicsRequirementsOpenGLKHR* req) {
    req->minApiVersionSupported = XR_MAKE_VERSION(3, 3, 0);
    req->maxApiVersionSupported = XR_MAKE_VERSION(4, 6, 0);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL StringToPath(XrInstance, const char* text, XrPath* path) {
    // OpenXR paths start with a slash; a null pointer or other text is refused before it can be
    // interned.
    if (!text || text[0] != '/') return XR_ERROR_PATH_FORMAT_INVALID;
    *path = Intern(text);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL PathToString(XrInstance, XrPath path, std::uint32_t capacity, std::uint32_t* count, char* out) {
    const std::string text = PathText(path);
    if (text.empty()) return XR_ERROR_PATH_INVALID;
    *count = static_cast<std::uint32_t>(text.size() + 1);
    if (capacity == 0) return XR_SUCCESS;
    if (capacity < *count) return XR_ERROR_SIZE_INSUFFICIENT;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return XR_SUCCESS;
}

// Needs either a graphics binding in the next chain or a headless instance. Here the binding's
// type is all that counts: its display and context are not read, and images are later made in
// whichever GL context is current.
XrResult XRAPI_CALL CreateSession(XrInstance, const XrSessionCreateInfo* info, XrSession* session) {
    bool bound = false;
    for (auto* next = static_cast<const XrBaseInStructure*>(info->next); next; next = next->next) {
        if (next->type == XR_TYPE_GRAPHICS_BINDING_EGL_MNDX || next->type == XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR)
            bound = true;
    }
    if (!bound && !R().headless) return XR_ERROR_GRAPHICS_DEVICE_INVALID;
    R().session = true;
    // Clears what an earlier session may have left, then queues Idle and Ready. The application
    // has to poll both before BeginSession is accepted.
    R().running = false;
    R().exitRequested = false;
    R().state = XR_SESSION_STATE_UNKNOWN;
    Queue(XR_SESSION_STATE_IDLE);
    Queue(XR_SESSION_STATE_READY);
    *session = NewHandle<XrSession>();
    return XR_SUCCESS;
}

XrResult XRAPI_CALL DestroySession(XrSession) {
    R().session = false;
    R().running = false;
    // States still queued belong to the session being destroyed and must not reach the next one.
    // Clearing attached lets that next session attach its action sets.
    R().pendingStates.clear();
    R().attached = false;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL PollEvent(XrInstance, XrEventDataBuffer* event) {
    Runtime& r = R();
    // The profile change is reported first and only once. Queued states wait for the following
    // calls, so an application must poll until XR_EVENT_UNAVAILABLE to catch up.
    if (r.profileChanged) {
        r.profileChanged = false;
        auto* changed = reinterpret_cast<XrEventDataInteractionProfileChanged*>(event);
        changed->type = XR_TYPE_EVENT_DATA_INTERACTION_PROFILE_CHANGED;
        changed->next = nullptr;
        changed->session = reinterpret_cast<XrSession>(std::uintptr_t{1});
        return XR_SUCCESS;
    }
    if (r.pendingStates.empty()) return XR_EVENT_UNAVAILABLE;
    const XrSessionState next = r.pendingStates.front();
    r.pendingStates.pop_front();
    // The state changes at delivery. Calls that depend on it, such as BeginSession and
    // SyncActions, therefore never run ahead of what the application has heard.
    r.state = next;
    r.statesSent.push_back(next);
    auto* changed = reinterpret_cast<XrEventDataSessionStateChanged*>(event);
    changed->type = XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED;
    changed->next = nullptr;
    changed->session = XR_NULL_HANDLE;
    changed->state = next;
    changed->time = r.time;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL BeginSession(XrSession, const XrSessionBeginInfo*) {
    Runtime& r = R();
    // Beginning is allowed only once Ready has been polled. The way up to Focused is then queued
    // whole, without waiting for frames, which also lets a headless session get there.
    if (r.state != XR_SESSION_STATE_READY) return XR_ERROR_SESSION_NOT_READY;
    r.running = true;
    Queue(XR_SESSION_STATE_SYNCHRONIZED);
    Queue(XR_SESSION_STATE_VISIBLE);
    Queue(XR_SESSION_STATE_FOCUSED);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL EndSession(XrSession) {
    Runtime& r = R();
    // Stopping must have been polled first. Idle follows in either case, and Exiting only if an
    // exit was asked for; that is how the application tells a pause from the end.
    if (r.state != XR_SESSION_STATE_STOPPING) return XR_ERROR_SESSION_NOT_STOPPING;
    r.running = false;
    r.frameWaited = r.frameBegun = false;
    Queue(XR_SESSION_STATE_IDLE);
    if (r.exitRequested) Queue(XR_SESSION_STATE_EXITING);
    return XR_SUCCESS;
}

// Queues the way down to Stopping without skipping a state. It starts from the last queued state,
// or the current one if none waits: from Focused it adds Visible, Synchronized, Stopping, and from
// Synchronized just Stopping. Starting from the current state while others wait would put states
// out of order.
void QueueStopping() {
    Runtime& r = R();
    XrSessionState last = r.pendingStates.empty() ? r.state : r.pendingStates.back();
    if (last == XR_SESSION_STATE_FOCUSED) Queue(last = XR_SESSION_STATE_VISIBLE);
    if (last == XR_SESSION_STATE_VISIBLE) Queue(last = XR_SESSION_STATE_SYNCHRONIZED);
    Queue(XR_SESSION_STATE_STOPPING);
}

// The application's own request. It ends in the same queue as the test's RequestExit, but is
// refused while the session is not running.
XrResult XRAPI_CALL RequestExitSession(XrSession) {
    Runtime& r = R();
    if (!r.running) return XR_ERROR_SESSION_NOT_RUNNING;
    r.exitRequested = true;
    QueueStopping();
    return XR_SUCCESS;
}

// Gate for the three frame calls. The count is raised only for headless instances, so a test can
// prove that no frame call was even tried. On false the caller picks the error: a validation
// failure when headless, otherwise session not running.
bool FrameCallsAllowed() {
    if (R().headless) {
        ++R().refused;
        return false;
    }
    return R().running;
}

XrResult XRAPI_CALL WaitFrame(XrSession, const XrFrameWaitInfo*, XrFrameState* state) {
    if (!FrameCallsAllowed()) return R().headless ? XR_ERROR_VALIDATION_FAILURE : XR_ERROR_SESSION_NOT_RUNNING;
    Runtime& r = R();
    // Returns at once and moves a made-up clock on by one period, so timing in tests does not
    // depend on the machine. With a period of 50,000,000 ns the first wait predicts 1,050,000,000.
    r.time += r.script.framePeriodNanoseconds;
    r.frameWaited = true;
    state->predictedDisplayTime = r.time;
    state->predictedDisplayPeriod = r.script.framePeriodNanoseconds;
    // Frames still have to be waited for, begun and ended while Synchronized; only the drawing may
    // be left out.
    state->shouldRender = r.state == XR_SESSION_STATE_VISIBLE || r.state == XR_SESSION_STATE_FOCUSED;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL BeginFrame(XrSession, const XrFrameBeginInfo*) {
    if (!FrameCallsAllowed()) return R().headless ? XR_ERROR_VALIDATION_FAILURE : XR_ERROR_SESSION_NOT_RUNNING;
    // Each begin uses up one wait, so beginning twice after a single wait is an error.
    if (!R().frameWaited) return XR_ERROR_CALL_ORDER_INVALID;
    R().frameWaited = false;
    // Waiting and beginning again without an end drops the earlier frame. XR_FRAME_DISCARDED is a
    // success code, and the new frame is open as usual.
    const bool discarded = R().frameBegun;
    R().frameBegun = true;
    return discarded ? XR_FRAME_DISCARDED : XR_SUCCESS;
}

// Copies the image an eye was given from the GPU into the records, so tests can look at it after
// the swapchain has moved on. It runs inside EndFrame and needs the GL context that owns the
// textures to be current. The whole texture is taken, not just the sub-image's rectangle.
void ReadBack(int eye, const XrSwapchainSubImage& sub) {
    auto found = R().swapchains.find(Key(sub.swapchain));
    if (found == R().swapchains.end() || found->second.images.empty()) return;
    const SwapchainInfo& chain = found->second;
    // The image last released is the one submitted.
    const std::uint32_t index = (chain.next + static_cast<std::uint32_t>(chain.images.size()) - 1) %
                                static_cast<std::uint32_t>(chain.images.size());
    // The buffer is sized for four bytes a pixel, so 320 by 240 takes 307,200. GL writes through a
    // bare pointer and would run past a smaller one.
    EyeImage& image = R().images[eye];
    image.width = static_cast<int>(chain.width);
    image.height = static_cast<int>(chain.height);
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    // The application's own texture binding is put back afterwards, since its renderer may count
    // on it.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, chain.images[index]);
    // Rows are written without padding, which is what both the size above and the tests' pixel
    // arithmetic assume.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

XrResult XRAPI_CALL EndFrame(XrSession, const XrFrameEndInfo* info) {
    if (!FrameCallsAllowed()) return R().headless ? XR_ERROR_VALIDATION_FAILURE : XR_ERROR_SESSION_NOT_RUNNING;
    if (!R().frameBegun) return XR_ERROR_CALL_ORDER_INVALID;
    // The frame is closed before the layers are checked, so after a refused layer the application
    // must wait and begin again.
    R().frameBegun = false;
    for (std::uint32_t l = 0; l < info->layerCount; ++l) {
        if (info->layers[l]->type != XR_TYPE_COMPOSITION_LAYER_PROJECTION) return XR_ERROR_LAYER_INVALID;
        const auto* projection = reinterpret_cast<const XrCompositionLayerProjection*>(info->layers[l]);
        // Only stereo projection layers are accepted. A frame without layers is fine too: it
        // counts as ended and leaves the earlier images in place.
        if (projection->viewCount != 2) return XR_ERROR_VALIDATION_FAILURE;
        for (int eye = 0; eye < 2; ++eye) ReadBack(eye, projection->views[eye].subImage);
    }
    ++R().framesEnded;
    // Tested for equality, so the exit is asked for once and not again by the frames that still
    // run while the session winds down.
    if (R().script.exitAfterFrames > 0 && R().framesEnded == R().script.exitAfterFrames) RequestExit();
    return XR_SUCCESS;
}

XrResult XRAPI_CALL EnumerateReferenceSpaces(XrSession, std::uint32_t capacity, std::uint32_t* count,
                                             XrReferenceSpaceType* out) {
    return Enumerate(std::vector<XrReferenceSpaceType>{XR_REFERENCE_SPACE_TYPE_VIEW, XR_REFERENCE_SPACE_TYPE_LOCAL,
                                                       XR_REFERENCE_SPACE_TYPE_STAGE},
                     capacity, count, out);
}

XrResult XRAPI_CALL CreateReferenceSpace(XrSession, const XrReferenceSpaceCreateInfo* info, XrSpace* space) {
    SpaceInfo created;
    created.referenceType = info->referenceSpaceType;
    created.offset = info->poseInReferenceSpace;
    *space = NewHandle<XrSpace>();
    // The creation info is copied, so the caller's struct need not outlive the call.
    R().spaces[Key(*space)] = created;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL CreateActionSpace(XrSession, const XrActionSpaceCreateInfo* info, XrSpace* space) {
    SpaceInfo created;
    created.reference = false;
    created.action = info->action;
    // May be the null path, in which case the space follows whichever active hand the action is
    // bound to.
    created.subaction = info->subactionPath;
    created.offset = info->poseInActionSpace;
    *space = NewHandle<XrSpace>();
    R().spaces[Key(*space)] = created;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL DestroySpace(XrSpace space) {
    R().spaces.erase(Key(space));
    return XR_SUCCESS;
}

XrResult XRAPI_CALL LocateSpace(XrSpace space, XrSpace base, XrTime, XrSpaceLocation* location) {
    auto s = R().spaces.find(Key(space));
    auto b = R().spaces.find(Key(base));
    if (s == R().spaces.end() || b == R().spaces.end()) return XR_ERROR_HANDLE_INVALID;
    XrPosef spacePose, basePose;
    location->locationFlags = 0;
    // A space that cannot be located is not an error: the call succeeds with no flags set, and the
    // caller must check them before using the pose.
    if (!StagePose(s->second, spacePose) || !StagePose(b->second, basePose)) return XR_SUCCESS;
    // Both poses are in stage space, so this gives the space as seen from the base. With the base
    // at height 1 and the space at 1.6, both unrotated, the height is 0.6.
    location->pose = Compose(Inverse(basePose), spacePose);
    location->locationFlags = XR_SPACE_LOCATION_POSITION_VALID_BIT | XR_SPACE_LOCATION_ORIENTATION_VALID_BIT |
                              XR_SPACE_LOCATION_POSITION_TRACKED_BIT | XR_SPACE_LOCATION_ORIENTATION_TRACKED_BIT;
    for (auto* next = static_cast<XrBaseOutStructure*>(location->next); next; next = next->next) {
        // Only action spaces are given a velocity, because the script holds velocities for the
        // hands alone.
        if (next->type != XR_TYPE_SPACE_VELOCITY || s->second.reference) continue;
        auto* velocity = reinterpret_cast<XrSpaceVelocity*>(next);
        velocity->velocityFlags = 0;
        for (const std::string& path : BoundPaths(s->second.action, s->second.subaction)) {
            const int hand = HandOf(path);
            if (hand < 0) continue;
            // A velocity is a direction with a length, so it is turned into the base's axes but
            // not shifted by the base's position.
            const Quat toBase = Conj(Q(basePose.orientation));
            const Vec linear = Rotate(toBase, V(R().script.hands[hand].linearVelocity));
            const Vec angular = Rotate(toBase, V(R().script.hands[hand].angularVelocity));
            velocity->linearVelocity = {linear.x, linear.y, linear.z};
            velocity->angularVelocity = {angular.x, angular.y, angular.z};
            velocity->velocityFlags = XR_SPACE_VELOCITY_LINEAR_VALID_BIT | XR_SPACE_VELOCITY_ANGULAR_VALID_BIT;
            break;
        }
    }
    return XR_SUCCESS;
}

XrResult XRAPI_CALL LocateViews(XrSession, const XrViewLocateInfo* info, XrViewState* state, std::uint32_t capacity,
                                std::uint32_t* count, XrView* views) {
    *count = 2;
    // The same two-call pattern as Enumerate, written out because the views are computed in place
    // and the caller's type and next fields must survive.
    if (capacity == 0) return XR_SUCCESS;
    if (capacity < 2) return XR_ERROR_SIZE_INSUFFICIENT;
    auto b = R().spaces.find(Key(info->space));
    if (b == R().spaces.end()) return XR_ERROR_HANDLE_INVALID;
    XrPosef basePose;
    if (!StagePose(b->second, basePose)) {
        // Without valid bits the views are left unwritten, so the flags have to be read first.
        state->viewStateFlags = 0;
        return XR_SUCCESS;
    }
    const Script& s = R().script;
    for (int eye = 0; eye < 2; ++eye) {
        // Each eye sits half the separation to its side of the head, along the head's own x axis.
        // With 0.064 the left is at -0.032 and the right at +0.032, and they turn with the head.
        const float side = eye == 0 ? -0.5f : 0.5f;
        const XrPosef eyeInStage = Compose(s.head, Pose({0, 0, 0, 1}, {side * s.eyeSeparation, 0, 0}));
        views[eye].pose = Compose(Inverse(basePose), eyeInStage);
        views[eye].fov = s.fov[eye];
    }
    state->viewStateFlags = XR_VIEW_STATE_POSITION_VALID_BIT | XR_VIEW_STATE_ORIENTATION_VALID_BIT |
                            XR_VIEW_STATE_POSITION_TRACKED_BIT | XR_VIEW_STATE_ORIENTATION_TRACKED_BIT;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL EnumerateSwapchainFormats(XrSession, std::uint32_t capacity, std::uint32_t* count, std::int64_t* out) {
    // OpenXR lists formats by preference, so an application that takes the first one it supports
    // gets sRGB.
    return Enumerate(std::vector<std::int64_t>{GL_SRGB8_ALPHA8_VALUE, GL_RGBA8_VALUE}, capacity, count, out);
}

XrResult XRAPI_CALL CreateSwapchain(XrSession, const XrSwapchainCreateInfo* info, XrSwapchain* swapchain) {
    if (R().headless) return XR_ERROR_VALIDATION_FAILURE;
    if (info->format != GL_SRGB8_ALPHA8_VALUE && info->format != GL_RGBA8_VALUE) return XR_ERROR_SWAPCHAIN_FORMAT_UNSUPPORTED;
    SwapchainInfo chain;
    chain.width = info->width;
    chain.height = info->height;
    // Three images, each with its storage made here but no contents. A GL context must be current,
    // and the same one again when the images are read or deleted.
    chain.images.resize(3);
    glGenTextures(3, chain.images.data());
    for (GLuint image : chain.images) {
        glBindTexture(GL_TEXTURE_2D, image);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(info->format), static_cast<GLsizei>(info->width),
                     static_cast<GLsizei>(info->height), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // GL's default filter expects mipmaps, which these textures lack, so sampling one would
        // find it incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    *swapchain = NewHandle<XrSwapchain>();
    R().swapchains[Key(*swapchain)] = std::move(chain);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL DestroySwapchain(XrSwapchain swapchain) {
    auto found = R().swapchains.find(Key(swapchain));
    if (found == R().swapchains.end()) return XR_ERROR_HANDLE_INVALID;
    // The textures belong to the runtime, so the application must not delete them itself. The
    // entry is erased only after GL has been given their names.
    glDeleteTextures(static_cast<GLsizei>(found->second.images.size()), found->second.images.data());
    R().swapchains.erase(found);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL EnumerateSwapchainImages(XrSwapchain swapchain, std::uint32_t capacity, std::uint32_t* count,
                                             XrSwapchainImageBaseHeader* out) {
    auto found = R().swapchains.find(Key(swapchain));
    if (found == R().swapchains.end()) return XR_ERROR_HANDLE_INVALID;
    const auto& images = found->second.images;
    *count = static_cast<std::uint32_t>(images.size());
    if (capacity == 0) return XR_SUCCESS;
    if (capacity < images.size()) return XR_ERROR_SIZE_INSUFFICIENT;
    // The caller must pass an array of the OpenGL image struct. Only the texture name is written,
    // leaving the type and next fields as the caller set them.
    auto* gl = reinterpret_cast<XrSwapchainImageOpenGLKHR*>(out);
    for (std::size_t i = 0; i < images.size(); ++i) gl[i].image = images[i];
    return XR_SUCCESS;
}

XrResult XRAPI_CALL AcquireSwapchainImage(XrSwapchain swapchain, const XrSwapchainImageAcquireInfo*, std::uint32_t* index) {
    auto found = R().swapchains.find(Key(swapchain));
    if (found == R().swapchains.end()) return XR_ERROR_HANDLE_INVALID;
    SwapchainInfo& chain = found->second;
    // Several images may be held at once, but not more than the chain has. Counting on from next
    // skips those already held: with next at 2 and one held, the new index is (2 + 1) % 3 = 0.
    if (chain.acquired.size() >= chain.images.size()) return XR_ERROR_CALL_ORDER_INVALID;
    *index = (chain.next + static_cast<std::uint32_t>(chain.acquired.size())) % static_cast<std::uint32_t>(chain.images.size());
    chain.acquired.push_back(*index);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL WaitSwapchainImage(XrSwapchain swapchain, const XrSwapchainImageWaitInfo*) {
    auto found = R().swapchains.find(Key(swapchain));
    if (found == R().swapchains.end()) return XR_ERROR_HANDLE_INVALID;
    // There must be an acquired image to wait for. The wait returns at once and ignores the
    // timeout.
    if (found->second.acquired.empty()) return XR_ERROR_CALL_ORDER_INVALID;
    found->second.waited = true;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL ReleaseSwapchainImage(XrSwapchain swapchain, const XrSwapchainImageReleaseInfo*) {
    auto found = R().swapchains.find(Key(swapchain));
    if (found == R().swapchains.end()) return XR_ERROR_HANDLE_INVALID;
    SwapchainInfo& chain = found->second;
    // Gives back the oldest acquired image, and only after a wait. Moving next on is also what
    // tells ReadBack which image was released last.
    if (chain.acquired.empty() || !chain.waited) return XR_ERROR_CALL_ORDER_INVALID;
    chain.acquired.pop_front();
    chain.waited = false;
    chain.next = (chain.next + 1) % static_cast<std::uint32_t>(chain.images.size());
    return XR_SUCCESS;
}

XrResult XRAPI_CALL CreateActionSet(XrInstance, const XrActionSetCreateInfo*, XrActionSet* set) {
    *set = NewHandle<XrActionSet>();
    return XR_SUCCESS;
}

XrResult XRAPI_CALL DestroyActionSet(XrActionSet) { return XR_SUCCESS; }

XrResult XRAPI_CALL CreateAction(XrActionSet, const XrActionCreateInfo* info, XrAction* action) {
    *action = NewHandle<XrAction>();
    // Kept until DestroyAction. Bindings refer to the action by its handle, not by this name.
    R().actions[Key(*action)] = {info->actionType, info->actionName};
    return XR_SUCCESS;
}

XrResult XRAPI_CALL DestroyAction(XrAction action) {
    R().actions.erase(Key(action));
    return XR_SUCCESS;
}

XrResult XRAPI_CALL SuggestInteractionProfileBindings(XrInstance, const XrInteractionProfileSuggestedBinding* suggested) {
    // Bindings are fixed once the sets are attached to a session, so profiles must all be
    // suggested before that.
    if (R().attached) return XR_ERROR_ACTIONSETS_ALREADY_ATTACHED;
    const std::string profile = PathText(suggested->interactionProfile);
    if (profile.rfind("/interaction_profiles/", 0) != 0) return XR_ERROR_PATH_UNSUPPORTED;
    auto& list = R().bindings[suggested->interactionProfile];
    // A second suggestion for the same profile replaces the first and does not add to it.
    list.clear();
    for (std::uint32_t i = 0; i < suggested->countSuggestedBindings; ++i) {
        if (PathText(suggested->suggestedBindings[i].binding).rfind("/user/", 0) != 0) return XR_ERROR_PATH_UNSUPPORTED;
        list.emplace_back(suggested->suggestedBindings[i].action, suggested->suggestedBindings[i].binding);
    }
    return XR_SUCCESS;
}

XrResult XRAPI_CALL AttachSessionActionSets(XrSession, const XrSessionActionSetsAttachInfo*) {
    if (R().attached) return XR_ERROR_ACTIONSETS_ALREADY_ATTACHED;
    R().attached = true;
    // Attaching is when a profile first becomes current, so the application is told to ask for it
    // through the next event.
    R().profileChanged = true;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL SyncActions(XrSession, const XrActionsSyncInfo*) {
    if (!R().attached) return XR_ERROR_ACTIONSET_NOT_ATTACHED;
    // XR_SESSION_NOT_FOCUSED is a success code, so callers have to compare for it. Syncing takes
    // no snapshot: the action calls read the script as it stands at that moment.
    return R().state == XR_SESSION_STATE_FOCUSED ? XR_SUCCESS : XR_SESSION_NOT_FOCUSED;
}

// Input reaches the application only in Focused. The float, boolean and vector calls answer with
// zero and inactive otherwise, whatever the script holds.
bool InputActive() { return R().state == XR_SESSION_STATE_FOCUSED; }

XrResult XRAPI_CALL GetActionStateFloat(XrSession, const XrActionStateGetInfo* info, XrActionStateFloat* state) {
    state->currentState = 0;
    state->isActive = XR_FALSE;
    if (!InputActive()) return XR_SUCCESS;
    for (const std::string& path : BoundPaths(info->action, info->subactionPath)) {
        // The strongest bound input wins. Asked without a subaction, with the left trigger at 0.2
        // and the right at 0.8, this gives 0.8.
        state->currentState = std::max(state->currentState, ReadFloat(path));
        state->isActive = XR_TRUE;
    }
    return XR_SUCCESS;
}

XrResult XRAPI_CALL GetActionStateBoolean(XrSession, const XrActionStateGetInfo* info, XrActionStateBoolean* state) {
    state->currentState = XR_FALSE;
    state->isActive = XR_FALSE;
    if (!InputActive()) return XR_SUCCESS;
    for (const std::string& path : BoundPaths(info->action, info->subactionPath)) {
        // One pressed input is enough. An analog path bound to a boolean action counts as pressed
        // above 0.5, so 0.8 is true and 0.5 is false.
        if (ReadFloat(path) > 0.5f) state->currentState = XR_TRUE;
        state->isActive = XR_TRUE;
    }
    return XR_SUCCESS;
}

XrResult XRAPI_CALL GetActionStateVector2f(XrSession, const XrActionStateGetInfo* info, XrActionStateVector2f* state) {
    state->currentState = {0, 0};
    state->isActive = XR_FALSE;
    if (!InputActive()) return XR_SUCCESS;
    for (const std::string& path : BoundPaths(info->action, info->subactionPath)) {
        state->currentState = ReadAxis(path);
        state->isActive = XR_TRUE;
    }
    return XR_SUCCESS;
}

XrResult XRAPI_CALL GetActionStatePose(XrSession, const XrActionStateGetInfo* info, XrActionStatePose* state) {
    // Depends on the hand's active flag and not on focus, in step with StagePose, which locates
    // the same hands.
    state->isActive = XR_FALSE;
    for (const std::string& path : BoundPaths(info->action, info->subactionPath)) {
        const int hand = HandOf(path);
        if (hand >= 0 && R().script.hands[hand].active) state->isActive = XR_TRUE;
    }
    return XR_SUCCESS;
}

XrResult XRAPI_CALL GetCurrentInteractionProfile(XrSession, XrPath topLevel, XrInteractionProfileState* state) {
    state->interactionProfile = XR_NULL_PATH;
    const int hand = HandOf(PathText(topLevel));
    // No profile is current before the sets are attached, for a path that is not a hand, or while
    // that hand is inactive. The call still succeeds and returns the null path.
    if (!R().attached || hand < 0 || !R().script.hands[hand].active) return XR_SUCCESS;
    const XrPath profile = Intern(R().script.interactionProfile);
    // A profile the application suggested no bindings for is never reported, even when the script
    // names it.
    if (R().bindings.count(profile)) state->interactionProfile = profile;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL ApplyHapticFeedback(XrSession, const XrHapticActionInfo* info, const XrHapticBaseHeader* feedback) {
    if (feedback->type != XR_TYPE_HAPTIC_VIBRATION) return XR_ERROR_VALIDATION_FAILURE;
    const auto* vibration = reinterpret_cast<const XrHapticVibration*>(feedback);
    for (const std::string& path : BoundPaths(info->action, info->subactionPath)) {
        const int hand = HandOf(path);
        if (hand < 0) continue;
        // One record for each bound hand, so an action on both hands without a subaction adds two.
        // The second field is false for a pulse and true for a stop, which is recorded with zeros.
        R().haptics.push_back({hand, false, vibration->amplitude, vibration->frequency, vibration->duration});
    }
    return XR_SUCCESS;
}

XrResult XRAPI_CALL StopHapticFeedback(XrSession, const XrHapticActionInfo* info) {
    for (const std::string& path : BoundPaths(info->action, info->subactionPath)) {
        const int hand = HandOf(path);
        if (hand >= 0) R().haptics.push_back({hand, true, 0, 0, 0});
    }
    return XR_SUCCESS;
}

XrResult XRAPI_CALL CreateHandTracker(XrSession, const XrHandTrackerCreateInfoEXT* info, XrHandTrackerEXT* tracker) {
    // Follows the script's offer, in agreement with what GetSystemProperties reports.
    if (!R().script.offerHandTracking) return XR_ERROR_FEATURE_UNSUPPORTED;
    *tracker = NewHandle<XrHandTrackerEXT>();
    R().handTrackers[Key(*tracker)] = info->hand == XR_HAND_LEFT_EXT ? 0 : 1;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL DestroyHandTracker(XrHandTrackerEXT tracker) {
    R().handTrackers.erase(Key(tracker));
    return XR_SUCCESS;
}

XrResult XRAPI_CALL LocateHandJoints(XrHandTrackerEXT tracker, const XrHandJointsLocateInfoEXT* info,
                                     XrHandJointLocationsEXT* locations) {
    auto found = R().handTrackers.find(Key(tracker));
    auto base = R().spaces.find(Key(info->baseSpace));
    if (found == R().handTrackers.end() || base == R().spaces.end()) return XR_ERROR_HANDLE_INVALID;
    // The loops below run over the full joint count, so a shorter array from the caller would be
    // overrun.
    if (locations->jointCount != XR_HAND_JOINT_COUNT_EXT) return XR_ERROR_VALIDATION_FAILURE;
    const HandJoints& hand = R().script.handJoints[found->second];
    XrPosef basePose;
    // The base pose is filled in only when the hand is tracked and the base can be located. The
    // isActive checks further down are what keep it from being used unset.
    locations->isActive = hand.tracked && StagePose(base->second, basePose) ? XR_TRUE : XR_FALSE;
    for (int j = 0; j < XR_HAND_JOINT_COUNT_EXT; ++j) {
        XrHandJointLocationEXT& joint = locations->jointLocations[j];
        joint.locationFlags = 0;
        if (!locations->isActive) continue;
        // The script gives joints in stage space, so they are moved into the caller's base like
        // any other pose.
        joint.pose = Compose(Inverse(basePose), hand.joints[j]);
        joint.radius = hand.radii[j];
        joint.locationFlags = XR_SPACE_LOCATION_POSITION_VALID_BIT | XR_SPACE_LOCATION_ORIENTATION_VALID_BIT |
                              XR_SPACE_LOCATION_POSITION_TRACKED_BIT | XR_SPACE_LOCATION_ORIENTATION_TRACKED_BIT;
    }
    for (auto* next = static_cast<XrBaseOutStructure*>(locations->next); next; next = next->next) {
        // The aim state is optional and filled only if chained. Its status is zeroed first, so an
        // inactive hand reports no valid aim.
        if (next->type != XR_TYPE_HAND_TRACKING_AIM_STATE_FB) continue;
        auto* aim = reinterpret_cast<XrHandTrackingAimStateFB*>(next);
        aim->status = 0;
        if (!locations->isActive) continue;
        aim->status = XR_HAND_TRACKING_AIM_VALID_BIT_FB | XR_HAND_TRACKING_AIM_COMPUTED_BIT_FB;
        aim->pinchStrengthIndex = hand.aimPinch[0];
        aim->pinchStrengthMiddle = hand.aimPinch[1];
        aim->pinchStrengthRing = hand.aimPinch[2];
        aim->pinchStrengthLittle = hand.aimPinch[3];
        // The pinching flag needs full strength: at 0.99 the strength is reported without it. Only
        // the index finger gets a flag here.
        if (hand.aimPinch[0] >= 1.0f) aim->status |= XR_HAND_TRACKING_AIM_INDEX_PINCHING_BIT_FB;
        // The aim starts at the index finger's knuckle and takes that joint's orientation, so a
        // test steers the aim by placing the joint.
        aim->aimPose = Compose(Inverse(basePose), hand.joints[XR_HAND_JOINT_INDEX_PROXIMAL_EXT]);
    }
    return XR_SUCCESS;
}

// Gives the number and not the constant's name, so -2 becomes "XR_RESULT_-2".
XrResult XRAPI_CALL ResultToString(XrInstance, XrResult result, char buffer[XR_MAX_RESULT_STRING_SIZE]) {
    std::snprintf(buffer, XR_MAX_RESULT_STRING_SIZE, "XR_RESULT_%d", static_cast<int>(result));
    return XR_SUCCESS;
}

// Declared ahead because the table lists this function while its body searches the table.
XrResult XRAPI_CALL GetInstanceProcAddr(XrInstance instance, const char* name, PFN_xrVoidFunction* function);

struct Entry {
    const char* name;
    PFN_xrVoidFunction function;
};

// Joins the public name to the function behind it. The two are given apart because extension calls
// carry a suffix such as KHR or EXT that the functions here lack.
#define ENTRY(name, fn) {"xr" #name, reinterpret_cast<PFN_xrVoidFunction>(fn)}
// What the runtime can do as the loader sees it. An entry point left out of this table cannot be
// reached, even if it is written above.
const Entry ENTRIES[] = {
    ENTRY(GetInstanceProcAddr, GetInstanceProcAddr),
    ENTRY(EnumerateInstanceExtensionProperties, EnumerateInstanceExtensionProperties),
    ENTRY(CreateInstance, CreateInstance),
    ENTRY(DestroyInstance, DestroyInstance),
    ENTRY(GetInstanceProperties, GetInstanceProperties),
    ENTRY(ResultToString, ResultToString),
    ENTRY(GetSystem, GetSystem),
    ENTRY(GetSystemProperties, GetSystemProperties),
    ENTRY(EnumerateViewConfigurations, EnumerateViewConfigurations),
    ENTRY(EnumerateViewConfigurationViews, EnumerateViewConfigurationViews),
    ENTRY(EnumerateEnvironmentBlendModes, EnumerateEnvironmentBlendModes),
    ENTRY(GetOpenGLGraphicsRequirementsKHR, GetOpenGLGraphicsRequirements),
    ENTRY(StringToPath, StringToPath),
    ENTRY(PathToString, PathToString),
    ENTRY(CreateSession, CreateSession),
    ENTRY(DestroySession, DestroySession),
    ENTRY(PollEvent, PollEvent),
    ENTRY(BeginSession, BeginSession),
    ENTRY(EndSession, EndSession),
    ENTRY(RequestExitSession, RequestExitSession),
    ENTRY(WaitFrame, WaitFrame),
    ENTRY(BeginFrame, BeginFrame),
    ENTRY(EndFrame, EndFrame),
    ENTRY(EnumerateReferenceSpaces, EnumerateReferenceSpaces),
    ENTRY(CreateReferenceSpace, CreateReferenceSpace),
    ENTRY(CreateActionSpace, CreateActionSpace),
    ENTRY(DestroySpace, DestroySpace),
    ENTRY(LocateSpace, LocateSpace),
    ENTRY(LocateViews, LocateViews),
    ENTRY(EnumerateSwapchainFormats, EnumerateSwapchainFormats),
    ENTRY(CreateSwapchain, CreateSwapchain),
    ENTRY(DestroySwapchain, DestroySwapchain),
    ENTRY(EnumerateSwapchainImages, EnumerateSwapchainImages),
    ENTRY(AcquireSwapchainImage, AcquireSwapchainImage),
    ENTRY(WaitSwapchainImage, WaitSwapchainImage),
    ENTRY(ReleaseSwapchainImage, ReleaseSwapchainImage),
    ENTRY(CreateActionSet, CreateActionSet),
    ENTRY(DestroyActionSet, DestroyActionSet),
    ENTRY(CreateAction, CreateAction),
    ENTRY(DestroyAction, DestroyAction),
    ENTRY(SuggestInteractionProfileBindings, SuggestInteractionProfileBindings),
    ENTRY(AttachSessionActionSets, AttachSessionActionSets),
    ENTRY(SyncActions, SyncActions),
    ENTRY(GetActionStateFloat, GetActionStateFloat),
    ENTRY(GetActionStateBoolean, GetActionStateBoolean),
    ENTRY(GetActionStateVector2f, GetActionStateVector2f),
    ENTRY(GetActionStatePose, GetActionStatePose),
    ENTRY(GetCurrentInteractionProfile, GetCurrentInteractionProfile),
    ENTRY(ApplyHapticFeedback, ApplyHapticFeedback),
    ENTRY(StopHapticFeedback, StopHapticFeedback),
    ENTRY(CreateHandTrackerEXT, CreateHandTracker),
    ENTRY(DestroyHandTrackerEXT, DestroyHandTracker),
    ENTRY(LocateHandJointsEXT, LocateHandJoints),
};
#undef ENTRY

XrResult XRAPI_CALL GetInstanceProcAddr(XrInstance, const char* name, PFN_xrVoidFunction* function) {
    // The instance is ignored, so lookups work before one exists, as the loader needs for
    // CreateInstance. Unknown names give a null function and an error.
    for (const Entry& entry : ENTRIES) {
        if (std::strcmp(entry.name, name) == 0) {
            *function = entry.function;
            return XR_SUCCESS;
        }
    }
    *function = nullptr;
    return XR_ERROR_FUNCTION_UNSUPPORTED;
}

}  // namespace

// A live reference: changes apply from the next call that reads the field. Values used once, such
// as the offered extensions, have to be set before the rig opens.
Script& CurrentScript() { return R().script; }

// Puts back the default script as well, so settings go in after the reset. Handle and path numbers
// start over too, and none from before may be used again.
void ResetRuntime() { R() = Runtime{}; }

// Acts only if Focused has already been polled, and does nothing otherwise. Tests must therefore
// step to Focused first.
void LoseFocus() {
    if (R().state == XR_SESSION_STATE_FOCUSED) Queue(XR_SESSION_STATE_VISIBLE);
}
void RegainFocus() {
    if (R().state == XR_SESSION_STATE_VISIBLE) Queue(XR_SESSION_STATE_FOCUSED);
}
// Unlike the entry point this does not ask whether the session runs. EndFrame uses it too, for the
// scripted frame limit.
void RequestExit() {
    R().exitRequested = true;
    QueueStopping();
}
// Goes to the end of the queue, so states already waiting are delivered before the loss.
void LoseSession() { Queue(XR_SESSION_STATE_LOSS_PENDING); }
void ChangeProfiles() { R().profileChanged = true; }

const std::vector<XrSessionState>& StatesSent() { return R().statesSent; }
const std::vector<Haptic>& Haptics() { return R().haptics; }
std::int64_t FramesEnded() { return R().framesEnded; }
std::int64_t FrameCallsRefused() { return R().refused; }
// Eye 0 is left and 1 is right. The reference points into the runtime's own buffer, which the next
// submitted frame overwrites, so copy it to compare frames.
const EyeImage& SubmittedImage(int eye) { return R().images[eye]; }

void InstallManifest(const std::string& manifestPath) {
    Dl_info info{};
    // Asks the dynamic linker which file holds this very function. The loader then opens the same
    // library the test uses, and both sides share one Runtime.
    dladdr(reinterpret_cast<void*>(&InstallManifest), &info);
    std::ofstream out(manifestPath);
    out << "{\"file_format_version\": \"1.0.0\", \"runtime\": {\"name\": \"Ballpoint test runtime\", \"library_path\": \""
        << info.dli_fname << "\"}}\n";
    // Closed before the variable is set, so the manifest is complete on disk by the time the
    // loader reads it. The final 1 replaces a value already in the environment, keeping an
    // installed runtime out of the tests.
    out.close();
    setenv("XR_RUNTIME_JSON", manifestPath.c_str(), 1);
}

}  // namespace testxr

// The loader looks this symbol up by name in the opened library, hence C linkage and default
// visibility.
extern "C" __attribute__((visibility("default"))) XrResult xrNegotiateLoaderRuntimeInterface(
    const testxr::NegotiateLoaderInfo* loader, testxr::NegotiateRuntimeRequest* request) {
    if (!loader || loader->structType != testxr::LOADER_INFO || !request || request->structType != testxr::RUNTIME_REQUEST)
        return XR_ERROR_INITIALIZATION_FAILED;
    // Only interface version 1 is spoken, so the loader's range must include it: 1 to 1 or 1 to 2
    // passes, 2 to 3 fails.
    if (loader->minInterfaceVersion > 1 || loader->maxInterfaceVersion < 1) return XR_ERROR_INITIALIZATION_FAILED;
    request->runtimeInterfaceVersion = 1;
    request->runtimeApiVersion = XR_CURRENT_API_VERSION;
    request->getInstanceProcAddr = testxr::GetInstanceProcAddr;
    return XR_SUCCESS;
}
