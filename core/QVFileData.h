#pragma once
// One file found on a disc. Field names are those of the catalogue file.
#include <string>
#include <string_view>

#include "CategoryList.h"
#include "Text.h"

class CQVFileData {
public:
    static constexpr const char* kClassName = "CQVFileData";

    qv2::CategoryList m_categories;  // names of the categories attached to this file
    qv2::Text m_strDrive;     // "e:" - the folder path up to its first backslash
    qv2::Text m_strSize;      // size in bytes, decimal text
    qv2::Text m_strFolder;    // "e:\music\rock\" - lower case, drive and trailing backslash
    qv2::Text m_strFileName;  // name with extension, in the case found on the disc

    // Name without its last extension ("archive.tar.gz" -> "archive.tar").
    std::string DisplayName() const;
    // Text after the last ".", upper-cased ("mp3" -> "MP3"); empty without a ".".
    std::string Type() const;
    // The size text read as a number of bytes (a floating-point reading, as for display).
    double SizeBytes() const;
    // Size figure for the file list, e.g. "1.000 MB".
    std::string SizeText() const;
};

namespace qv2 {
// The shown parts of a file name: the name without its last extension, and the extension
// upper-cased. A name whose last "." is its first character (".profile") has no extension:
// it is shown whole.
std::string_view FileNameStem(std::string_view fileName);
std::string FileNameType(std::string_view fileName);
}  // namespace qv2
