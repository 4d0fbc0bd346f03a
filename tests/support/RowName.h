#pragma once

#include <string>

#include <gtest/gtest.h>

namespace ballpoint {

// Test names of a parameterised suite from its table rows' `name`.
struct RowName {
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};

}  // namespace ballpoint
