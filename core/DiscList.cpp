/*
 * Looks up and edits discs by number, and keeps a renumbered disc near its numeric neighbours.
 * Lookups go through IndexOf, a linear scan that returns the first match, or size() when there is
 * none. Editing an unknown number changes nothing. Names and numbers are part of what
 * RewriteTreeLabel must follow, so it is called after either changes.
 */
#include "DiscList.h"

#include "Format.h"
#include "Messages.h"

// A position past the end is clamped, so the disc is appended.
void CDiscList::Insert(std::size_t position, DiscPtr disc) {
    if (position > m_discs.size()) position = m_discs.size();
    m_discs.insert(m_discs.begin() + static_cast<std::ptrdiff_t>(position), std::move(disc));
}

std::size_t CDiscList::IndexOf(std::string_view number) const {
    for (std::size_t i = 0; i < m_discs.size(); ++i)
        if (m_discs[i]->m_strNumber == number) return i;
    return m_discs.size();
}

CQVDisc* CDiscList::FindDisc(std::string_view number) {
    const std::size_t i = IndexOf(number);
    return i < m_discs.size() ? m_discs[i].get() : nullptr;
}

const CQVDisc* CDiscList::FindDisc(std::string_view number) const {
    const std::size_t i = IndexOf(number);
    return i < m_discs.size() ? m_discs[i].get() : nullptr;
}

// The caller shares ownership, so the disc outlives its removal from the list.
CDiscList::DiscPtr CDiscList::FindDiscShared(std::string_view number) const {
    const std::size_t i = IndexOf(number);
    return i < m_discs.size() ? m_discs[i] : nullptr;
}

void CDiscList::RemoveDisc(std::string_view number) {
    const std::size_t i = IndexOf(number);
    if (i < m_discs.size()) m_discs.erase(m_discs.begin() + static_cast<std::ptrdiff_t>(i));
}

void CDiscList::RenameDisc(std::string_view number, const std::string& newName, const std::string& /*oldName*/) {
    CQVDisc* disc = FindDisc(number);
    if (!disc) return;
    disc->m_strName = newName;
    disc->RewriteTreeLabel();
}

std::string CDiscList::RenumberDisc(std::string_view oldNumber, const std::string& newNumber) {
    const std::size_t from = IndexOf(oldNumber);
    // Checked before anything changes. A disc's own current number counts as taken too.
    if (HasDisc(newNumber)) {
        qv2::ShowMessage(kNumberTakenMessage);
        return "0";
    }
    // An unknown old number also gives "0", without a message.
    if (from == m_discs.size()) return "0";

    // This reference keeps the disc alive between the erase and the insert.
    DiscPtr disc = m_discs[from];
    disc->m_strNumber = newNumber;
    disc->RewriteTreeLabel();
    m_discs.erase(m_discs.begin() + static_cast<std::ptrdiff_t>(from));

    // The disc goes after the disc numbered n-1, else n-2, ... down to 0: that is
    // the disc with the highest plain decimal number below n.
    const long long n = qv2::ParseInteger(newNumber);
    // The disc is already out of the list, so it cannot be its own neighbour and best indexes the
    // shortened list. Renumbering 2 to 7 among 1, 2, 5, 9 leaves 1, 5, 9: best is 1, the disc goes
    // to index 2 and "5" is returned.
    std::size_t best = m_discs.size();
    long long bestValue = -1;
    for (std::size_t i = 0; i < m_discs.size(); ++i) {
        const std::string& text = m_discs[i]->m_strNumber;
        const long long value = qv2::ParseInteger(text);
        // The round trip through to_string skips texts such as "007" or "12a", which parse to a
        // number but are not its plain form.
        if (value < 0 || value >= n || value <= bestValue || std::to_string(value) != text) continue;
        best = i;
        bestValue = value;
    }
    if (best == m_discs.size()) {
        Insert(0, disc);
        return "0";
    }
    Insert(best + 1, disc);
    // The insert was behind best, so this index still names the neighbour.
    return m_discs[best]->m_strNumber;
}

void CDiscList::SetDiscDetails(std::string_view number, const std::string& artist, const std::string& quality,
                               const std::string& notes) {
    CQVDisc* disc = FindDisc(number);
    if (!disc) return;
    disc->m_strArtist = artist;
    disc->m_strQuality = quality;
    disc->m_strNotes = notes;
}

// With discs 1, 3, 2 the last gives 3, which is taken, so "4" is proposed. A last number without
// leading digits parses as 0 and starts the search at 1.
std::string CDiscList::ProposedNumber() const {
    long long value = m_discs.empty() ? 1 : qv2::ParseInteger(m_discs.back()->m_strNumber) + 1;
    if (value < 1) value = 1;
    // A list out of number order may hold that number already: never propose a taken one.
    std::string number = std::to_string(value);
    while (HasDisc(number)) number = std::to_string(++value);
    return number;
}

std::size_t CDiscList::FileRecordCount() const {
    std::size_t total = 0;
    for (const auto& disc : m_discs) total += disc->FileCount();
    return total;
}
