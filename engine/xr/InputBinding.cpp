/*
 * Translates between textual binding paths and node and usage pairs. Parse and Path share one
 * prefix table, so a node added there becomes readable and writable together.
 */
#include "engine/xr/InputBinding.h"

namespace ballpoint {

namespace {

struct NodePrefix {
    std::string_view prefix;
    XRNode node;
};

// Each prefix ends in a slash and none begins another, so the order of entries does not affect
// Parse.
constexpr NodePrefix PREFIXES[] = {
    {"head/", XRNode::Head},
    {"controller/left/", XRNode::LeftController},
    {"controller/right/", XRNode::RightController},
};

}  // namespace

Result<InputBinding> InputBinding::Parse(std::string_view path) {
    for (const NodePrefix& entry : PREFIXES) {
        if (!path.starts_with(entry.prefix)) continue;
        const std::string_view usageName = path.substr(entry.prefix.size());
        const auto usage = UsageFromName(usageName);
        // A matching prefix settles the node, so a bad usage fails here with its own message
        // instead of trying other entries.
        if (!usage) {
            return Error{"binding path \"" + std::string(path) + "\": unknown usage \"" + std::string(usageName) + "\""};
        }
        return InputBinding{entry.node, *usage};
    }
    return Error{"binding path \"" + std::string(path) +
                 "\": expected head/<usage>, controller/left/<usage> or controller/right/<usage>"};
}

std::string InputBinding::Path() const {
    for (const NodePrefix& entry : PREFIXES) {
        if (entry.node == node) return std::string(entry.prefix) + std::string(UsageName(usage));
    }
    // A node without a table entry yields the bare usage name.
    return std::string(UsageName(usage));
}

std::string InputBinding::ControllerPath(bool left, XRUsage usage) {
    return InputBinding{left ? XRNode::LeftController : XRNode::RightController, usage}.Path();
}

}  // namespace ballpoint
