#include "engine/content/FileAsset.h"

#include <unordered_map>

namespace ballpoint {

namespace {

// Objects by address: one thread of control, and an entry leaves the index when it dies. Never
// freed, so that entries held by other statics may still leave it at exit.
std::unordered_map<const void*, FileAsset*>& Index() {
    static auto* index = new std::unordered_map<const void*, FileAsset*>();
    return *index;
}

}  // namespace

FileAsset::FileAsset(std::type_index type, std::shared_ptr<void> object) : _type(type), _object(std::move(object)) {
    // A second library loading the same file makes a second object, so addresses never collide
    // between live entries; the newest entry wins should one object be wrapped twice.
    if (_object) Index()[_object.get()] = this;
}

FileAsset::~FileAsset() {
    if (!_object) return;
    auto& index = Index();
    auto found = index.find(_object.get());
    if (found != index.end() && found->second == this) index.erase(found);
}

FileAsset* FileAsset::Of(const void* object) {
    if (!object) return nullptr;
    auto& index = Index();
    auto found = index.find(object);
    return found == index.end() ? nullptr : found->second;
}

}  // namespace ballpoint
