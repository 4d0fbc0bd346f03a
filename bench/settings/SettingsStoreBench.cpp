/*
 * Measures what a frame pays for keeping settings on disk: one benchmark changes 100 keys and
 * flushes, the other reads a key and flushes with nothing changed. Both work on a temporary store
 * whose initial values are flushed before timing starts, so the loops see just their own work. A
 * store that could not be opened or filled is left null, and both benchmarks test for that before
 * they touch it.
 */
#include "engine/settings/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace ballpoint {
namespace {

constexpr int CHANGES_PER_FRAME = 100;

// A store on a real file in a fresh temporary folder, removed afterwards.
class FileStore {
public:
    explicit FileStore(int storedKeys) {
        std::string pattern = (std::filesystem::temp_directory_path() / "ballpoint-settings-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) _folder = pattern;
        Result<std::unique_ptr<SettingsStore>> opened = SettingsStore::OpenInFolder(_folder);
        if (!opened) return;
        store = std::move(opened).Value();
        for (int i = 0; i < storedKeys; ++i) {
            keys.push_back("setting/" + std::to_string(i));
            store->SetFloat(keys.back(), 0.0f);
        }
        // Writes the initial zeros now, so the first measured flush does not carry them.
        if (!store->Flush()) store.reset();
    }
    ~FileStore() {
        // The store must go before its folder; as a member it would otherwise live until after
        // this body.
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    std::unique_ptr<SettingsStore> store;
    std::vector<std::string> keys;

private:
    std::filesystem::path _folder;
};

// A frame with 100 settings changes: 100 sets spread over the stored keys, then the
// end-of-frame flush. The argument is how many keys the file already holds.
void BM_FrameWith100Changes(benchmark::State& state) {
    FileStore file(static_cast<int>(state.range(0)));
    if (!file.store) {
        state.SkipWithError("cannot open a settings store in the temporary folder");
        return;
    }
    // With 10,000 keys the stride is 100, so the first frame sets keys 0, 100, ... 9900; with 100
    // keys it is 1 and every key changes. Fewer than 100 keys would give stride 0 and put all sets
    // on one key.
    const std::size_t stride = file.keys.size() / CHANGES_PER_FRAME;
    float value = 0.0f;
    std::size_t first = 0;
    for (auto _ : state) {
        value += 1.0f;
        for (int i = 0; i < CHANGES_PER_FRAME; ++i) {
            file.store->SetFloat(file.keys[(first + static_cast<std::size_t>(i) * stride) % file.keys.size()], value);
        }
        // Moves the pattern on by one key: of 10,000 keys, the second frame sets 1, 101, ... 9901.
        first = (first + 1) % file.keys.size();
        if (!file.store->Flush()) {
            state.SkipWithError("flush failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * CHANGES_PER_FRAME);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameWith100Changes)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The common frame: nothing changed, so the flush must cost next to nothing.
void BM_FrameWithoutChanges(benchmark::State& state) {
    FileStore file(100);
    if (!file.store) {
        state.SkipWithError("cannot open a settings store in the temporary folder");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.store->GetFloat(file.keys[7]));
        if (!file.store->Flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_FrameWithoutChanges);

}  // namespace
}  // namespace ballpoint

BENCHMARK_MAIN();
