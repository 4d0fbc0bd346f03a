#pragma once

#include <string>

#include <gtest/gtest.h>

namespace ballpoint {

// Names table rows after their `name` field.
struct RowName {
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};

}  // namespace ballpoint
