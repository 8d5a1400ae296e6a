/*
 * Derives a disc's size and tree label from its fields, and copies or empties the whole record one
 * field at a time. A new field therefore needs its own line in both CopySharingFiles and Clear.
 */
#include "QVDisc.h"

#include "Format.h"

double CQVDisc::TotalBytes() const {
    double total = 0;
    for (const auto& file : m_files) total += file.SizeBytes();
    return total;
}

std::string CQVDisc::FullSizeText() const { return qv2::FormatSize(TotalBytes()); }

void CQVDisc::RewriteTreeLabel() {
    const auto lineEnd = m_strTree.find("\r\n");
    const std::string label = Label();
    // Only the text before the first line end is swapped: with number 2 and name New, "1
    // Old\r\n\trock\r\n" becomes "2 New\r\n\trock\r\n". A text without a line end is replaced
    // whole.
    if (lineEnd == std::string::npos)
        m_strTree = label + "\r\n";
    else
        m_strTree.replace(0, lineEnd, label);
}

void CQVDisc::CopySharingFiles(const CQVDisc& other) {
    if (this == &other) return;
    m_files.ShareWith(other.m_files);
    m_categories = other.m_categories;
    m_strTree = other.m_strTree;
    m_strLendDate = other.m_strLendDate;
    m_strSavedAt = other.m_strSavedAt;
    m_strLocation = other.m_strLocation;
    m_strArtist = other.m_strArtist;
    m_strNotes = other.m_strNotes;
    m_strQuality = other.m_strQuality;
    m_strName = other.m_strName;
    m_strNumber = other.m_strNumber;
}

void CQVDisc::Clear() {
    m_files.Detach();
    m_categories.clear();
    m_strTree.clear();
    m_strLendDate.clear();
    m_strSavedAt.clear();
    m_strLocation.clear();
    m_strArtist.clear();
    m_strNotes.clear();
    m_strQuality.clear();
    m_strName.clear();
    m_strNumber.clear();
}
