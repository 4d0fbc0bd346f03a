/*
 * Keeps one table from component type to update order, created on first use so that Declare also
 * works during static initialization; declaring a type again replaces its order.
 */
#include "engine/core/UpdateOrder.h"

#include <unordered_map>

namespace ballpoint {

namespace {

std::unordered_map<std::type_index, int>& DeclaredOrders() {
    static std::unordered_map<std::type_index, int> orders;
    return orders;
}

}  // namespace

void UpdateOrder::Declare(std::type_index type, int order) { DeclaredOrders()[type] = order; }

int UpdateOrder::Of(std::type_index type) {
    const auto& orders = DeclaredOrders();
    const auto found = orders.find(type);
    return found == orders.end() ? UpdateBand::DEFAULT : found->second;
}

}  // namespace ballpoint
