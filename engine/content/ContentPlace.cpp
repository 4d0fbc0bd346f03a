/*
 * Builds a one-line error message from those parts of a place that are set, followed by what is
 * wrong.
 */
#include "engine/content/ContentPlace.h"

namespace ballpoint {

std::string ContentPlace::Message(std::string_view what) const {
    std::string message = file + ": ";
    if (!objectPath.empty()) message += objectPath + ": ";
    if (!component.empty()) message += "component \"" + component + "\" ";
    if (!field.empty()) message += "field \"" + field + "\"";
    if (!component.empty() || !field.empty()) {
        // With a component but no field the text ends in a space, dropped here to give component
        // "X": rather than component "X" : before the complaint.
        if (message.back() == ' ') message.pop_back();
        message += ": ";
    }
    message += what;
    // Authored names may hold anything; a message stays one line.
    for (char& c : message) {
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    return message;
}

}  // namespace ballpoint
