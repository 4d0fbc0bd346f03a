/*
 * Reads the fields of one JSON asset and holds on to the first error. Fail and ReadAny both return
 * false at once when an error is already stored, so later failures cannot hide the first. Both
 * lend their label to the shared ContentPlace and put the old one back, since the caller goes on
 * using it.
 */
#include "engine/content/AssetJsonSource.h"

#include <algorithm>

#include "engine/content/ContentPlace.h"
#include "engine/content/ValueReader.h"

namespace ballpoint {

AssetJsonSource::AssetJsonSource(const nlohmann::json& fields, ContentPlace& place, ContentReferences& references)
    : _fields(fields), _place(place), _references(references) {}

bool AssetJsonSource::OnlyFields(std::initializer_list<std::string_view> names) {
    // Without this test, fields that are no object would pass unnoticed, as Has would report each
    // name absent.
    if (!_fields.is_object()) return Fail("", "\"fields\" must be an object of field values");
    for (const auto& [key, value] : _fields.items()) {
        if (std::find(names.begin(), names.end(), key) == names.end()) {
            std::string known;
            // Lists the accepted names in the message, as in "volume, pitch".
            for (std::string_view name : names) known += (known.empty() ? "" : ", ") + std::string(name);
            return Fail("", "unknown field \"" + key + "\" (" + known + ")");
        }
    }
    return true;
}

bool AssetJsonSource::Fail(const std::string& label, std::string_view what) {
    if (!_error.empty()) return false;
    const std::string before = _place.field;
    _place.field = label;
    _error = _place.Message(what);
    _place.field = before;
    return false;
}

bool AssetJsonSource::ReadAny(const std::string& label, const ValueType& type, const nlohmann::json& value,
                              void* target) {
    if (!_error.empty()) return false;
    const std::string before = _place.field;
    _place.field = label;
    ValueReader reader(_references, _place);
    const bool read = reader.Read(type, value, target);
    _place.field = before;
    if (!read) _error = reader.Error();
    return read;
}

}  // namespace ballpoint
