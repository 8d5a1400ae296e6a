#pragma once
// One scanned disc: its file records and label fields. Field names are those of the
// catalogue file.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "FileList.h"

class CQVDisc {
public:
    static constexpr const char* kClassName = "CQVDisc";
    static constexpr const char* kHome = "home";

    CFileList m_files;  // in scan order: depth first, the root folder's files last
    std::vector<std::string> m_categories;
    std::string m_strTree;      // one line per folder: depth in tabs, label, "\r\n"
    std::string m_strLendDate;  // "%B %d %Y"
    std::string m_strSavedAt;   // "%B %d %Y"
    std::string m_strLocation;  // "home", or the borrower's name
    std::string m_strArtist;
    std::string m_strNotes;
    std::string m_strQuality;
    std::string m_strName;
    std::string m_strNumber;    // decimal text, the disc's key; compared as exact text

    std::size_t FileCount() const noexcept { return m_files.size(); }
    double TotalBytes() const;
    std::string FullSizeText() const;  // e.g. "12.345 MB"
    std::string Label() const { return m_strNumber + " " + m_strName; }
    bool IsAvailable() const { return m_strLocation == kHome; }

    // Replaces the first line of the tree text by the current label, keeping the rest.
    void RewriteTreeLabel();
    // Copies every field and category, and shares (does not copy) the file records.
    void CopySharingFiles(const CQVDisc& other);
    // Empties every field and drops the reference to the file records.
    void Clear();
};
