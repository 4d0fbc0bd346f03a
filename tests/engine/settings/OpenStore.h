#pragma once

#include "engine/settings/SettingsStore.h"

#include <filesystem>
#include <memory>

namespace ballpoint {

// Opens the store in folder; throws with the store's message on failure, which the test reports.
std::unique_ptr<SettingsStore> OpenStore(const std::filesystem::path& folder);

}  // namespace ballpoint
