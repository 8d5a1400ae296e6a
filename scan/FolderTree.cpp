/*
 * Stores the tree as one flat vector whose indices are the item ids, with parents and children
 * linked by id, and writes it out as tab-indented text without recursion.
 */
#include "FolderTree.h"

#include <utility>

namespace qv2::scan {

CFolderTree::ItemId CFolderTree::AddRoot(std::string label) {
    const auto id = static_cast<ItemId>(m_items.size());
    m_items.push_back({std::move(label), kNone, {}});
    m_roots.push_back(id);
    return id;
}

CFolderTree::ItemId CFolderTree::AddChild(ItemId parent, std::string label) {
    const auto id = static_cast<ItemId>(m_items.size());
    // Must come before the push_back below: at() throws on a bad parent, kNone included, before
    // the tree has changed.
    m_items.at(static_cast<std::size_t>(parent)).children.push_back(id);
    m_items.push_back({std::move(label), parent, {}});
    return id;
}

std::string BuildTreeText(const CFolderTree& tree) {
    std::string text;
    // Explicit stack of (item, depth); children pushed in reverse keep their order.
    std::vector<std::pair<CFolderTree::ItemId, std::size_t>> pending;
    const auto& roots = tree.Roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) pending.emplace_back(*it, 0);
    while (!pending.empty()) {
        // A copy, since pop_back destroys the stack entry before id and depth are used.
        const auto [id, depth] = pending.back();
        pending.pop_back();
        const auto& item = tree[id];
        text.append(depth, '\t');
        text += item.label;
        text += "\r\n";
        for (auto it = item.children.rbegin(); it != item.children.rend(); ++it) pending.emplace_back(*it, depth + 1);
    }
    return text;
}

}  // namespace qv2::scan
