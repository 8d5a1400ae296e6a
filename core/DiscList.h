#pragma once
// The catalogue: its discs in list order, the names of all categories and the
// settings map. Disc numbers are compared as exact text.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "QVDisc.h"
#include "Settings.h"

class CDiscList {
public:
    using DiscPtr = std::shared_ptr<CQVDisc>;  // shared, so a pumping loop can keep its disc alive
    using iterator = std::vector<DiscPtr>::iterator;
    using const_iterator = std::vector<DiscPtr>::const_iterator;

    static constexpr const char* kNumberTakenMessage =
        "A CD with this number exists already.Please, enter another number.";

    std::vector<std::string> m_pCategories;  // all category names, in order of creation
    qv2::CSettingsMap m_pSettings;

    std::size_t size() const noexcept { return m_discs.size(); }
    bool empty() const noexcept { return m_discs.empty(); }
    iterator begin() { return m_discs.begin(); }
    iterator end() { return m_discs.end(); }
    const_iterator begin() const { return m_discs.begin(); }
    const_iterator end() const { return m_discs.end(); }
    CQVDisc& operator[](std::size_t i) { return *m_discs[i]; }
    const CQVDisc& operator[](std::size_t i) const { return *m_discs[i]; }
    const DiscPtr& At(std::size_t i) const { return m_discs[i]; }
    CQVDisc* Last() { return m_discs.empty() ? nullptr : m_discs.back().get(); }

    void Append(DiscPtr disc) { m_discs.push_back(std::move(disc)); }
    void Insert(std::size_t position, DiscPtr disc);
    void reserve(std::size_t n) { m_discs.reserve(n); }

    CQVDisc* FindDisc(std::string_view number);
    const CQVDisc* FindDisc(std::string_view number) const;
    DiscPtr FindDiscShared(std::string_view number) const;
    bool HasDisc(std::string_view number) const { return FindDisc(number) != nullptr; }
    // Position of the disc in the list, or size() when there is none.
    std::size_t IndexOf(std::string_view number) const;

    void RemoveDisc(std::string_view number);
    void RenameDisc(std::string_view number, const std::string& newName, const std::string& oldName);
    // Gives the disc a free number and moves it after the nearest lower number
    // present; returns that disc's number, or "0" when it went to the head (also
    // when the number was taken, after telling the user).
    std::string RenumberDisc(std::string_view oldNumber, const std::string& newNumber);
    void SetDiscDetails(std::string_view number, const std::string& artist, const std::string& quality,
                        const std::string& notes);
    void EnsureSettings() { m_pSettings.EnsureDefaults(); }

    // The number a newly scanned disc gets: the last disc's number plus 1 (at least
    // 1), or the next one after it that no disc has.
    std::string ProposedNumber() const;
    std::size_t FileRecordCount() const;

private:
    std::vector<DiscPtr> m_discs;
};
