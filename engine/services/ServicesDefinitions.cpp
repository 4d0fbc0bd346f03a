/*
 * Turns a JSON document into a checked set of achievement and leaderboard definitions and answers
 * lookups by name. Loading from a file checks the path and size, reads the whole text and hands it
 * to the parser, which passes the document to a reader that walks it field by field. Reading stops
 * at the first problem, so the result is either a complete set or one error naming the source and
 * usually the place. Helpers report failure as false after storing the message, which the
 * outermost read turns into the returned error.
 */
#include "engine/services/ServicesDefinitions.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

namespace ballpoint {

namespace {

using Json = nlohmann::json;

// Reads one document, collecting the first problem with its place ("achievements[2].target").
class DefinitionsReader {
public:
    explicit DefinitionsReader(std::string sourceName) : _sourceName(std::move(sourceName)) {}

    // Unknown keys are checked first, so a misspelled field is reported as such and not as a
    // missing one. The lists are gathered in locals, so a failure halfway through leaves no
    // partial definitions behind.
    Result<ServicesDefinitions> Read(const Json& document) {
        if (!document.is_object()) return Fail("", "must be an object");
        if (!OnlyKeys(document, "", {"mobileApplicationId", "achievements", "leaderboards"})) return Failure();

        const auto id = document.find("mobileApplicationId");
        if (id == document.end() || !id->is_string() || id->get<std::string>().empty()) {
            return Fail("mobileApplicationId", "must be a non-empty text");
        }

        std::vector<AchievementDefinition> achievements;
        if (!ReadAchievements(document, achievements)) return Failure();
        std::vector<std::string> leaderboards;
        if (!ReadLeaderboards(document, leaderboards)) return Failure();
        return ServicesDefinitions(id->get<std::string>(), std::move(achievements), std::move(leaderboards));
    }

    // Places hold keys from the file; escaped, a key cannot start a line of its own.
    Result<ServicesDefinitions> Fail(const std::string& place, const std::string& problem) {
        // With source "defs.json" and place "achievements[2].name" the message starts "defs.json:
        // achievements[2].name: "; an empty place, used for the document as a whole, drops the
        // middle part.
        _problem = _sourceName + (place.empty() ? "" : ": " + EscapeControlCharacters(place)) + ": " + problem;
        return Failure();
    }

private:
    // Must follow a call that filled _problem, otherwise the error would have no text.
    Result<ServicesDefinitions> Failure() const { return Error{_problem}; }

    // Returns false in every case, so a bool helper can record the problem and stop in one return
    // statement.
    bool Problem(const std::string& place, const std::string& problem) {
        _problem = _sourceName + ": " + EscapeControlCharacters(place) + ": " + problem;
        return false;
    }

    bool OnlyKeys(const Json& object, const std::string& place, std::initializer_list<const char*> allowed) {
        for (const auto& item : object.items()) {
            const std::string& key = item.key();
            const bool known = std::any_of(allowed.begin(), allowed.end(), [&key](const char* name) { return key == name; });
            // At the top level the place is the bare key; inside an item it is joined with a dot,
            // as in "leaderboards[0].colour".
            if (!known) return Problem(place.empty() ? key : place + "." + key, "is not a known field");
        }
        return true;
    }

    // A list of objects, each with a unique non-empty "name".
    bool ReadNamedList(const Json& document, const char* field, const std::function<bool(const Json&, const std::string&)>& each) {
        const auto list = document.find(field);
        // An absent list counts as empty, but one that is present must be an array, so null is
        // refused.
        if (list == document.end()) return true;
        if (!list->is_array()) return Problem(field, "must be a list");
        // The set is new for each call, so names must be unique within one list, while an
        // achievement and a leaderboard may share a name.
        std::set<std::string> names;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& item = (*list)[i];
            const std::string place = std::string(field) + "[" + std::to_string(i) + "]";
            if (!item.is_object()) return Problem(place, "must be an object");
            const auto name = item.find("name");
            // The type test has to come before get, which throws on a value that is not text, and
            // nothing here catches that.
            if (name == item.end() || !name->is_string() || name->get<std::string>().empty()) {
                return Problem(place + ".name", "must be a non-empty text");
            }
            if (!names.insert(name->get<std::string>()).second) {
                return Problem(place + ".name",
                               "\"" + EscapeControlCharacters(name->get<std::string>()) + "\" is defined twice");
            }
            // The callback runs only once the name is known to be valid, which is why the
            // callbacks can use at("name") without checking it again.
            if (!each(item, place)) return false;
        }
        return true;
    }

    bool ReadAchievements(const Json& document, std::vector<AchievementDefinition>& achievements) {
        return ReadNamedList(document, "achievements", [&](const Json& item, const std::string& place) {
            if (!OnlyKeys(item, place, {"name", "kind", "target"})) return false;
            AchievementDefinition definition;
            definition.name = item.at("name").get<std::string>();
            const auto kindField = item.find("kind");
            if (kindField != item.end() && !kindField->is_string()) {
                return Problem(place + ".kind", "must be \"simple\" or \"count\"");
            }
            // A missing kind means "simple"; a kind of another type was refused above, so get
            // cannot throw here.
            const std::string kind = kindField == item.end() ? "simple" : kindField->get<std::string>();
            if (kind == "count") {
                definition.kind = AchievementKind::Count;
                const auto target = item.find("target");
                // Zero, negatives and 5.0, which the parser holds as a floating-point number, are
                // refused. A whole number above the signed 64-bit range, such as
                // 9223372036854775808, turns negative in the conversion and so fails the same
                // test.
                if (target == item.end() || !target->is_number_integer() || target->get<std::int64_t>() <= 0) {
                    return Problem(place + ".target", "must be a positive whole number");
                }
                definition.target = target->get<std::int64_t>();
            } else if (kind == "simple") {
                // A target on a simple achievement is an error rather than ignored, so a forgotten
                // "kind" shows up at load.
                if (item.contains("target")) return Problem(place + ".target", "is only for achievements of kind \"count\"");
            } else {
                return Problem(place + ".kind", "must be \"simple\" or \"count\"");
            }
            // Appending in file order keeps the authored order of the list.
            achievements.push_back(std::move(definition));
            return true;
        });
    }

    bool ReadLeaderboards(const Json& document, std::vector<std::string>& leaderboards) {
        return ReadNamedList(document, "leaderboards", [&](const Json& item, const std::string& place) {
            if (!OnlyKeys(item, place, {"name"})) return false;
            leaderboards.push_back(item.at("name").get<std::string>());
            return true;
        });
    }

    std::string _sourceName;
    std::string _problem;
};

}  // namespace

// Checks nothing itself: non-empty, unique names are established by the reader before it calls
// this.
ServicesDefinitions::ServicesDefinitions(std::string mobileApplicationId, std::vector<AchievementDefinition> achievements,
                                         std::vector<std::string> leaderboards)
    : _mobileApplicationId(std::move(mobileApplicationId)),
      _achievements(std::move(achievements)),
      _leaderboards(std::move(leaderboards)) {}

Result<ServicesDefinitions> ServicesDefinitions::LoadFile(const std::filesystem::path& file) {
    return LoadFile(file, file.string());
}

Result<ServicesDefinitions> ServicesDefinitions::LoadFile(const std::filesystem::path& file, const std::string& sourceName) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) return Error{sourceName + ": is missing"};
    if (!std::filesystem::is_regular_file(status)) return Error{sourceName + ": is not a regular file"};
    const auto size = std::filesystem::file_size(file, error);
    // A file of exactly MAX_FILE_BYTES is accepted. When the size cannot be determined the
    // returned value is meaningless, so the comparison is skipped and the read decides.
    if (!error && size > MAX_FILE_BYTES) {
        return Error{sourceName + ": is " + std::to_string(size) + " bytes, more than the " +
                     std::to_string(MAX_FILE_BYTES) + " a definitions file may have"};
    }
    // Binary mode hands the parser the bytes as stored, without line-ending translation.
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return Error{sourceName + ": cannot be read"};
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) return Error{sourceName + ": cannot be read"};
    return Parse(text, sourceName);
}

Result<ServicesDefinitions> ServicesDefinitions::Parse(std::string_view text, const std::string& sourceName) {
    DefinitionsReader reader(sourceName);
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception& error) {
        // Syntax errors, and numbers beyond a double; the library's own id in brackets is left out.
        std::string reason = error.what();
        // Turns "[json.exception.parse_error.101] parse error at ..." into "parse error at ..."; a
        // message without that prefix stays whole.
        if (const auto end = reason.find("] "); reason.starts_with("[json.exception") && end != std::string::npos) {
            reason = reason.substr(end + 2);
        }
        return reader.Fail("", "is not valid JSON: " + reason);
    }
    return reader.Read(document);
}

// Null when no name matches exactly. The pointer refers into this object's own list, so it must
// not outlive the object.
const AchievementDefinition* ServicesDefinitions::FindAchievement(std::string_view name) const {
    for (const AchievementDefinition& definition : _achievements) {
        if (definition.name == name) return &definition;
    }
    return nullptr;
}

bool ServicesDefinitions::HasLeaderboard(std::string_view name) const {
    return std::find(_leaderboards.begin(), _leaderboards.end(), name) != _leaderboards.end();
}

}  // namespace ballpoint
