#pragma once

#include <string>

#include <gtest/gtest.h>

namespace ballpoint {

// Test names of a parameterised suite from its table rows' `name`.
template <class Row>
std::string RowName(const testing::TestParamInfo<Row>& row) {
    return row.param.name;
}

}  // namespace ballpoint
