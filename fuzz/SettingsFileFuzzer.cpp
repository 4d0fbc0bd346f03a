// Feeds arbitrary bytes to the settings store as its file: it opens (moving a bad file aside) or
// says why in one line; an opened store reads every kind and writes a change.
#include "engine/settings/SettingsStore.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ballpoint::FuzzFolder folder("settings");
    ballpoint::KeepLogOffStandardError();
    folder.Write(ballpoint::SettingsStore::FILE_NAME, data, size);
    auto store = ballpoint::SettingsStore::OpenInFolder(folder.Path());
    if (!store) {
        ballpoint::RequireOneLine(store.ErrorMessage());
        return 0;
    }
    auto& opened = *store.Value();
    (void)opened.GetInt("volume");
    (void)opened.GetFloat("volume");
    (void)opened.GetString("volume");
    opened.SetInt("Level1", 1);
    if (auto flushed = opened.Flush(); !flushed) ballpoint::RequireOneLine(flushed.ErrorMessage());
    return 0;
}
