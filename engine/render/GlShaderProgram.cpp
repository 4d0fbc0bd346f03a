/*
 * Compiles a vertex and a fragment shader, links them into one GL program and owns that program
 * until destruction. Build passes each source through Compile and stops at the first failing
 * stage, whose info log becomes the error text. Uniform lookups need a successful Build first.
 */
#include "engine/render/GlShaderProgram.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

namespace ballpoint {

namespace {

// The buffer has at least one byte, already zero, so an empty log gives an empty string.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

// On success the caller owns the returned shader and has to delete it.
Result<GLuint> Compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log belongs to the shader, so it is read before the shader is deleted.
        std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        return Error{std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log};
    }
    return shader;
}

}  // namespace

GlShaderProgram::~GlShaderProgram() {
    if (_program) glDeleteProgram(_program);
}

Result<void> GlShaderProgram::Build(const char* vertexSource, const char* fragmentSource) {
    auto vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    if (!vertex) return Error{vertex.ErrorMessage()};
    auto fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!fragment) {
        glDeleteShader(vertex.Value());
        return Error{fragment.ErrorMessage()};
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex.Value());
    glAttachShader(_program, fragment.Value());
    glLinkProgram(_program);
    // An attached shader is only marked for deletion; GL frees it along with the program.
    glDeleteShader(vertex.Value());
    glDeleteShader(fragment.Value());
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) return Error{"shader link: " + InfoLog(_program, true)};
    return {};
}

// Gives -1 for a name the linked program does not use, which glUniform calls silently ignore.
int GlShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

}  // namespace ballpoint
