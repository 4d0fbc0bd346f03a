// Apart from the window context because the window system's headers define names that clash with
// ours.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <GL/glx.h>

// The windowing library's native accessors, declared here as its native header declares them (that
// header wants more of the window system's headers than this needs).
extern "C" {
Display* glfwGetX11Display(void);
GLXContext glfwGetGLXContext(GLFWwindow* window);
GLXWindow glfwGetGLXWindow(GLFWwindow* window);
}

#include "engine/render/GlfwWindowContext.h"

namespace ballpoint {

GlNativeHandles GlfwWindowContext::NativeHandles() const {
    GlNativeHandles handles;
    auto* window = static_cast<GLFWwindow*>(_window);
    Display* display = glfwGetX11Display();
    GLXContext context = glfwGetGLXContext(window);
    if (!display || !context) return handles;
    handles.kind = GlNativeHandles::Kind::Glx;
    handles.xDisplay = display;
    handles.glxContext = context;
    handles.glxDrawable = glfwGetGLXWindow(window);
    int id = 0;
    if (glXQueryContext(display, context, GLX_FBCONFIG_ID, &id) == Success) {
        const int attributes[] = {GLX_FBCONFIG_ID, id, 0};
        int count = 0;
        GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
        if (configs && count > 0) handles.glxFBConfig = configs[0];
        if (configs) XFree(configs);
    }
    return handles;
}

}  // namespace ballpoint
