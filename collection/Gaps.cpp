#include "collection/Gaps.h"

#include <algorithm>
#include <climits>

#include "core/DiscList.h"
#include "core/Format.h"

namespace qv2::gaps {

namespace {

// The value i when the text is exactly the "%d" form of i >= 1: digits only, no
// leading zero, no sign. Anything else never equals a candidate's text.
bool CanonicalNumber(const std::string& text, long long bound, long long& value) {
    if (text.empty() || text.size() > 10 || text[0] == '0') return false;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > bound) return false;
    value = v;
    return true;
}

}  // namespace

long long GapBound(const CDiscList& discs) {
    if (discs.empty()) return 0;
    const long long value = ParseInteger(discs[discs.size() - 1].m_strNumber);
    return std::clamp<long long>(value, INT_MIN, INT_MAX);
}

CGapReport FindGaps(const CDiscList& discs, std::size_t rowLimit) {
    CGapReport report;
    const long long bound = GapBound(discs);
    if (bound < 1) return report;

    std::vector<long long> used;
    used.reserve(discs.size());
    for (const auto& disc : discs) {
        long long value = 0;
        if (CanonicalNumber(disc->m_strNumber, bound, value)) used.push_back(value);
    }
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    used.push_back(bound + 1);  // the end of the last run of free numbers

    long long next = 1;  // the first number not yet looked at
    for (const long long taken : used) {
        if (taken > next) {
            report.total += static_cast<std::uint64_t>(taken - next);
            for (long long i = next; i < taken && report.gaps.size() < rowLimit; ++i)
                report.gaps.push_back(std::to_string(i));
        }
        next = taken + 1;
    }
    return report;
}

std::string NotListedText(std::uint64_t count) { return "... " + std::to_string(count) + " more"; }

}  // namespace qv2::gaps
