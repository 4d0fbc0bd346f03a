/*
 * Decides when the store is flushed and who hears of a failure. A frame makes one attempt and
 * moves on, while destruction may block to try again. Both rely on the store keeping failed
 * changes pending, so a retry is just another Flush.
 */
#include "engine/settings/SettingsModule.h"

#include "engine/core/Log.h"

#include <cassert>
#include <thread>
#include <utility>

namespace ballpoint {

SettingsModule::SettingsModule(std::unique_ptr<SettingsStore> store,
                               std::function<void(const std::string& reason)> unsavedAtExit)
    : _store(std::move(store)), _unsavedAtExit(std::move(unsavedAtExit)) {
    assert(_store);
}

SettingsModule::~SettingsModule() { FlushAtExit(); }

void SettingsModule::FlushAtExit() {
    Result<void> flushed = _store->Flush();
    // The flush above is the first attempt, so a lasting fault costs four pauses, about 400 ms in
    // all.
    for (int attempt = 1; !flushed && attempt < EXIT_ATTEMPTS; ++attempt) {
        std::this_thread::sleep_for(EXIT_PAUSE);
        flushed = _store->Flush();
    }
    if (flushed) return;
    const std::string reason = "the last settings changes were not saved: " + flushed.ErrorMessage();
    if (_unsavedAtExit) {
        _unsavedAtExit(reason);
    } else {
        Log::Error(reason);
    }
}

void SettingsModule::EndOfFrame(Engine&) { FlushAndReport(); }

void SettingsModule::FlushAndReport() {
    Result<void> flushed = _store->Flush();
    if (flushed) {
        _reportedErrors.clear();
        return;
    }
    if (_reportedErrors.insert(flushed.ErrorMessage()).second) Log::Error(flushed.ErrorMessage());
}

}  // namespace ballpoint
