/*
 * Returns the catalogue's proposed number unless it is taken, then counts upward until a free one
 * turns up.
 */
#include "NewDiscNumber.h"

#include "core/Format.h"

namespace qv2::scan {

std::string NewDiscNumber(const CDiscList& catalogue) {
    std::string number = catalogue.ProposedNumber();
    long long value = ParseInteger(number);
    if (value < 1) value = 1;
    while (catalogue.HasDisc(number)) number = std::to_string(++value);
    return number;
}

}  // namespace qv2::scan
