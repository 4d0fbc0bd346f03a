#pragma once

#include <string>
#include <string_view>

namespace ballpoint {

// Where in a content file a reader is, so that an error names file, object path, component and
// field in one line:
//   content/scenes/Level1.json: Table/PaintBox: component "MeshRenderer" field "color": expected a colour
class ContentPlace {
public:
    explicit ContentPlace(std::string fileName) : file(std::move(fileName)) {}

    // The file as shown in messages ("content/scenes/Level1.json").
    std::string file;
    // Object names from the file's root, joined by '/'; for a data asset, its type name.
    std::string objectPath;
    std::string component;
    // The field, with list indices and record fields inside it: "fingers[2].name".
    std::string field;

    std::string Message(std::string_view what) const;
};

}  // namespace ballpoint
