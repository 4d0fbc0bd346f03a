#pragma once

namespace ballpoint {

// Where text sits in its rectangle, horizontally and vertically.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

}  // namespace ballpoint
