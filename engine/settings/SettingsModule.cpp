#include "engine/settings/SettingsModule.h"

#include "engine/core/Log.h"

#include <cassert>
#include <utility>

namespace ballpoint {

SettingsModule::SettingsModule(std::unique_ptr<SettingsStore> store) : _store(std::move(store)) {
    assert(_store);
}

SettingsModule::~SettingsModule() { FlushAndReport(); }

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
