#pragma once

#include <cstdint>
#include <string_view>

namespace ballpoint {

// Where a headset session stands. A runtime moves it on in this order: Idle, Ready (begin it),
// Synchronized (frames paced, not shown), Visible (shown, no input), Focused (shown with input);
// and back through Stopping (end it) to Idle, then Exiting (quit) or LossPending (the runtime is
// going away). Backends without a session report None.
enum class XRSessionState : std::uint8_t {
    None,
    Idle,
    Ready,
    Synchronized,
    Visible,
    Focused,
    Stopping,
    LossPending,
    Exiting,
};

constexpr std::string_view XRSessionStateName(XRSessionState state) {
    switch (state) {
        case XRSessionState::Idle: return "Idle";
        case XRSessionState::Ready: return "Ready";
        case XRSessionState::Synchronized: return "Synchronized";
        case XRSessionState::Visible: return "Visible";
        case XRSessionState::Focused: return "Focused";
        case XRSessionState::Stopping: return "Stopping";
        case XRSessionState::LossPending: return "LossPending";
        case XRSessionState::Exiting: return "Exiting";
        case XRSessionState::None: break;
    }
    return "None";
}

}  // namespace ballpoint
