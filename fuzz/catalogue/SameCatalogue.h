/*
 * SameCatalogue compares sizes and categories first, then each disc through SameDisc and SameFile,
 * then the settings. All of it goes by position, so the same discs in another order count as
 * different. A field left out of these functions is a difference no round trip reports, so a new
 * stored field needs its comparison here.
 */
#pragma once
// Field-by-field equality of two catalogues, for the fuzz targets' round trips.
#include <algorithm>
#include <string_view>

#include "core/DiscList.h"

namespace qv2::fuzz {

template <class A, class B>
bool SameTexts(const A& a, const B& b) {
    // The four-iterator form also compares lengths, so a list that is only the beginning of the
    // other is unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return std::string_view(x) == std::string_view(y); });
}

inline bool SameFile(const CQVFileData& a, const CQVFileData& b) {
    return a.m_strFileName.view() == b.m_strFileName.view() && a.m_strFolder.view() == b.m_strFolder.view() &&
           a.m_strSize.view() == b.m_strSize.view() && a.m_strDrive.view() == b.m_strDrive.view() &&
           SameTexts(a.m_categories, b.m_categories);
}

inline bool SameDisc(const CQVDisc& a, const CQVDisc& b) {
    return a.m_strNumber == b.m_strNumber && a.m_strQuality == b.m_strQuality && a.m_strNotes == b.m_strNotes &&
           a.m_strArtist == b.m_strArtist && a.m_strName == b.m_strName && a.m_strLocation == b.m_strLocation &&
           a.m_strSavedAt == b.m_strSavedAt && a.m_strLendDate == b.m_strLendDate && a.m_strTree == b.m_strTree &&
           SameTexts(a.m_categories, b.m_categories) &&
           std::equal(a.m_files.begin(), a.m_files.end(), b.m_files.begin(), b.m_files.end(), SameFile);
}

inline bool SameCatalogue(const CDiscList& a, const CDiscList& b) {
    // The size check comes before the loop, which indexes b with a's positions.
    if (a.size() != b.size() || !SameTexts(a.m_pCategories, b.m_pCategories)) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameDisc(a[i], b[i])) return false;
    const auto& x = a.m_pSettings.Entries();
    const auto& y = b.m_pSettings.Entries();
    // List and map are both compared, whatever the kind.
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const auto& p, const auto& q) {
        return p.first == q.first && p.second.kind == q.second.kind && p.second.list == q.second.list &&
               p.second.map == q.second.map;
    });
}

}  // namespace qv2::fuzz
