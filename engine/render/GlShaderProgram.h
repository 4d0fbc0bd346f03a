#pragma once

#include <string>

#include "engine/core/Result.h"

namespace ballpoint {

// A linked GLSL program. Needs a current GL context for its whole life.
class GlShaderProgram {
public:
    GlShaderProgram() = default;
    ~GlShaderProgram();
    GlShaderProgram(const GlShaderProgram&) = delete;
    GlShaderProgram& operator=(const GlShaderProgram&) = delete;

    // Fails with the compiler's or linker's log.
    Result<void> Build(const char* vertexSource, const char* fragmentSource);
    unsigned Handle() const { return _program; }
    int Uniform(const char* name) const;

private:
    unsigned _program = 0;
};

}  // namespace ballpoint
