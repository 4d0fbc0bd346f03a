#include "engine/xr/InputRecordingFile.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/xr/InputRecordingFormat.h"

namespace ballpoint {

Result<InputRecording> InputRecordingFile::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"input recording " + path.string() + ": cannot be opened"};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Error{"input recording " + path.string() + ": cannot be read"};
    return InputRecordingFormat::Decode(bytes, path.string());
}

Result<void> InputRecordingFile::Save(const std::filesystem::path& path, const InputRecording& recording) {
    const std::vector<std::uint8_t> bytes = InputRecordingFormat::Encode(recording);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return Error{"input recording " + path.string() + ": cannot be created"};
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return Error{"input recording " + path.string() + ": cannot be written"};
    return {};
}

}  // namespace ballpoint
