#pragma once
// Escaping of screen text (UTF-8) for the export formats.
#include <string>
#include <string_view>
#include <vector>

namespace qv2::exporting {

// One CSV field after RFC 4180: quoted when it holds a comma, a quote, CR or LF, with
// its quotes doubled.
void AppendCsvField(std::string& out, std::string_view text);

// Text for an HTML element or attribute value: & < > " ' escaped; characters that a
// page may not hold (controls other than tab, CR and LF, non-characters) become
// U+FFFD, so the page stays well-formed whatever bytes a disc held.
void AppendHtmlText(std::string& out, std::string_view text);

// A JSON string in quotes that is also safe inside a script element: < > & and the
// line separators are written as \u escapes, as are all controls.
void AppendJsonString(std::string& out, std::string_view text);

// The names of a disc's or a file's categories (catalogue text) as one screen text,
// joined with "; ".
std::string JoinedCategories(const std::vector<std::string>& categories);

}  // namespace qv2::exporting
