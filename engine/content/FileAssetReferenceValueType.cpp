/*
 * Answers for one file asset type by passing _objectType to the shared FileAssetRegistry, and
 * words the message for text that was refused.
 */
#include "engine/content/FileAssetReferenceValueType.h"

#include "engine/content/FileAssetRegistry.h"

namespace ballpoint {

std::string FileAssetReferenceValueType::TargetName() const {
    return FileAssetRegistry::Instance().NameOf(_objectType, "asset");
}

bool FileAssetReferenceValueType::AcceptsPath(const std::string& path) const {
    return FileAssetRegistry::Instance().Accepts(_objectType, path);
}

std::shared_ptr<Asset> FileAssetReferenceValueType::Builtin(const std::string& name) const {
    return FileAssetRegistry::Instance().Builtin(_objectType, name);
}

std::string FileAssetReferenceValueType::BadPath(const std::string& text) const {
    const FileAssetRegistry& registry = FileAssetRegistry::Instance();
    const FileAssetRegistry::Entry* entry = registry.Find(_objectType);
    // Text with neither a slash nor a dot, such as "cube", is taken as a built-in name, while
    // "a/cube" is taken as a path. Types without built-in makers get the path wording either way.
    const bool looksLikeName = text.find('/') == std::string::npos && text.find('.') == std::string::npos;
    if (entry && !entry->builtinMakers.empty() && looksLikeName) {
        return "unknown " + TargetName() + " \"" + text + "\" (" + registry.FormOf(_objectType) + ")";
    }
    return "bad " + TargetName() + " path \"" + text + "\" (" + registry.FormOf(_objectType) + ")";
}

}  // namespace ballpoint
