#pragma once

#include <filesystem>

#include "engine/core/Result.h"
#include "engine/xr/InputRecording.h"

namespace ballpoint {

// Whole recording files on disk (InputRecordingFormat), for tools and tests; a replay streams its
// file (InputRecordingReader). Errors name the file and what is wrong with it.
class InputRecordingFile {
public:
    static Result<InputRecording> Load(const std::filesystem::path& path);
    static Result<void> Save(const std::filesystem::path& path, const InputRecording& recording);
};

}  // namespace ballpoint
