/*
 * Copies one authored value into another of the same type while swapping the references inside it
 * for the ones the remapper gives. A type that holds no references takes a plain assignment;
 * otherwise the kind decides, and lists recurse element by element while records and event lists
 * pass the work to their own interfaces.
 */
#include "engine/content/EventListValueType.h"
#include "engine/content/FieldAccess.h"
#include "engine/content/ListValueType.h"
#include "engine/content/RecordValueType.h"
#include "engine/content/ReferenceValueType.h"
#include "engine/content/TypeDescription.h"

namespace ballpoint {

void CopyValueRemapped(const ValueType& type, const void* source, void* target, const ReferenceRemapper& remapper) {
    if (!type.HoldsReferences()) {
        type.Assign(target, source);
        return;
    }
    switch (type.Kind()) {
        case ValueKind::ObjectReference:
        case ValueKind::ComponentReference: {
            const auto& reference = static_cast<const ReferenceValueType&>(type);
            // The remapped target is the copy of an object of the same type, so Set cannot refuse it.
            reference.Set(target, remapper.Remap(reference.Get(source)));
            return;
        }
        case ValueKind::List: {
            const auto& list = static_cast<const ListValueType&>(type);
            const std::size_t size = list.Size(source);
            // The target gets its length first because At(target, i) needs an element to write
            // into; an empty source leaves nothing to copy.
            list.Reset(target, size);
            for (std::size_t i = 0; i < size; ++i) {
                CopyValueRemapped(list.Element(), list.At(source, i), list.At(target, i), remapper);
            }
            return;
        }
        case ValueKind::Record: {
            for (const FieldDescription& field : static_cast<const RecordValueType&>(type).Description().Fields()) {
                // Fields are copied one at a time through their accessors, in described order. The
                // split sends to CopyRemapped just those fields whose type can contain a
                // reference.
                if (field.Type().HoldsReferences()) {
                    field.Access().CopyRemapped(source, target, remapper);
                } else {
                    field.Access().Copy(source, target);
                }
            }
            return;
        }
        case ValueKind::EventList:
            static_cast<const EventListValueType&>(type).CopyRemapped(source, target, remapper);
            return;
        default:
            type.Assign(target, source);
            return;
    }
}

}  // namespace ballpoint
