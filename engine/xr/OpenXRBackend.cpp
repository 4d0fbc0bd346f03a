/*
 * Runs a headset session through OpenXR and turns it into the engine's per-frame state. Open
 * builds a backend and Start sets it up in a fixed order: instance, system, actions, session,
 * spaces, hand trackers, eye images. After that PollEvents follows the runtime's session states,
 * and Running gates the work that needs a live session. A frame passes from WaitFrame to Poll to
 * EndFrame, with _frameWaited and _frameBegun recording how far it has got, so that the runtime's
 * wait, begin and end calls stay paired. Poll rebuilds the frame state from scratch, filling
 * headset, controllers, hands and eye views in an order the later steps depend on.
 */
#include "engine/xr/OpenXRBackend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <thread>

#include "engine/core/Log.h"
#include "engine/xr/HandJointMapping.h"
#include "engine/xr/OpenXRCall.h"
#include "engine/xr/OpenXRConvert.h"
#include "engine/xr/OpenXRLocate.h"
#include "engine/xr/OpenXRSessionCreate.h"
#include "engine/xr/XRFrameState.h"

namespace ballpoint {

namespace {

// Named in the platform header, which needs the window system's headers; spelled out here.
constexpr const char* OPENGL_EXTENSION = "XR_KHR_opengl_enable";
constexpr const char* EGL_EXTENSION = "XR_MNDX_egl_enable";

bool Offered(const std::vector<XrExtensionProperties>& extensions, const char* name) {
    return std::any_of(extensions.begin(), extensions.end(),
                       [name](const XrExtensionProperties& e) { return std::strcmp(e.extensionName, name) == 0; });
}

std::string ResultText(XrResult result) { return "OpenXR error " + std::to_string(static_cast<int>(result)); }

// States without a counterpart in the engine, including the runtime's unknown state, fall through
// to None instead of failing.
XRSessionState FromOpenXR(XrSessionState state) {
    switch (state) {
        case XR_SESSION_STATE_IDLE: return XRSessionState::Idle;
        case XR_SESSION_STATE_READY: return XRSessionState::Ready;
        case XR_SESSION_STATE_SYNCHRONIZED: return XRSessionState::Synchronized;
        case XR_SESSION_STATE_VISIBLE: return XRSessionState::Visible;
        case XR_SESSION_STATE_FOCUSED: return XRSessionState::Focused;
        case XR_SESSION_STATE_STOPPING: return XRSessionState::Stopping;
        case XR_SESSION_STATE_LOSS_PENDING: return XRSessionState::LossPending;
        case XR_SESSION_STATE_EXITING: return XRSessionState::Exiting;
        default: return XRSessionState::None;
    }
}

// The vendor part of "/interaction_profiles/vendor/name".
std::string ProfileVendor(const std::string& profile) {
    // For "/interaction_profiles/oculus/touch_controller" the prefix is cut off, leaving
    // "oculus/touch_controller", and the text before the next slash is "oculus".
    const std::string prefix = "/interaction_profiles/";
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. Anything else, an empty profile included, has no vendor.
    if (profile.rfind(prefix, 0) != 0) return {};
    const std::string rest = profile.substr(prefix.size());
    return rest.substr(0, rest.find('/'));
}

// Makers the game's device detection looks for, spelled as it expects them.
std::string MakerOfVendor(const std::string& vendor) {
    // Only vendors whose expected spelling differs from the profile path are listed; others pass
    // through unchanged, and an empty vendor stays empty.
    if (vendor == "oculus") return "Oculus";
    if (vendor == "htc") return "HTC";
    return vendor;
}

// Pairs a full profile path with the device name shown for it. ControllerName compares the whole
// path, so an entry must match the runtime's string exactly.
struct ProfileName {
    const char* profile;
    const char* name;
};
constexpr ProfileName CONTROLLER_NAMES[] = {
    {"/interaction_profiles/khr/simple_controller", "Simple Controller"},
    {"/interaction_profiles/oculus/touch_controller", "Touch Controller"},
    {"/interaction_profiles/valve/index_controller", "Knuckles Controller"},
    {"/interaction_profiles/htc/vive_controller", "Wand Controller"},
    {"/interaction_profiles/microsoft/motion_controller", "Motion Controller"},
};

// Builds the name from the profile table plus a hand suffix: the valve index profile in the left
// hand gives "Knuckles Controller - Left". A profile missing from the table keeps the generic
// word, giving "Controller - Right" on the other side.
std::string ControllerName(const std::string& profile, Handedness hand) {
    std::string name = "Controller";
    for (const ProfileName& known : CONTROLLER_NAMES) {
        if (profile == known.profile) name = known.name;
    }
    return name + (hand == Handedness::Left ? " - Left" : " - Right");
}

// Headsets whose vendor id the detection cares about (their USB vendor ids).
std::string MakerOfVendorId(std::uint32_t vendorId) {
    if (vendorId == 0x2833) return "Oculus";
    if (vendorId == 0x0BB4) return "HTC";
    return {};
}

// Supplies the time for locating poses in a headless session, which waits for no frames and so has
// no predicted display time.
XrTime MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The seconds are widened to the 64-bit XrTime before multiplying, so the product does not
    // depend on the width of tv_sec: 2 s and 5 ns become 2000000005.
    return static_cast<XrTime>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Appends a device to the frame state and returns a reference into the device list. The next call
// may grow that list and move its elements, so finish with one device before adding another.
XRDeviceState& AddDevice(XRFrameState& state, std::uint32_t id, std::string name, std::string maker,
                         XRDeviceCharacteristics characteristics) {
    XRDeviceState& device = state.devices.emplace_back();
    device.id = id;
    device.name = std::move(name);
    device.manufacturer = std::move(maker);
    device.characteristics = characteristics;
    return device;
}

}  // namespace

// The constructor is private, so the object is made here with new. If Start fails at any step, the
// unique_ptr destroys the half-opened backend and the destructor frees the handles made so far;
// only the error text reaches the caller.
Result<std::unique_ptr<OpenXRBackend>> OpenXRBackend::Open(const OpenXRGraphics& graphics,
                                                           const std::string& applicationName) {
    std::unique_ptr<OpenXRBackend> backend(new OpenXRBackend());
    if (auto started = backend->Start(graphics, applicationName); !started) return Error{started.ErrorMessage()};
    return backend;
}

// Each step uses handles from the ones before it, so the order matters. An early return may leave
// later members null, which the destructor has to cope with.
Result<void> OpenXRBackend::Start(const OpenXRGraphics& graphics, const std::string& applicationName) {
    std::uint32_t count = 0;
    XrResult result = xrEnumerateInstanceExtensionProperties(nullptr, 0, &count, nullptr);
    if (XR_FAILED(result)) return Error{"no OpenXR runtime answered (" + ResultText(result) + ")"};
    // The enumeration is called twice, first for the count and then to fill the array. Every
    // element needs its structure type set before the second call, because the runtime checks it.
    std::vector<XrExtensionProperties> extensions(count, OpenXRStruct<XrExtensionProperties>(XR_TYPE_EXTENSION_PROPERTIES));
    xrEnumerateInstanceExtensionProperties(nullptr, count, &count, extensions.data());

    std::vector<const char*> enabled;
    // The graphics kind decides which extensions are mandatory. An instance can only use
    // extensions enabled at its creation, so a missing one ends the attempt here, before any
    // handle exists.
    if (graphics.kind == OpenXRGraphics::Kind::Headless) {
        if (!Offered(extensions, XR_MND_HEADLESS_EXTENSION_NAME))
            return Error{"the OpenXR runtime needs a graphics context, and this run has none"};
        enabled.push_back(XR_MND_HEADLESS_EXTENSION_NAME);
        _headless = true;
    } else {
        if (!Offered(extensions, OPENGL_EXTENSION)) return Error{"the OpenXR runtime does not take OpenGL"};
        enabled.push_back(OPENGL_EXTENSION);
        // An EGL context needs its own extension on top of the OpenGL one, not in place of it.
        if (graphics.kind == OpenXRGraphics::Kind::Egl) {
            if (!Offered(extensions, EGL_EXTENSION))
                return Error{"the OpenXR runtime does not take an EGL context"};
            enabled.push_back(EGL_EXTENSION);
        }
    }
    // Hand tracking is optional: without it the backend still opens and reports no hands. The aim
    // extension builds on it, so it is asked for only when hand tracking is offered too.
    const bool handTracking = Offered(extensions, XR_EXT_HAND_TRACKING_EXTENSION_NAME);
    if (handTracking) enabled.push_back(XR_EXT_HAND_TRACKING_EXTENSION_NAME);
    _handAim = handTracking && Offered(extensions, XR_FB_HAND_TRACKING_AIM_EXTENSION_NAME);
    if (_handAim) enabled.push_back(XR_FB_HAND_TRACKING_AIM_EXTENSION_NAME);

    auto create = OpenXRStruct<XrInstanceCreateInfo>(XR_TYPE_INSTANCE_CREATE_INFO);
    // The name fields are fixed-size arrays. snprintf cuts a long name to fit and keeps the
    // terminating zero.
    std::snprintf(create.applicationInfo.applicationName, sizeof create.applicationInfo.applicationName, "%s",
                  applicationName.c_str());
    std::snprintf(create.applicationInfo.engineName, sizeof create.applicationInfo.engineName, "%s", applicationName.c_str());
    create.applicationInfo.apiVersion = XR_MAKE_VERSION(1, 0, 0);
    create.enabledExtensionCount = static_cast<std::uint32_t>(enabled.size());
    create.enabledExtensionNames = enabled.data();
    result = xrCreateInstance(&create, &_instance);
    if (XR_FAILED(result)) return Error{"the OpenXR runtime refused an instance (" + ResultText(result) + ")"};

    auto instanceProperties = OpenXRStruct<XrInstanceProperties>(XR_TYPE_INSTANCE_PROPERTIES);
    xrGetInstanceProperties(_instance, &instanceProperties);
    _runtimeName = instanceProperties.runtimeName;
    _runtimeVersion = std::to_string(XR_VERSION_MAJOR(instanceProperties.runtimeVersion)) + "." +
                      std::to_string(XR_VERSION_MINOR(instanceProperties.runtimeVersion)) + "." +
                      std::to_string(XR_VERSION_PATCH(instanceProperties.runtimeVersion));

    auto systemInfo = OpenXRStruct<XrSystemGetInfo>(XR_TYPE_SYSTEM_GET_INFO);
    systemInfo.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
    result = xrGetSystem(_instance, &systemInfo, &_system);
    if (XR_FAILED(result)) return Error{"the OpenXR runtime '" + _runtimeName + "' has no headset (" + ResultText(result) + ")"};
    auto handProperties = OpenXRStruct<XrSystemHandTrackingPropertiesEXT>(XR_TYPE_SYSTEM_HAND_TRACKING_PROPERTIES_EXT);
    // The hand-tracking properties are attached to the system query only when their extension is
    // enabled. Offering the extension does not mean this headset can track hands, so
    // supportsHandTracking is checked separately before trackers are created.
    auto systemProperties = OpenXRStruct<XrSystemProperties>(XR_TYPE_SYSTEM_PROPERTIES, handTracking ? &handProperties : nullptr);
    xrGetSystemProperties(_instance, _system, &systemProperties);
    _systemName = systemProperties.systemName;
    _vendorId = systemProperties.vendorId;

    // The actions and their suggested bindings must exist before Attach below, since OpenXR
    // accepts no new suggestions once action sets are attached to a session.
    if (!_actions.Create(_instance)) return Error{"the OpenXR runtime refused the controller actions"};
    result = CreateOpenXRSession(_instance, _system, graphics, &_session);
    if (XR_FAILED(result)) return Error{"the OpenXR runtime refused a session (" + ResultText(result) + ")"};

    // Creates a reference space with no offset: the rotation is the identity quaternion, with w
    // last, and the position is zero. On failure the handle is put back to null, which is how the
    // code below recognises a space it cannot use.
    auto referenceSpace = [this](XrReferenceSpaceType type, XrSpace& space) {
        auto info = OpenXRStruct<XrReferenceSpaceCreateInfo>(XR_TYPE_REFERENCE_SPACE_CREATE_INFO);
        info.referenceSpaceType = type;
        info.poseInReferenceSpace = {{0, 0, 0, 1}, {0, 0, 0}};
        if (XR_FAILED(xrCreateReferenceSpace(_session, &info, &space))) space = XR_NULL_HANDLE;
    };
    std::uint32_t spaceCount = 0;
    xrEnumerateReferenceSpaces(_session, 0, &spaceCount, nullptr);
    std::vector<XrReferenceSpaceType> spaces(spaceCount);
    xrEnumerateReferenceSpaces(_session, spaceCount, &spaceCount, spaces.data());
    referenceSpace(XR_REFERENCE_SPACE_TYPE_VIEW, _viewSpace);
    referenceSpace(XR_REFERENCE_SPACE_TYPE_LOCAL, _localSpace);
    // The stage space is optional, so it is requested only when the runtime lists it. Its handle
    // being null later means there is no floor origin.
    if (std::find(spaces.begin(), spaces.end(), XR_REFERENCE_SPACE_TYPE_STAGE) != spaces.end())
        referenceSpace(XR_REFERENCE_SPACE_TYPE_STAGE, _stageSpace);
    if (_viewSpace == XR_NULL_HANDLE || _localSpace == XR_NULL_HANDLE) return Error{"the OpenXR runtime has no view or local space"};
    // Poses are relative to the stage when there is one, else to the local space, until
    // SetTrackingOriginMode picks another.
    _baseSpace = _stageSpace != XR_NULL_HANDLE ? _stageSpace : _localSpace;

    if (!_actions.Attach(_session)) return Error{"the OpenXR runtime refused the controller actions"};
    _actions.CreateSpaces(_session);

    if (handTracking && handProperties.supportsHandTracking) {
        // Extension functions are looked up at run time through the instance. A pointer left null
        // turns off the part that needs it: no create function means no trackers, and no locate
        // function makes FillHands return at once.
        xrGetInstanceProcAddr(_instance, "xrCreateHandTrackerEXT", reinterpret_cast<PFN_xrVoidFunction*>(&_createHandTracker));
        xrGetInstanceProcAddr(_instance, "xrDestroyHandTrackerEXT", reinterpret_cast<PFN_xrVoidFunction*>(&_destroyHandTracker));
        xrGetInstanceProcAddr(_instance, "xrLocateHandJointsEXT", reinterpret_cast<PFN_xrVoidFunction*>(&_locateHandJoints));
        for (int h = 0; h < 2 && _createHandTracker; ++h) {
            auto info = OpenXRStruct<XrHandTrackerCreateInfoEXT>(XR_TYPE_HAND_TRACKER_CREATE_INFO_EXT);
            info.hand = h == 0 ? XR_HAND_LEFT_EXT : XR_HAND_RIGHT_EXT;
            info.handJointSet = XR_HAND_JOINT_SET_DEFAULT_EXT;
            // A tracker that cannot be created does not fail the opening; hand tracking is an
            // extra.
            OpenXRSucceeded(_createHandTracker(_session, &info, &_handTrackers[h]), "creating a hand tracker");
        }
    }

    if (!_headless) {
        if (!_swapchains.Create(_instance, _system, _session)) return Error{"the OpenXR runtime refused the eye images"};
        // One view per eye image, in the same order. LocateViews and EndFrame index both lists
        // with the same eye number, so the sizes must agree. A headless session leaves the list
        // empty.
        _views.assign(_swapchains.Eyes().size(), OpenXRStruct<XrView>(XR_TYPE_VIEW));
    }
    // Ids start at 1, so the headset gets 1 and the first controller 2. Zero stays free to mean
    // that a hand has no controller.
    _headsetId = _nextDeviceId++;
    Log::Info("OpenXR: " + _runtimeName + " " + _runtimeVersion + ", headset '" + _systemName + "'" +
              (_headless ? ", headless" : ""));
    return {};
}

// Also runs for a backend whose Start stopped halfway, so the handles held here are checked for
// null first. Teardown goes from the inside out: eye images, trackers, actions and spaces go
// before the session they belong to, and the session before the instance.
OpenXRBackend::~OpenXRBackend() {
    _swapchains.Release();
    _swapchains.Destroy();
    for (XrHandTrackerEXT& tracker : _handTrackers) {
        if (tracker != XR_NULL_HANDLE && _destroyHandTracker) _destroyHandTracker(tracker);
    }
    _actions.Destroy();
    for (XrSpace space : {_viewSpace, _localSpace, _stageSpace}) {
        if (space != XR_NULL_HANDLE) xrDestroySpace(space);
    }
    if (_session != XR_NULL_HANDLE) xrDestroySession(_session);
    if (_instance != XR_NULL_HANDLE) xrDestroyInstance(_instance);
}

// Both flags are needed. Exiting or losing the session sets _ended without touching _running,
// which changes only when the session is begun or ended.
bool OpenXRBackend::Running() const { return _running && !_ended; }

void OpenXRBackend::PollEvents() {
    auto event = OpenXRStruct<XrEventDataBuffer>(XR_TYPE_EVENT_DATA_BUFFER);
    // An empty queue is reported with a different success code, so the loop compares with
    // XR_SUCCESS itself; testing only for failure would never leave it.
    while (xrPollEvent(_instance, &event) == XR_SUCCESS) {
        switch (event.type) {
            case XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED:
                OnStateChanged(reinterpret_cast<const XrEventDataSessionStateChanged&>(event).state);
                break;
            case XR_TYPE_EVENT_DATA_INTERACTION_PROFILE_CHANGED: _actions.RefreshProfiles(_instance, _session); break;
            case XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING: _ended = true; break;
            default: break;
        }
        // The runtime overwrote the buffer, type included, with the event it delivered. It must
        // look like an empty event buffer again before the next poll.
        event = OpenXRStruct<XrEventDataBuffer>(XR_TYPE_EVENT_DATA_BUFFER);
    }
}

void OpenXRBackend::OnStateChanged(XrSessionState state) {
    _sessionState = FromOpenXR(state);
    switch (state) {
        case XR_SESSION_STATE_READY: {
            auto begin = OpenXRStruct<XrSessionBeginInfo>(XR_TYPE_SESSION_BEGIN_INFO);
            begin.primaryViewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
            _running = OpenXRSucceeded(xrBeginSession(_session, &begin), "beginning the session");
            break;
        }
        case XR_SESSION_STATE_STOPPING:
            // A frame already begun has to be ended while the session still runs, so this comes
            // before xrEndSession.
            if (_frameBegun) EndFrame();
            OpenXRSucceeded(xrEndSession(_session), "ending the session");
            _running = false;
            // A frame that was waited for but not begun is dropped; otherwise the flag would make
            // a restarted session begin a frame it never waited for.
            _frameWaited = false;
            break;
        case XR_SESSION_STATE_EXITING:
        case XR_SESSION_STATE_LOSS_PENDING: _ended = true; break;
        default: break;
    }
}

// Returns the runtime's frame period in seconds, or nothing when the session sets no pace at the
// moment. Calling it before Poll is optional, because Poll waits by itself when no frame is
// pending.
std::optional<float> OpenXRBackend::WaitFrame() {
    PollEvents();
    if (_headless || !Running()) {
        // Nothing paces an idle session: do not spin while the runtime gets ready.
        if (!_headless && !_ended) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return std::nullopt;
    }
    // One wait belongs to one begin. A second xrWaitFrame before Poll has begun the pending frame
    // could block, so the caller gets no period instead.
    if (_frameWaited) return std::nullopt;
    _frame = OpenXRStruct<XrFrameState>(XR_TYPE_FRAME_STATE);
    auto wait = OpenXRStruct<XrFrameWaitInfo>(XR_TYPE_FRAME_WAIT_INFO);
    if (!OpenXRSucceeded(xrWaitFrame(_session, &wait, &_frame), "waiting for the frame")) return std::nullopt;
    _frameWaited = true;
    // The wait itself succeeded, so _frameWaited stays set and Poll still begins this frame; only
    // the period is unusable.
    if (_frame.predictedDisplayPeriod <= 0) return std::nullopt;
    const float period = static_cast<float>(static_cast<double>(_frame.predictedDisplayPeriod) * 1e-9);
    // Rounds the rate to two decimals, removing noise from the whole-nanosecond period: 11111111
    // ns gives about 9000.0001 before rounding, then 9000, then 90.00 Hz.
    _refreshRate = std::round(100.0f / period) / 100.0f;
    return period;
}

void OpenXRBackend::Poll(XRFrameState& state, float) {
    PollEvents();
    // WaitFrame polls events again and may see the session stop, which is why Running is tested
    // once more before the frame is begun.
    if (!_headless && Running() && !_frameWaited) WaitFrame();
    if (_frameWaited && Running()) {
        auto begin = OpenXRStruct<XrFrameBeginInfo>(XR_TYPE_FRAME_BEGIN_INFO);
        _frameBegun = OpenXRSucceeded(xrBeginFrame(_session, &begin), "beginning the frame");
        _frameWaited = false;
    }
    // Brings the action states up to date once for both hands; FillControllers reads them further
    // down.
    if (Running()) _actions.Sync(_session);

    // Everything is rebuilt each frame, so a device or hand that is gone simply is not filled in
    // again. Nothing may be written to the state before this point.
    state = {};
    state.loadedRuntimeName = _runtimeName;
    state.displayRefreshRate = _headless ? 0.0f : _refreshRate;
    state.platform = RuntimePlatform::Linux;
    state.xrDeviceActive = Running();
    XRInputSubsystemState subsystem;
    subsystem.name = SUBSYSTEM_NAME;
    subsystem.supportedOriginModes = TrackingOriginModeBit(TrackingOriginMode::Device) |
                                     (_stageSpace != XR_NULL_HANDLE ? TrackingOriginModeBit(TrackingOriginMode::Floor) : 0u);
    state.inputSubsystems.push_back(subsystem);

    HeadsetRuntimeState& runtime = state.runtime;
    runtime.version = _runtimeVersion;
    runtime.inputFocus = _sessionState == XRSessionState::Focused;
    runtime.vrFocus = runtime.inputFocus || _sessionState == XRSessionState::Visible;
    // The session state stands in for a wear sensor: visible or focused counts as worn.
    // FillHeadset copies this into UserPresence, so it must be set first.
    runtime.headsetMounted = runtime.vrFocus;

    // Controllers come before hands because FillHands looks at the active controller to decide
    // whether the hands are in use.
    FillHeadset(state);
    FillControllers(state);
    FillHands(state);
    _viewImages.clear();
    // A begun frame may still be one the runtime does not want drawn. Then ViewImages stays empty,
    // and EndFrame submits the frame without layers.
    if (_frameBegun && _frame.shouldRender) LocateViews(state);
}

XrSpace OpenXRBackend::SpaceFor(TrackingOriginMode mode) const {
    if (mode == TrackingOriginMode::Floor && _stageSpace != XR_NULL_HANDLE) return _stageSpace;
    return _localSpace;
}

// The vendor id wins; failing that, the first controller with a vendor-specific profile decides.
// The "khr" vendor marks the generic profile and says nothing about the maker. FillControllers
// updates the profiles after FillHeadset has run, so a newly connected controller affects the
// maker from the following Poll.
std::string OpenXRBackend::HeadsetMaker() const {
    if (std::string maker = MakerOfVendorId(_vendorId); !maker.empty()) return maker;
    for (const std::string& profile : _controllerProfiles) {
        const std::string vendor = ProfileVendor(profile);
        if (!vendor.empty() && vendor != "khr") return MakerOfVendor(vendor);
    }
    return {};
}

void OpenXRBackend::FillHeadset(XRFrameState& state) {
    XRDeviceState& headset = AddDevice(state, _headsetId, _systemName, HeadsetMaker(),
                                       XRDeviceCharacteristics::HeadMounted | XRDeviceCharacteristics::TrackedDevice);
    headset.Set(XRUsage::UserPresence, state.runtime.headsetMounted);
    // Without a running session the headset is still listed, only without a pose.
    if (!Running()) return;
    const XrTime time = _headless ? MonotonicNanoseconds() : _frame.predictedDisplayTime;
    LocateOnDevice(_viewSpace, _baseSpace, time, headset, XRUsage::DevicePosition, XRUsage::DeviceRotation, true);
}

void OpenXRBackend::FillControllers(XRFrameState& state) {
    const XrTime time = _headless ? MonotonicNanoseconds() : _frame.predictedDisplayTime;
    std::uint32_t active = 0;
    for (int h = 0; h < 2; ++h) {
        const Handedness hand = h == 0 ? Handedness::Left : Handedness::Right;
        const std::string& profile = _actions.Profile(hand);
        if (profile != _controllerProfiles[h]) {
            // A new or different controller is a new device.
            _controllerProfiles[h] = profile;
            // For example, with the headset as 1, controllers appearing left then right get 2 and
            // 3. If the left one goes away its id becomes 0, and on return it gets 4. Ids are not
            // reused, so one kept from before cannot reach the new device.
            _controllerIds[h] = profile.empty() ? 0 : _nextDeviceId++;
        }
        if (profile.empty()) continue;
        const XRDeviceCharacteristics side = h == 0 ? XRDeviceCharacteristics::Left : XRDeviceCharacteristics::Right;
        XRDeviceState& controller =
            AddDevice(state, _controllerIds[h], ControllerName(profile, hand), MakerOfVendor(ProfileVendor(profile)),
                      side | XRDeviceCharacteristics::Controller | XRDeviceCharacteristics::HeldInHand |
                          XRDeviceCharacteristics::TrackedDevice);
        controller.haptics = HapticCapabilities{1, true};
        // Must come before ToRuntimeController, which builds the runtime's view from the values
        // read here.
        if (Running()) _actions.Read(_session, hand, _baseSpace, time, controller);
        OpenXRActions::ToRuntimeController(controller, h == 0 ? state.runtime.leftController : state.runtime.rightController);
        // The runtime's start button is whichever menu button the controllers have (touch-style
        // ones have one, on the left); OpenXR gives applications no back button.
        bool menu = false;
        controller.TryGet(XRUsage::MenuButton, menu);
        state.runtime.startButton = state.runtime.startButton || menu;
        // The hands are collected as bits, so two controllers give both flags combined and no
        // controller leaves the value at zero.
        active |= static_cast<std::uint32_t>(h == 0 ? RuntimeController::LTouch : RuntimeController::RTouch);
    }
    state.runtime.activeController = static_cast<RuntimeController>(active);
}

void OpenXRBackend::FillHands(XRFrameState& state) {
    if (!_locateHandJoints || !Running()) return;
    const XrTime time = _headless ? MonotonicNanoseconds() : _frame.predictedDisplayTime;
    bool anyTracked = false;
    for (int h = 0; h < 2; ++h) {
        if (_handTrackers[h] == XR_NULL_HANDLE) continue;
        XrHandJointLocationEXT joints[XR_HAND_JOINT_COUNT_EXT];
        auto aim = OpenXRStruct<XrHandTrackingAimStateFB>(XR_TYPE_HAND_TRACKING_AIM_STATE_FB);
        auto locations = OpenXRStruct<XrHandJointLocationsEXT>(XR_TYPE_HAND_JOINT_LOCATIONS_EXT, _handAim ? &aim : nullptr);
        locations.jointCount = XR_HAND_JOINT_COUNT_EXT;
        locations.jointLocations = joints;
        auto info = OpenXRStruct<XrHandJointsLocateInfoEXT>(XR_TYPE_HAND_JOINTS_LOCATE_INFO_EXT);
        info.baseSpace = _baseSpace;
        info.time = time;
        TrackedHandState& hand = h == 0 ? state.runtime.leftHand : state.runtime.rightHand;
        // An inactive hand keeps the default state Poll gave it and so is not reported as tracked.
        if (XR_FAILED(_locateHandJoints(_handTrackers[h], &info, &locations)) || !locations.isActive) continue;
        HandJoints mapped;
        for (int j = 0; j < XR_HAND_JOINT_COUNT_EXT; ++j) {
            mapped[j].position = OpenXRConvert::Position(joints[j].pose.position);
            mapped[j].rotation = OpenXRConvert::Rotation(joints[j].pose.orientation);
            mapped[j].radius = joints[j].radius;
            mapped[j].tracked = (joints[j].locationFlags & XR_SPACE_LOCATION_POSITION_TRACKED_BIT) != 0;
        }
        hand.tracked = true;
        HandJointMapping::Apply(mapped, hand);
        // The aim data can be invalid for a frame even when the extension is on; pinches are then
        // worked out from the joints, as on runtimes without it.
        if (_handAim && (aim.status & XR_HAND_TRACKING_AIM_VALID_BIT_FB)) {
            // Both tables are indexed by finger. Entry 0 has no aim value of its own, so its
            // strength is 0 and its empty mask never reports a pinch.
            const float strengths[HAND_FINGER_COUNT] = {0, aim.pinchStrengthIndex, aim.pinchStrengthMiddle,
                                                        aim.pinchStrengthRing, aim.pinchStrengthLittle};
            const XrHandTrackingAimFlagsFB pinching[HAND_FINGER_COUNT] = {
                0, XR_HAND_TRACKING_AIM_INDEX_PINCHING_BIT_FB, XR_HAND_TRACKING_AIM_MIDDLE_PINCHING_BIT_FB,
                XR_HAND_TRACKING_AIM_RING_PINCHING_BIT_FB, XR_HAND_TRACKING_AIM_LITTLE_PINCHING_BIT_FB};
            for (int f = 0; f < HAND_FINGER_COUNT; ++f) {
                hand.fingerPinchStrength[f] = strengths[f];
                hand.fingerPinching[f] = (aim.status & pinching[f]) != 0;
            }
        } else {
            HandJointMapping::PinchFromJoints(mapped, hand);
        }
        anyTracked = true;
    }
    // Hands count as the active controller, and hand tracking as on, only while no controller is
    // held: a runtime that also tracks the hands holding controllers (or derives hands from them)
    // must not take the game away from the controllers.
    const bool handsInUse = anyTracked && state.runtime.activeController == RuntimeController::None;
    state.runtime.handTrackingEnabled = handsInUse;
    if (handsInUse) state.runtime.activeController = RuntimeController::Hands;
}

// Fills ViewImages and the state's views together, one entry per eye, or leaves both empty. A
// failed call, an unexpected number of views or an invalid orientation skips drawing for this
// frame.
void OpenXRBackend::LocateViews(XRFrameState& state) {
    auto info = OpenXRStruct<XrViewLocateInfo>(XR_TYPE_VIEW_LOCATE_INFO);
    info.viewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
    info.displayTime = _frame.predictedDisplayTime;
    info.space = _baseSpace;
    auto viewState = OpenXRStruct<XrViewState>(XR_TYPE_VIEW_STATE);
    std::uint32_t count = 0;
    for (XrView& view : _views) view = OpenXRStruct<XrView>(XR_TYPE_VIEW);
    if (!OpenXRSucceeded(xrLocateViews(_session, &info, &viewState, static_cast<std::uint32_t>(_views.size()), &count,
                                       _views.data()),
                         "locating the eyes") ||
        count != _views.size() || !(viewState.viewStateFlags & XR_VIEW_STATE_ORIENTATION_VALID_BIT)) {
        return;
    }
    // Images are acquired only once the views are known to be usable. EndFrame takes the acquired
    // state as the sign that there is something to submit.
    if (!_swapchains.Acquire()) return;
    for (std::size_t eye = 0; eye < _views.size(); ++eye) {
        ViewImage image;
        image.view = OpenXRConvert::View(_views[eye].pose, _views[eye].fov);
        image.texture = _swapchains.Texture(eye);
        image.width = _swapchains.Eyes()[eye].width;
        image.height = _swapchains.Eyes()[eye].height;
        _viewImages.push_back(image);
        state.views.push_back(image.view);
    }
}

// Does nothing without a begun frame, so headless sessions and repeated calls are harmless. The
// flag is cleared first, which keeps a frame from being ended twice.
void OpenXRBackend::EndFrame() {
    if (!_frameBegun) return;
    _frameBegun = false;
    std::vector<XrCompositionLayerProjectionView> projected;
    if (_swapchains.Acquired()) {
        // The images must be handed back before xrEndFrame refers to them in a layer.
        _swapchains.Release();
        for (std::size_t eye = 0; eye < _views.size(); ++eye) {
            auto view = OpenXRStruct<XrCompositionLayerProjectionView>(XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW);
            view.pose = _views[eye].pose;
            view.fov = _views[eye].fov;
            view.subImage.swapchain = _swapchains.Eyes()[eye].swapchain;
            view.subImage.imageRect = {{0, 0}, {_swapchains.Eyes()[eye].width, _swapchains.Eyes()[eye].height}};
            projected.push_back(view);
        }
    }
    auto layer = OpenXRStruct<XrCompositionLayerProjection>(XR_TYPE_COMPOSITION_LAYER_PROJECTION);
    layer.space = _baseSpace;
    layer.viewCount = static_cast<std::uint32_t>(projected.size());
    // The pointer is taken after the loop, when the vector no longer grows and its storage stays
    // put until the frame is submitted.
    layer.views = projected.data();
    const XrCompositionLayerBaseHeader* layers[] = {reinterpret_cast<const XrCompositionLayerBaseHeader*>(&layer)};
    auto end = OpenXRStruct<XrFrameEndInfo>(XR_TYPE_FRAME_END_INFO);
    end.displayTime = _frame.predictedDisplayTime;
    end.environmentBlendMode = XR_ENVIRONMENT_BLEND_MODE_OPAQUE;
    // With nothing drawn, the frame is still ended, with zero layers, because each begun frame
    // needs its end call.
    end.layerCount = projected.empty() ? 0 : 1;
    end.layers = layers;
    OpenXRSucceeded(xrEndFrame(_session, &end), "ending the frame");
    _viewImages.clear();
}

void OpenXRBackend::SendHapticImpulse(std::uint32_t deviceId, std::uint32_t, float amplitude, float duration) {
    for (int h = 0; h < 2; ++h) {
        if (_controllerIds[h] != deviceId || !Running()) continue;
        // Seconds become whole nanoseconds, calculated in double because a float cannot hold such
        // counts exactly: 0.25 s gives 250000000.
        const auto nanoseconds = static_cast<XrDuration>(static_cast<double>(duration) * 1e9);
        _actions.ApplyHaptic(_session, h == 0 ? Handedness::Left : Handedness::Right, amplitude,
                             std::max<XrDuration>(nanoseconds, XR_MIN_HAPTIC_DURATION), XR_FREQUENCY_UNSPECIFIED);
    }
}

void OpenXRBackend::SetControllerVibration(RuntimeController controller, float frequency, float amplitude) {
    if (!Running()) return;
    const Handedness hand = controller == RuntimeController::LTouch ? Handedness::Left : Handedness::Right;
    // This call sets a lasting level instead of a pulse, so zero has to stop the vibration
    // explicitly; it was started without an end.
    if (amplitude <= 0) {
        _actions.StopHaptic(_session, hand);
        return;
    }
    // The game's frequency is a 0..1 setting with no frequency in hertz behind it, so the runtime
    // picks its own; the vibration lasts until it is set to zero.
    (void)frequency;
    _actions.ApplyHaptic(_session, hand, amplitude, XR_INFINITE_DURATION, XR_FREQUENCY_UNSPECIFIED);
}

bool OpenXRBackend::SetTrackingOriginMode(const XRInputSubsystemState&, TrackingOriginMode mode) {
    // Takes effect with the poses located by the next Poll; values already in a frame state are
    // not converted.
    _baseSpace = SpaceFor(mode);
    return true;
}

}  // namespace ballpoint
