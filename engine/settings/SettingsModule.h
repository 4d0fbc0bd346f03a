#pragma once

#include "engine/core/EngineModule.h"
#include "engine/settings/SettingsStore.h"

#include <memory>
#include <set>
#include <string>

namespace ballpoint {

// Flushes the settings store at the end of every frame. A failing flush is logged as an error
// once per distinct message until a flush succeeds again, so a lasting fault does not flood the
// log while its changes are retried every frame.
class SettingsModule final : public EngineModule {
public:
    explicit SettingsModule(std::unique_ptr<SettingsStore> store);
    // Flushes once more, for changes made after the last frame (quit and destroy hooks).
    ~SettingsModule() override;
    SettingsModule(const SettingsModule&) = delete;
    SettingsModule& operator=(const SettingsModule&) = delete;

    SettingsStore& Store() { return *_store; }

    void EndOfFrame(Engine& engine) override;
    // The end-of-frame work, without needing an engine.
    void FlushAndReport();

private:
    std::unique_ptr<SettingsStore> _store;
    std::set<std::string> _reportedErrors;
};

}  // namespace ballpoint
