#pragma once

#include <filesystem>

#include "engine/core/Result.h"
#include "engine/xr/InputRecording.h"

namespace ballpoint {

// Whole recording files on disk (InputRecordingFormat). Errors name the file and what is wrong
// with it: missing, unreadable, not a recording, another version, cut short, damaged.
class InputRecordingFile {
public:
    static Result<InputRecording> Load(const std::filesystem::path& path);
    static Result<void> Save(const std::filesystem::path& path, const InputRecording& recording);
};

}  // namespace ballpoint
