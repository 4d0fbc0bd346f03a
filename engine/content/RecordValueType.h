#pragma once

#include "engine/content/ValueType.h"

namespace ballpoint {

class TypeDescription;

// A plain struct with its own described fields (a finger of a pose), nested inside a component, an
// asset or another record. Authored as a JSON object of its fields; missing fields keep the
// struct's defaults. The struct describes itself with `static void Describe(Describer<T>&)`.
class RecordValueType : public ValueType {
public:
    virtual const TypeDescription& Description() const = 0;
    bool HoldsReferences() const override;

protected:
    using ValueType::ValueType;
};

}  // namespace ballpoint
