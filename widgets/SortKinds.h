#pragma once
// The comparison rules of the sortable lists, on the texts of one column.
//   kind 1  integer        leading decimal integer (0 when none); a - b
//   kind 2  text           ignoring A-Z case
//   kind 5  leading number the text before the first blank read as a real number;
//                          -1 when a < b, else +1 (also when equal)
// A negative kind sorts the other way round.
#include <string_view>

namespace qv2::listui {

inline constexpr int kSortInteger = 1;
inline constexpr int kSortText = 2;
inline constexpr int kSortLeadingNumber = 5;

// The comparison of the kind's table; 0 for any other kind.
int CompareTexts(int kind, std::string_view a, std::string_view b);
// CompareTexts with the sign of the signed kind applied.
int CompareRows(std::string_view a, std::string_view b, int signedKind);
// A strict weak order for sorting by a signed kind: CompareRows, except that rows the
// kind cannot tell apart count as equal (kind 5 never says "equal", which would break
// a sort) and keep their order in a stable sort.
bool SortsBefore(std::string_view a, std::string_view b, int signedKind);

// The number kind 5 reads from a text.
double LeadingNumber(std::string_view text);

}  // namespace qv2::listui

#include <map>
#include <optional>
#include <string>

namespace qv2::listui {

// The per-column sort state of a list: "column1" .. "columnN" -> "true" / "false".
using SortState = std::map<std::string, std::string>;

std::string SortStateKey(int column);
// Sets "column1" .. "column<count>" to the value.
void ResetSortState(SortState& state, int columnCount, bool value = false);

struct SortClick {
    bool ascending;  // how to sort now
    bool markUp;     // the triangle to show: up after a descending sort
};
// A click on the header of a column: a column in state "false" sorts descending and
// shows the upward mark, one in state "true" ascending with the downward mark; the
// state flips. Missing key or another value: no sort.
std::optional<SortClick> ClickColumn(SortState& state, int column);

}  // namespace qv2::listui
