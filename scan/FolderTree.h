#pragma once
// The folder tree of a scanned disc: one root item for the disc, one item per folder,
// in the order of the walk. Labels are catalogue text.
#include <cstddef>
#include <string>
#include <vector>

namespace qv2::scan {

class CFolderTree {
public:
    using ItemId = int;
    static constexpr ItemId kNone = -1;

    struct Item {
        std::string label;
        ItemId parent = kNone;
        std::vector<ItemId> children;
    };

    ItemId AddRoot(std::string label);
    ItemId AddChild(ItemId parent, std::string label);
    void SetLabel(ItemId item, std::string label) { m_items.at(static_cast<std::size_t>(item)).label = std::move(label); }
    void Clear() { m_items.clear(); m_roots.clear(); }

    bool empty() const { return m_items.empty(); }
    std::size_t size() const { return m_items.size(); }
    const Item& operator[](ItemId item) const { return m_items.at(static_cast<std::size_t>(item)); }
    const std::vector<ItemId>& Roots() const { return m_roots; }
    bool Contains(ItemId item) const { return item >= 0 && static_cast<std::size_t>(item) < m_items.size(); }

private:
    std::vector<Item> m_items;
    std::vector<ItemId> m_roots;
};

// The tree text of a disc: every item in pre-order from the first root item, each as
// one tab per ancestor, its label and "\r\n". Empty for an empty tree.
std::string BuildTreeText(const CFolderTree& tree);

}  // namespace qv2::scan
