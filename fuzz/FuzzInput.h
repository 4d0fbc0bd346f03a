#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace ballpoint {

// The bytes of one input, as text.
inline std::string_view InputText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this fuzzer process, emptied for every input, for loaders that read files by path.
class FuzzFolder {
public:
    explicit FuzzFolder(std::string_view name);
    const std::filesystem::path& Path() const { return _path; }
    // Empties the folder and writes the input as the file `fileName` in it.
    std::filesystem::path Write(std::string_view fileName, const std::uint8_t* data, std::size_t size) const;

private:
    std::filesystem::path _path;
};

// Loaders that recover (moving a file aside) say so in the log; a million inputs need not print it.
void KeepLogOffStandardError();

// A finding that is not a crash: a refusal must be one line.
void RequireOneLine(const std::string& message);

}  // namespace ballpoint
