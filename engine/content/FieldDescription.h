#pragma once

#include <memory>
#include <string>

#include "engine/content/FieldAccess.h"

namespace ballpoint {

// One authored field of a described type: its name in content files and how to reach its value.
class FieldDescription {
public:
    FieldDescription(std::string name, std::unique_ptr<FieldAccess> access)
        : _name(std::move(name)), _access(std::move(access)) {}

    const std::string& Name() const { return _name; }
    const FieldAccess& Access() const { return *_access; }
    const ValueType& Type() const { return _access->Type(); }

private:
    std::string _name;
    std::unique_ptr<FieldAccess> _access;
};

}  // namespace ballpoint
