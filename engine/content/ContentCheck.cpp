/*
 * Checks a content folder by loading what lies in it, then prints each distinct problem and a
 * summary, returning 0 when there are none and 1 otherwise. The build list comes first, then the
 * required files through their own checks, then the other files in sorted order. The folder, the
 * path or the JSON itself decides how a file is tested. Problems are gathered rather than ending
 * the run, so one pass shows them all.
 */
#include "engine/content/ContentCheck.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/content/FileAssetRegistry.h"
#include "engine/content/JsonDocument.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace ballpoint {

namespace {

// "data/levels/Level1.json" gives "data"; a file directly in the root gives an empty string, which
// matches none of the folder rules.
std::string FirstFolder(const std::string& relative) {
    const auto slash = relative.find('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

// A material or another asset read from JSON by a registered reader, wherever it lies.
bool IsJsonFileAsset(const nlohmann::json& json) {
    // The order of the tests matters: indexing a const object by a missing key is not allowed, and
    // get on a value that is no string throws.
    return json.is_object() && json.contains("type") && json["type"].is_string() &&
           FileAssetRegistry::Instance().FindJsonType(json["type"].get<std::string>());
}

}  // namespace

int RunContentCheck(const std::filesystem::path& contentRoot, std::ostream& out,
                    const std::vector<RequiredContentFile>& required) {
    // The error_code forms report failures here instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_directory(contentRoot, error)) {
        out << contentRoot.string() << ": no content folder there\n";
        out << "content check: 0 files, 1 error\n";
        return 1;
    }
    ContentLibrary library(contentRoot);
    std::vector<std::string> problems;
    int files = 0;

    // The build list counts as a file even when it cannot be read.
    ++files;
    if (auto built = library.ReadBuildList(); !built) problems.push_back(built.ErrorMessage());

    for (const RequiredContentFile& file : required) {
        ++files;
        if (auto checked = file.check(contentRoot / file.path, library.DisplayName(file.path)); !checked) {
            problems.push_back(checked.ErrorMessage());
        }
    }
    // Required files have been checked already, so the walk skips them. Paths are compared as
    // text, so a required path must be relative and use '/'.
    const auto isRequired = [&required](const std::string& path) {
        return std::any_of(required.begin(), required.end(), [&path](const auto& file) { return file.path == path; });
    };

    std::vector<std::string> paths;
    // A failure to advance ends the walk; the paths found so far are still checked, and the
    // failure is reported with them.
    for (auto it = std::filesystem::recursive_directory_iterator(contentRoot, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) {
            // The generic form uses '/' on every platform, which FirstFolder and the comparisons
            // below rely on.
            paths.push_back(it->path().lexically_relative(library.Root()).generic_string());
        }
    }
    if (error) problems.push_back(library.DisplayName("") + ": cannot be listed: " + error.message());
    // Directory order is unspecified, so sorting keeps the report the same from run to run.
    std::sort(paths.begin(), paths.end());

    for (const std::string& path : paths) {
        if (path == ContentLibrary::BUILD_LIST_FILE || isRequired(path)) continue;
        const bool isJson = path.size() > 5 && path.ends_with(".json");
        const std::string folder = FirstFolder(path);
        if (folder == ContentLibrary::SCENE_FOLDER || folder == "prefabs" || folder == "data") {
            ++files;
            if (!isJson) {
                problems.push_back(library.DisplayName(path) + ": not a .json file in a folder of content files");
                continue;
            }
            if (folder == ContentLibrary::SCENE_FOLDER) {
                // Each scene file loads into a scene of its own, so objects from one file do not
                // mix with the next.
                Scene scene("Check " + path);
                if (auto loaded = library.LoadSceneFile(path, scene); !loaded)
                    problems.push_back(loaded.ErrorMessage());
            } else if (auto loaded = library.LoadAsset(path); !loaded) {
                problems.push_back(loaded.ErrorMessage());
            }
        } else if (FileAssetRegistry::Instance().FindByPath(path)) {
            // Textures, meshes, sounds: each must load, whether a scene names it yet or not.
            ++files;
            if (auto loaded = library.LoadAsset(path); !loaded) problems.push_back(loaded.ErrorMessage());
        } else if (isJson) {
            // Other JSON must at least parse, and is loaded only when its type has a registered
            // reader. A file that fits no branch, such as a stray text file, is neither counted
            // nor checked.
            ++files;
            auto parsed = JsonDocument::ReadFile(contentRoot / path, library.DisplayName(path));
            if (!parsed) {
                problems.push_back(parsed.ErrorMessage());
            } else if (IsJsonFileAsset(parsed.Value())) {
                if (auto loaded = library.LoadAsset(path); !loaded) problems.push_back(loaded.ErrorMessage());
            }
        }
    }

    // A faulty prefab is met both on its own and through every scene that uses it: say it once.
    std::vector<std::string> unique;
    // Only identical messages merge, and the first one keeps its place: four equal messages print
    // once and count as 1 error. The file count is not affected.
    for (const std::string& problem : problems) {
        if (std::find(unique.begin(), unique.end(), problem) == unique.end()) unique.push_back(problem);
    }
    problems = std::move(unique);
    for (const std::string& problem : problems) out << EscapeControlCharacters(problem) << '\n';
    out << "content check: " << files << (files == 1 ? " file, " : " files, ") << problems.size()
        << (problems.size() == 1 ? " error\n" : " errors\n");
    return problems.empty() ? 0 : 1;
}

}  // namespace ballpoint
