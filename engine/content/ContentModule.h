#pragma once

#include <filesystem>
#include <memory>

#include "engine/content/ContentLibrary.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Result.h"

namespace ballpoint {

class Engine;

// Keeps the content library for the engine's lifetime (modules outlive every scene object, so the
// prefab templates and shared assets do too) and lets code find it:
// Engine::FindModule<ContentModule>()->Library().
class ContentModule final : public EngineModule {
public:
    explicit ContentModule(std::unique_ptr<ContentLibrary> library) : _library(std::move(library)) {}

    ContentLibrary& Library() { return *_library; }

    // Adds a module for the content folder at `root` and makes it the engine's scene source, with
    // the build list of its build.json.
    static Result<ContentModule*> Install(Engine& engine, const std::filesystem::path& root);

private:
    std::unique_ptr<ContentLibrary> _library;
};

}  // namespace ballpoint
