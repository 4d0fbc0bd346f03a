#pragma once

namespace ballpoint {

// Whether a query reports trigger colliders. UseGlobal follows Physics::QueriesHitTriggers().
enum class QueryTriggers { UseGlobal = 0, Ignore = 1, Collide = 2 };

}  // namespace ballpoint
