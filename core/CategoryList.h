/*
 * Holds an owned vector behind a pointer that stays null until something is stored. Reads accept
 * the null pointer and answer as an empty vector would, while changes that add names go through
 * EnsureNames, which creates the vector first. A vector emptied by erase stays allocated, so both
 * states mean "no names" and comparisons go through Vector() to treat them alike.
 */
#pragma once
// The category names of a file record: one pointer wide, and nothing allocated while
// the list is empty, as it is for most records. Reads and changes like a
// std::vector<std::string>; a copy copies the names.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace qv2 {

class CategoryList {
public:
    using Names = std::vector<std::string>;
    using value_type = std::string;
    using size_type = std::size_t;
    using iterator = Names::iterator;
    using const_iterator = Names::const_iterator;

    CategoryList() noexcept = default;
    // Goes through the Names assignment, so an empty initializer list leaves the pointer null.
    CategoryList(std::initializer_list<std::string> names) { *this = Names(names); }
    CategoryList(Names names) { *this = std::move(names); }  // NOLINT: implicit on purpose
    CategoryList(const CategoryList& other) : m_names(other.m_names ? std::make_unique<Names>(*other.m_names) : nullptr) {}
    CategoryList(CategoryList&&) noexcept = default;
    CategoryList& operator=(const CategoryList& other) {
        // The copy is built before the old names are released, so a failed allocation leaves this
        // list unchanged.
        if (this != &other) m_names = other.m_names ? std::make_unique<Names>(*other.m_names) : nullptr;
        return *this;
    }
    CategoryList& operator=(CategoryList&&) noexcept = default;
    CategoryList& operator=(Names names) {
        m_names = names.empty() ? nullptr : std::make_unique<Names>(std::move(names));
        return *this;
    }
    // The explicit Names picks the vector overload; passing the initializer list on as it is would
    // call this operator again.
    CategoryList& operator=(std::initializer_list<std::string> names) { return *this = Names(names); }

    std::size_t size() const noexcept { return m_names ? m_names->size() : 0; }
    bool empty() const noexcept { return size() == 0; }
    // Value-initialised iterators compare equal, so a loop over a list without a vector ends at
    // once.
    iterator begin() noexcept { return m_names ? m_names->begin() : iterator(); }
    iterator end() noexcept { return m_names ? m_names->end() : iterator(); }
    const_iterator begin() const noexcept { return m_names ? m_names->cbegin() : const_iterator(); }
    const_iterator end() const noexcept { return m_names ? m_names->cend() : const_iterator(); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    // Unchecked: i must be below size(), and front() and back() likewise need a non-empty list,
    // since the pointer may be null.
    std::string& operator[](std::size_t i) { return (*m_names)[i]; }
    const std::string& operator[](std::size_t i) const { return (*m_names)[i]; }
    std::string& front() { return m_names->front(); }
    const std::string& front() const { return m_names->front(); }
    std::string& back() { return m_names->back(); }
    const std::string& back() const { return m_names->back(); }

    void push_back(std::string name) { EnsureNames().push_back(std::move(name)); }
    template <typename... Args>
    std::string& emplace_back(Args&&... args) { return EnsureNames().emplace_back(std::forward<Args>(args)...); }
    iterator insert(const_iterator pos, std::string name) {
        // Without a vector, pos belongs to no container and is ignored. EnsureNames() runs before
        // the argument is evaluated, so m_names->begin() is valid here.
        if (!m_names) return EnsureNames().insert(m_names->begin(), std::move(name));
        return m_names->insert(pos, std::move(name));
    }
    iterator erase(const_iterator pos) { return m_names->erase(pos); }
    iterator erase(const_iterator first, const_iterator last) {
        return m_names ? m_names->erase(first, last) : iterator();
    }
    // Frees the vector and its reserved capacity, unlike std::vector::clear.
    void clear() noexcept { m_names.reset(); }
    void reserve(std::size_t n) {
        if (n > 0) EnsureNames().reserve(n);
    }

    // The names as a vector, for code that takes one.
    const Names& Vector() const noexcept { return m_names ? *m_names : kNone; }
    // Gives a reference, not a copy: taken while the pointer is null it refers to kNone and does
    // not show names added later.
    operator const Names&() const noexcept { return Vector(); }  // NOLINT: implicit on purpose

    friend bool operator==(const CategoryList& a, const CategoryList& b) { return a.Vector() == b.Vector(); }
    friend bool operator==(const CategoryList& a, const Names& b) { return a.Vector() == b; }

private:
    Names& EnsureNames() {
        if (!m_names) m_names = std::make_unique<Names>();
        return *m_names;
    }

    static inline const Names kNone{};
    // Null means empty, but non-null does not mean non-empty.
    std::unique_ptr<Names> m_names;
};

}  // namespace qv2
