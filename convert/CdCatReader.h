#pragma once
// Reads a CdCat catalogue (its XML, already uncompressed) as it arrives, in pieces:
// every media becomes a disc with its folders and files, its comment as notes, its
// borrower as location, and its and its files' categories. A document that declares
// entities is refused before any of its content is read.
#include <memory>
#include <string_view>

#include "DiscBuilder.h"

namespace qv2::convert {

class CCdCatReader {
public:
    explicit CCdCatReader(CDiscBuilder& builder);
    ~CCdCatReader();
    CCdCatReader(const CCdCatReader&) = delete;
    CCdCatReader& operator=(const CCdCatReader&) = delete;

    // Throws ListingError at the first fault, naming its line.
    void Feed(std::string_view xml);
    // The XML is over: throws when the document is not complete.
    void Finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The media's "time" attribute ("2003-03-05 12:00:00") as the program writes dates
// ("March 05 2003"); empty when it is no such time.
std::string CdCatDateText(std::string_view time);

}  // namespace qv2::convert
