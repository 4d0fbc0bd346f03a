/*
 * Checks the conversion between ServicesFailureMode and its option words in both directions, and
 * the error for a word that is not one of them.
 */
#include "engine/services/ServicesFailureMode.h"

#include <gtest/gtest.h>

namespace ballpoint {
namespace {

TEST(ServicesFailureMode, ParsesTheWordsOfTheOptionAndNamesThemBack) {
    for (const ServicesFailureMode mode : {ServicesFailureMode::None, ServicesFailureMode::Unreachable,
                                           ServicesFailureMode::Slow, ServicesFailureMode::Failing}) {
        const auto parsed = ParseServicesFailureMode(ServicesFailureModeName(mode));
        ASSERT_TRUE(parsed) << ServicesFailureModeName(mode);
        EXPECT_EQ(parsed.Value(), mode);
    }
    // The round trip above would pass with any consistent set of words, so two are pinned here.
    // Failing is spelt "fail".
    EXPECT_EQ(ParseServicesFailureMode("fail").Value(), ServicesFailureMode::Failing);
    EXPECT_EQ(ParseServicesFailureMode("unreachable").Value(), ServicesFailureMode::Unreachable);
}

// Matching is exact: a capital letter is refused, so is "failing", and an empty word does not
// count as "none".
TEST(ServicesFailureMode, RejectsOtherWords) {
    for (const char* word : {"", "Slow", "failing", "down"}) {
        const auto parsed = ParseServicesFailureMode(word);
        ASSERT_FALSE(parsed) << word;
        EXPECT_EQ(parsed.ErrorMessage(), "unknown services failure mode \"" + std::string(word) +
                                             "\" (use none, unreachable, slow or fail)");
    }
}

}  // namespace
}  // namespace ballpoint
