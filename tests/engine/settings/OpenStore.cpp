/*
 * Unwraps the result of opening a store, so tests can use the returned pointer at once without
 * checking it.
 */
#include "tests/engine/settings/OpenStore.h"

#include <stdexcept>

namespace ballpoint {

std::unique_ptr<SettingsStore> OpenStore(const std::filesystem::path& folder) {
    Result<std::unique_ptr<SettingsStore>> store = SettingsStore::OpenInFolder(folder);
    if (!store) throw std::runtime_error(store.ErrorMessage());
    return std::move(store).Value();
}

}  // namespace ballpoint
