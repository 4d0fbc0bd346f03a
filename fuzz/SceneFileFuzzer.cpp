// Feeds arbitrary bytes to the scene-file loader as a scene file. Any input must end in a loaded
// scene or one error line: no crash, no hang, no sanitizer report. Prefabs that inputs name come
// from fuzz/content, made of the fuzzer's own component type (FuzzComponents.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: its prefab templates are objects, and the object table may be gone at exit.
    static auto* library = new ballpoint::ContentLibrary(BALLPOINT_FUZZ_CONTENT_DIR);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ballpoint::Scene scene("Fuzz");
    auto loaded = library->LoadSceneText(text, "content/scenes/Fuzz.json", scene);
    if (!loaded && loaded.ErrorMessage().find('\n') != std::string::npos) __builtin_trap();
    return 0;
}
