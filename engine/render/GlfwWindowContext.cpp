/*
 * Opens the GLFW window with its GL context and turns window events into one input snapshot per
 * poll. Create starts the library, makes the window and installs callbacks that find their object
 * through the window's user pointer. During PollEvents those callbacks gather wheel movement and
 * presses in members, which are then merged with the key and button state GLFW reports at that
 * moment. The destructor shuts down the whole library, so no other GLFW window can outlive this
 * one.
 */
#include "engine/render/GlfwWindowContext.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <utility>

#include "engine/render/WindowInput.h"

namespace ballpoint {

namespace {

// Kept at file level because GLFW's error callback carries no user pointer. Create reads it right
// after a failed call.
std::string _lastGlfwError;

// Copies the text, since GLFW only guarantees it until the callback returns.
void RememberError(int, const char* description) { _lastGlfwError = description ? description : "unknown error"; }

// Our keys and the windowing library's codes, side by side.
constexpr std::pair<Key, int> KEY_CODES[] = {
    {Key::A, GLFW_KEY_A}, {Key::B, GLFW_KEY_B}, {Key::C, GLFW_KEY_C}, {Key::D, GLFW_KEY_D}, {Key::E, GLFW_KEY_E},
    {Key::F, GLFW_KEY_F}, {Key::G, GLFW_KEY_G}, {Key::H, GLFW_KEY_H}, {Key::I, GLFW_KEY_I}, {Key::J, GLFW_KEY_J},
    {Key::K, GLFW_KEY_K}, {Key::L, GLFW_KEY_L}, {Key::M, GLFW_KEY_M}, {Key::N, GLFW_KEY_N}, {Key::O, GLFW_KEY_O},
    {Key::P, GLFW_KEY_P}, {Key::Q, GLFW_KEY_Q}, {Key::R, GLFW_KEY_R}, {Key::S, GLFW_KEY_S}, {Key::T, GLFW_KEY_T},
    {Key::U, GLFW_KEY_U}, {Key::V, GLFW_KEY_V}, {Key::W, GLFW_KEY_W}, {Key::X, GLFW_KEY_X}, {Key::Y, GLFW_KEY_Y},
    {Key::Z, GLFW_KEY_Z},
    {Key::Digit0, GLFW_KEY_0}, {Key::Digit1, GLFW_KEY_1}, {Key::Digit2, GLFW_KEY_2}, {Key::Digit3, GLFW_KEY_3},
    {Key::Digit4, GLFW_KEY_4}, {Key::Digit5, GLFW_KEY_5}, {Key::Digit6, GLFW_KEY_6}, {Key::Digit7, GLFW_KEY_7},
    {Key::Digit8, GLFW_KEY_8}, {Key::Digit9, GLFW_KEY_9},
    {Key::Space, GLFW_KEY_SPACE}, {Key::Enter, GLFW_KEY_ENTER}, {Key::Escape, GLFW_KEY_ESCAPE}, {Key::Tab, GLFW_KEY_TAB},
    {Key::Backspace, GLFW_KEY_BACKSPACE}, {Key::Delete, GLFW_KEY_DELETE}, {Key::Insert, GLFW_KEY_INSERT},
    {Key::Home, GLFW_KEY_HOME}, {Key::End, GLFW_KEY_END}, {Key::PageUp, GLFW_KEY_PAGE_UP},
    {Key::PageDown, GLFW_KEY_PAGE_DOWN},
    {Key::Up, GLFW_KEY_UP}, {Key::Down, GLFW_KEY_DOWN}, {Key::Left, GLFW_KEY_LEFT}, {Key::Right, GLFW_KEY_RIGHT},
    {Key::LeftShift, GLFW_KEY_LEFT_SHIFT}, {Key::RightShift, GLFW_KEY_RIGHT_SHIFT},
    {Key::LeftControl, GLFW_KEY_LEFT_CONTROL}, {Key::RightControl, GLFW_KEY_RIGHT_CONTROL},
    {Key::LeftAlt, GLFW_KEY_LEFT_ALT}, {Key::RightAlt, GLFW_KEY_RIGHT_ALT},
    {Key::Minus, GLFW_KEY_MINUS}, {Key::Equal, GLFW_KEY_EQUAL}, {Key::LeftBracket, GLFW_KEY_LEFT_BRACKET},
    {Key::RightBracket, GLFW_KEY_RIGHT_BRACKET}, {Key::Semicolon, GLFW_KEY_SEMICOLON},
    {Key::Apostrophe, GLFW_KEY_APOSTROPHE}, {Key::Comma, GLFW_KEY_COMMA}, {Key::Period, GLFW_KEY_PERIOD},
    {Key::Slash, GLFW_KEY_SLASH}, {Key::Backslash, GLFW_KEY_BACKSLASH}, {Key::GraveAccent, GLFW_KEY_GRAVE_ACCENT},
    {Key::F1, GLFW_KEY_F1}, {Key::F2, GLFW_KEY_F2}, {Key::F3, GLFW_KEY_F3}, {Key::F4, GLFW_KEY_F4},
    {Key::F5, GLFW_KEY_F5}, {Key::F6, GLFW_KEY_F6}, {Key::F7, GLFW_KEY_F7}, {Key::F8, GLFW_KEY_F8},
    {Key::F9, GLFW_KEY_F9}, {Key::F10, GLFW_KEY_F10}, {Key::F11, GLFW_KEY_F11}, {Key::F12, GLFW_KEY_F12},
};

// The header stores the window as a void pointer, so this cast stands wherever GLFW needs its own
// type.
GLFWwindow* AsWindow(void* window) { return static_cast<GLFWwindow*>(window); }

// Linear search of the table. Count means the code has no Key here, and callers have to test for
// it before using the result as a bit index.
Key KeyOfCode(int code) {
    for (const auto& [key, keyCode] : KEY_CODES) {
        if (keyCode == code) return key;
    }
    return Key::Count;
}

// Extra mouse buttons give Count, which the callback drops.
MouseButton ButtonOfCode(int code) {
    switch (code) {
        case GLFW_MOUSE_BUTTON_LEFT: return MouseButton::Left;
        case GLFW_MOUSE_BUTTON_RIGHT: return MouseButton::Right;
        case GLFW_MOUSE_BUTTON_MIDDLE: return MouseButton::Middle;
        default: return MouseButton::Count;
    }
}

}  // namespace

// Also runs with no window when Create fails after glfwInit; the library still has to be
// terminated then.
GlfwWindowContext::~GlfwWindowContext() {
    if (_window) glfwDestroyWindow(AsWindow(_window));
    glfwTerminate();
}

Result<std::unique_ptr<GlfwWindowContext>> GlfwWindowContext::Create(int width, int height, const std::string& title,
                                                                     bool vsync) {
    // GLFW allows this before glfwInit, and it has to come first for the reason of a failed start
    // to be caught.
    glfwSetErrorCallback(RememberError);
    if (!glfwInit()) return Error{"Cannot open a window: " + _lastGlfwError};
    // Made before the window so that an early return below terminates GLFW through the destructor.
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<GlfwWindowContext> context(new GlfwWindowContext());
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    // macOS gives a core context of this version only when it is forward compatible.
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);  // frames are drawn into the backend's own framebuffer
    GLFWwindow* window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!window) return Error{"Cannot open a window: " + _lastGlfwError};
    context->_window = window;
    // The callbacks get this raw address back. It stays valid when the unique_ptr is moved to the
    // caller, because the object itself does not move.
    glfwSetWindowUserPointer(window, context.get());
    glfwSetScrollCallback(window, [](GLFWwindow* source, double x, double y) {
        auto* self = static_cast<GlfwWindowContext*>(glfwGetWindowUserPointer(source));
        // Adds up, since several scroll events can arrive within one poll.
        self->_wheel += Vector2{static_cast<float>(x), static_cast<float>(y)};
    });
    glfwSetKeyCallback(window, [](GLFWwindow* source, int code, int, int action, int) {
        auto* self = static_cast<GlfwWindowContext*>(glfwGetWindowUserPointer(source));
        // Repeats and releases are ignored: only the moment a key goes down is recorded.
        if (const Key key = KeyOfCode(code); action == GLFW_PRESS && key != Key::Count) {
            self->_keysPressed.set(static_cast<std::size_t>(key));
        }
    });
    glfwSetMouseButtonCallback(window, [](GLFWwindow* source, int code, int action, int) {
        auto* self = static_cast<GlfwWindowContext*>(glfwGetWindowUserPointer(source));
        if (const MouseButton button = ButtonOfCode(code); action == GLFW_PRESS && button != MouseButton::Count) {
            self->_buttonsPressed.set(static_cast<std::size_t>(button));
        }
    });
    // The swap interval applies to the current context, so the context is made current first.
    glfwMakeContextCurrent(window);
    glfwSwapInterval(vsync ? 1 : 0);
    return context;
}

void GlfwWindowContext::MakeCurrent() { glfwMakeContextCurrent(AsWindow(_window)); }

// Size in pixels, which on high-density displays can differ from the window size used for the
// mouse in PollEvents.
void GlfwWindowContext::DrawableSize(int& width, int& height) const {
    glfwGetFramebufferSize(AsWindow(_window), &width, &height);
}

void GlfwWindowContext::Present() { glfwSwapBuffers(AsWindow(_window)); }

// Asks the primary monitor, whichever one the window is on. Gives 0 when the rate is not known.
float GlfwWindowContext::RefreshRate() const {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    return mode && mode->refreshRate > 0 ? static_cast<float>(mode->refreshRate) : 0.0f;
}

// Fills the input for this frame and returns true once the window has been asked to close.
bool GlfwWindowContext::PollEvents(WindowInput& input) {
    // Cleared before polling, because the callbacks fill these while glfwPollEvents runs. Clearing
    // afterwards would lose the new events.
    _wheel = {};
    _keysPressed.reset();
    _buttonsPressed.reset();
    glfwPollEvents();
    GLFWwindow* window = AsWindow(_window);
    // Assigning replaces the previous frame's keys; the loop then adds the ones still down. A key
    // pressed and released within one poll already reads as up in glfwGetKey, so only its recorded
    // press keeps it here.
    input.keysHeld = _keysPressed;
    for (const auto& [key, code] : KEY_CODES) {
        if (glfwGetKey(window, code) == GLFW_PRESS) input.SetHeld(key, true);
    }
    input.buttonsHeld = _buttonsPressed;
    if (glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS) input.SetHeld(MouseButton::Left, true);
    if (glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_RIGHT) == GLFW_PRESS) input.SetHeld(MouseButton::Right, true);
    if (glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_MIDDLE) == GLFW_PRESS) input.SetHeld(MouseButton::Middle, true);
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    int width = 0, height = 0;
    glfwGetWindowSize(window, &width, &height);
    input.windowWidth = width;
    input.windowHeight = height;
    input.mousePixels = {static_cast<float>(x), static_cast<float>(y)};
    // Maps the window to -1..1 with y pointing up, while GLFW counts y down from the top. In an
    // 800 x 600 window the cursor at (200, 150) gives (-0.5, 0.5). A zero size, as when minimised,
    // gives 0 instead of dividing by zero.
    input.mouseNormalized = {width > 0 ? static_cast<float>(x) / static_cast<float>(width) * 2.0f - 1.0f : 0.0f,
                             height > 0 ? 1.0f - static_cast<float>(y) / static_cast<float>(height) * 2.0f : 0.0f};
    input.wheelDelta = _wheel;
    input.focused = glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE;
    return glfwWindowShouldClose(window) == GLFW_TRUE;
}

}  // namespace ballpoint
