#pragma once
// The order rows take when sorted by the texts of one column. The sort is stable:
// rows the kind cannot tell apart keep their order.
#include <algorithm>
#include <cstddef>
#include <numeric>
#include <string>
#include <vector>

#include "widgets/SortKinds.h"

namespace qv2::listui {

// order[i] is the index into `keys` of the row that goes to place i.
inline std::vector<std::size_t> SortedOrder(const std::vector<std::string>& keys, int kind, bool ascending) {
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const int signedKind = ascending ? kind : -kind;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return SortsBefore(keys[a], keys[b], signedKind); });
    return order;
}

}  // namespace qv2::listui
