/*
 * Checks the pure functions of InputRules against tables of inputs and expected results: rounding
 * to three decimals, dead zones per axis, and the press and release edges of analog values and
 * buttons. The cases crowd around the boundaries, where a changed comparison or rounding mode
 * would show first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/MathPrint.h"
#include "input/InputRules.h"

namespace ballpoint {
namespace {

// The float whose single-precision product with 1000 is exactly `product`.
float WithProduct(float product) {
    // The division may land a float or so beside the wanted value, so the loop walks to
    // neighbouring floats until the product is exact, for at most 64 steps. It steers towards 1 or
    // 0, which suits only values between them.
    float value = product / 1000.0f;
    for (int step = 0; step < 64 && value * 1000.0f != product; ++step) {
        value = std::nextafter(value, value * 1000.0f < product ? 1.0f : 0.0f);
    }
    return value;
}

TEST(InputRulesTest, RoundingKeepsThreeDecimalsAndSendsExactHalvesToTheEvenNeighbour) {
    struct Case {
        const char* name;
        float value;
        float rounded;
    };
    const Case cases[] = {
        {"a product of 0.5 goes to 0", WithProduct(0.5f), 0.0f},
        {"a product of 1.5 goes to 2", WithProduct(1.5f), 0.002f},
        {"a product of 2.5 goes to 2", WithProduct(2.5f), 0.002f},
        {"a product of 3.5 goes to 4", WithProduct(3.5f), 0.004f},
        {"a product just above 0.5 goes to 1", std::nextafter(WithProduct(0.5f), 1.0f), 0.001f},
        {"three decimals stay", 0.123f, 0.123f},
        {"the fourth is rounded away", 0.1234f, 0.123f},
        {"and rounds up", 0.9996f, 1.0f},
        {"zero", 0.0f, 0.0f},
        {"one", 1.0f, 1.0f},
        {"negative values round alike", -0.0025f, -0.002f},
    };
    for (const Case& c : cases) EXPECT_EQ(InputRules::CorrectValue(c.value), c.rounded) << c.name;
    EXPECT_EQ(WithProduct(2.5f) * 1000.0f, 2.5f) << "the table's inputs are exact halves";
}

TEST(InputRulesTest, DeadZonesZeroOnlyComponentsStrictlyInside) {
    struct Case {
        Vector2 axis;
        Vector2 expected;
    };
    // The bound itself is outside the zone: with a zone of 0.001, 0.0009 becomes 0 and 0.001
    // stays. The sign does not matter, so -0.0009 is zeroed as well.
    const Case cases[] = {
        {{0.0009f, 0.5f}, {0, 0.5f}},        {{0.001f, 0.001f}, {0.001f, 0.001f}},
        {{-0.0009f, -0.0009f}, {0, 0}},      {{0.5f, -0.0005f}, {0.5f, 0}},
        {{-1, 1}, {-1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(InputRules::ApplyDeadZones(c.axis, 0.001f, 0.001f), c.expected) << c.axis;
    EXPECT_EQ(InputRules::ApplyDeadZones({0.05f, 0.05f}, 0.1f, 0.01f), (Vector2{0, 0.05f})) << "each axis its own";
}

TEST(InputRulesTest, AnalogAndTriggerEdges) {
    struct Case {
        float before, now;
        bool down, up;
    };
    // A press needs the value to reach 0.2 from below, so 0.19 to 0.2 counts and 0.2 to 0.2 does
    // not. A release needs a fall from 0.2 or more straight to 0: going 0.8, 0.05, 0 reports none
    // at either step.
    const Case cases[] = {
        {0.19f, 0.2f, true, false},  {0.2f, 0.2f, false, false}, {0.0f, 1.0f, true, false},
        {0.8f, 0.05f, false, false}, {0.05f, 0.0f, false, false}, {0.2f, 0.0f, false, true},
        {0.19f, 0.0f, false, false}, {1.0f, 0.0f, false, true},   {0.5f, 0.3f, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InputRules::AnalogDown(c.before, c.now, 0.2f), c.down) << c.before << " -> " << c.now;
        EXPECT_EQ(InputRules::TriggerUp(c.before, c.now, 0.2f), c.up) << c.before << " -> " << c.now;
    }
    EXPECT_TRUE(InputRules::ButtonDown(false, true));
    EXPECT_FALSE(InputRules::ButtonDown(true, true));
    EXPECT_TRUE(InputRules::ButtonUp(true, false));
    EXPECT_FALSE(InputRules::ButtonUp(false, false));
}

}  // namespace
}  // namespace ballpoint
