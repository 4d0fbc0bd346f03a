/*
 * Loads and saves complete recordings, leaving the byte layout to InputRecordingFormat and its
 * reader. Save encodes in memory before it opens the file.
 */
#include "engine/xr/InputRecordingFile.h"

#include <fstream>
#include <vector>

#include "engine/xr/InputRecordingFormat.h"
#include "engine/xr/InputRecordingReader.h"

namespace ballpoint {

Result<InputRecording> InputRecordingFile::Load(const std::filesystem::path& path) {
    auto reader = InputRecordingReader::OpenFile(path);
    if (!reader) return Error{reader.ErrorMessage()};
    return reader->ReadAll();
}

Result<void> InputRecordingFile::Save(const std::filesystem::path& path, const InputRecording& recording) {
    const std::vector<std::uint8_t> bytes = InputRecordingFormat::Encode(recording);
    // Truncating discards the previous content, so a shorter recording leaves no old bytes at the
    // end.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return Error{"input recording " + path.string() + ": cannot be created"};
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing writes out what the stream still buffers, so the check must come after it.
    out.close();
    if (!out) return Error{"input recording " + path.string() + ": cannot be written"};
    return {};
}

}  // namespace ballpoint
