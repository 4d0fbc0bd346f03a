/*
 * Checks what a settings store kept in memory gives back after sets, deletes and flushes, and
 * where the default data folder lies. The store holds one typed value per key, so a read must
 * match both the key and the type last stored under it, or else it returns the caller's default.
 * Value tests build their own store and share nothing. The folder tests do touch shared state, the
 * process environment, so they change it through scoped objects that put the old values back.
 */
#include "engine/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace ballpoint {
namespace {

// The same absent key is read through all three getters, with and without a default. Without one
// the result is 0, 0.0f or an empty string. The last check shows that reading, even with a
// default, stores nothing and leaves nothing to flush.
TEST(SettingsStoreValues, AbsentKeysGiveTheDefaults) {
    const auto store = SettingsStore::InMemory();
    EXPECT_FALSE(store->HasKey("volume"));
    EXPECT_EQ(store->GetInt("volume"), 0);
    EXPECT_EQ(store->GetInt("volume", 7), 7);
    EXPECT_EQ(store->GetFloat("volume"), 0.0f);
    EXPECT_EQ(store->GetFloat("volume", 0.8f), 0.8f);
    EXPECT_EQ(store->GetString("volume"), "");
    EXPECT_EQ(store->GetString("volume", "loud"), "loud");
    EXPECT_FALSE(store->HasPendingChanges());
}

enum class Type { Int, Float, Text };

// Writes a different value for each type under the one key "key", so a test can then read that key
// through all the getters.
void SetAs(SettingsStore& store, Type type) {
    switch (type) {
        case Type::Int: store.SetInt("key", 5); break;
        case Type::Float: store.SetFloat("key", 0.5f); break;
        case Type::Text: store.SetString("key", "five"); break;
    }
}

struct MismatchRow {
    const char* name;
    Type stored;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type. Without it a failure would print the row as raw bytes.
void PrintTo(const MismatchRow& row, std::ostream* out) { *out << row.name; }

class SettingsStoreTypeMismatch : public testing::TestWithParam<MismatchRow> {};

// Every read of another type than the stored one gives its default; the stored one reads back.
TEST_P(SettingsStoreTypeMismatch, OtherTypesReadAsDefault) {
    const auto store = SettingsStore::InMemory();
    SetAs(*store, GetParam().stored);
    ASSERT_TRUE(store->HasKey("key"));
    // The defaults differ from the stored values, so a default cannot pass for a real read. With
    // Type::Int stored, the three reads give 5, -1.0f and "none": the integer is not converted to
    // 5.0f or "5".
    EXPECT_EQ(store->GetInt("key", -1), GetParam().stored == Type::Int ? 5 : -1);
    EXPECT_EQ(store->GetFloat("key", -1.0f), GetParam().stored == Type::Float ? 0.5f : -1.0f);
    EXPECT_EQ(store->GetString("key", "none"), GetParam().stored == Type::Text ? "five" : "none");
}

INSTANTIATE_TEST_SUITE_P(Types, SettingsStoreTypeMismatch,
                         testing::Values(MismatchRow{"Int", Type::Int}, MismatchRow{"Float", Type::Float},
                                         MismatchRow{"Text", Type::Text}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SettingsStoreValues, SettingAnotherTypeReplacesValueAndType) {
    const auto store = SettingsStore::InMemory();
    store->SetInt("key", 3);
    store->SetString("key", "three");
    // The integer 3 is gone rather than kept beside the text: a key has one value, whatever its
    // type.
    EXPECT_EQ(store->GetInt("key", -1), -1);
    EXPECT_EQ(store->GetString("key"), "three");
    store->SetFloat("key", 3.0f);
    EXPECT_EQ(store->GetString("key", "none"), "none");
    EXPECT_EQ(store->GetFloat("key"), 3.0f);
}

TEST(SettingsStoreValues, DeleteKeyAndDeleteAll) {
    const auto store = SettingsStore::InMemory();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    // Deleting an absent key is allowed and leaves the other keys alone, as the check on "b"
    // shows.
    store->DeleteKey("missing");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", -1), -1);
    EXPECT_TRUE(store->HasKey("b"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    // DeleteAll empties the store but does not close it; a deleted key can be set again.
    store->SetInt("a", 4);
    EXPECT_EQ(store->GetInt("a"), 4);
}

TEST(SettingsStoreValues, PendingChangesFollowSetsDeletesAndFlushes) {
    const auto store = SettingsStore::InMemory();
    store->SetFloat("volume", 0.5f);
    EXPECT_TRUE(store->HasPendingChanges());
    ASSERT_TRUE(store->Flush().Ok());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(store->GetFloat("volume"), 0.5f);

    store->SetFloat("volume", 0.5f);
    EXPECT_FALSE(store->HasPendingChanges()) << "the same value again is not a change";
    // Prepares the signed zero check: "other" is flushed as 0.0f first, so that the next set
    // differs from it in the sign bit alone.
    store->SetFloat("volume", -0.0f);
    store->SetFloat("other", 0.0f);
    ASSERT_TRUE(store->Flush().Ok());
    // -0.0f == 0.0f is true in C++, so a store that compared floats with == would miss this change
    // and the sign would be lost.
    store->SetFloat("other", -0.0f);
    EXPECT_TRUE(store->HasPendingChanges()) << "-0 replacing 0 is a change";
    ASSERT_TRUE(store->Flush().Ok());

    // Pending means that the contents differ, not that a method was called: deleting an absent key
    // changes nothing, deleting "volume" does.
    store->DeleteKey("missing");
    EXPECT_FALSE(store->HasPendingChanges());
    store->DeleteKey("volume");
    EXPECT_TRUE(store->HasPendingChanges());
    ASSERT_TRUE(store->Flush().Ok());
    // "other" is still stored here, which gives DeleteAll something to remove and so makes a
    // pending change.
    store->DeleteAll();
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_TRUE(store->FilePath().empty());
}

// Restores one environment variable when the test ends.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : _name(name) {
        // The old value is copied before the variable is changed, since setenv and unsetenv may
        // invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable() {
        // An empty optional means the variable did not exist, which is not the same as existing
        // with an empty value; it is then removed again instead of set to "".
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Held as a plain pointer, so the name must outlive the object; the tests pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

struct DataFolderRow {
    const char* name;
    // A null pointer stands for an unset variable, "" for one that is set but empty.
    const char* dataHome;
    const char* expected;
};

void PrintTo(const DataFolderRow& row, std::ostream* out) { *out << row.name; }

class SettingsStoreDataFolder : public testing::TestWithParam<DataFolderRow> {};

TEST_P(SettingsStoreDataFolder, FollowsTheDataHome) {
    // HOME is fixed too, because the fallback path is built from it; otherwise the expected paths
    // would depend on who runs the test.
    const ScopedVariable home("HOME", "/home/player");
    const ScopedVariable dataHome("XDG_DATA_HOME", GetParam().dataHome);
    EXPECT_EQ(SettingsStore::DefaultDataFolder(), std::filesystem::path(GetParam().expected));
}

// Only the absolute "/data" is used as the base. Unset, empty and relative values all fall back to
// .local/share under HOME, so "data" does not give a folder relative to the working directory.
INSTANTIATE_TEST_SUITE_P(
    Environments, SettingsStoreDataFolder,
    testing::Values(DataFolderRow{"DataHomeSet", "/data", "/data/ballpoint"},
                    DataFolderRow{"DataHomeUnset", nullptr, "/home/player/.local/share/ballpoint"},
                    DataFolderRow{"DataHomeEmpty", "", "/home/player/.local/share/ballpoint"},
                    DataFolderRow{"DataHomeRelative", "data", "/home/player/.local/share/ballpoint"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace ballpoint
