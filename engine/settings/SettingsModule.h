#pragma once

#include "engine/core/EngineModule.h"
#include "engine/settings/SettingsStore.h"

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace ballpoint {

// Flushes the settings store at the end of every frame. A failing flush is logged as an error
// once per distinct message until a flush succeeds again, so a lasting fault does not flood the
// log while its changes are retried every frame.
class SettingsModule final : public EngineModule {
public:
    // At exit a failing flush is tried EXIT_ATTEMPTS times, EXIT_PAUSE apart, so that a lock held
    // for a moment elsewhere does not cost the last changes.
    static constexpr int EXIT_ATTEMPTS = 5;
    static constexpr std::chrono::milliseconds EXIT_PAUSE{100};

    // `unsavedAtExit` hears why the changes could not be written when the last flush fails (the
    // executable turns that into its exit status); without one the reason is logged as an error.
    explicit SettingsModule(std::unique_ptr<SettingsStore> store,
                            std::function<void(const std::string& reason)> unsavedAtExit = {});
    // Flushes once more, for changes made after the last frame (quit and destroy hooks).
    ~SettingsModule() override;
    SettingsModule(const SettingsModule&) = delete;
    SettingsModule& operator=(const SettingsModule&) = delete;

    SettingsStore& Store() { return *_store; }

    void EndOfFrame(Engine& engine) override;
    // The end-of-frame work, without needing an engine.
    void FlushAndReport();

private:
    void FlushAtExit();

    std::unique_ptr<SettingsStore> _store;
    std::function<void(const std::string&)> _unsavedAtExit;
    std::set<std::string> _reportedErrors;
};

}  // namespace ballpoint
