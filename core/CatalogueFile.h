#pragma once
// Reader and writer of the .qvd catalogue file: the disc list in the persistent-object
// archive layout of the original program (little-endian counts and strings, class
// tags with one index counter shared by classes and objects).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "DiscList.h"

namespace qv2 {

// A catalogue whose bytes are not a valid catalogue. Nothing of it is kept.
class CatalogueFormatError : public std::runtime_error {
public:
    CatalogueFormatError(const std::string& what, std::uint64_t offset);
    std::uint64_t Offset() const noexcept { return m_offset; }
    const std::string& Reason() const noexcept { return m_reason; }

private:
    std::string m_reason;
    std::uint64_t m_offset;
};

// A catalogue file that cannot be opened, read or written.
class CatalogueIoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the bytes of a catalogue go while it is written (a file, memory).
class ICatalogueSink {
public:
    virtual ~ICatalogueSink() = default;
    // Takes all the bytes or throws CatalogueIoError.
    virtual void Write(const char* data, std::size_t size) = 0;
};

// Where the bytes of a catalogue come from while it is read, in order.
class ICatalogueSource {
public:
    virtual ~ICatalogueSource() = default;
    // The size the input had when it was opened.
    virtual std::uint64_t Size() const = 0;
    // Up to `size` bytes into `buffer`; 0 only at the end. Throws CatalogueIoError.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

std::string SerializeCatalogue(const CDiscList& catalogue);
std::unique_ptr<CDiscList> ParseCatalogue(std::string_view bytes);

// Writes through a buffer into the sink.
void WriteCatalogue(const CDiscList& catalogue, ICatalogueSink& sink);
// Reads in one pass through a buffered window (of at least 66 bytes; small ones are
// for tests); empty input is an empty catalogue.
std::unique_ptr<CDiscList> ReadCatalogue(ICatalogueSource& source, std::size_t windowBytes = 1 << 20);
// Reads a catalogue and writes it to the sink, disc by disc as they are read (the
// reading runs on a thread of its own): the bytes are those WriteCatalogue gives for
// ReadCatalogue's result, the failures those of reading or writing, and only a few
// discs are held at a time. Gives the number of discs.
std::uint32_t CopyCatalogue(ICatalogueSource& source, ICatalogueSink& sink, std::size_t windowBytes = 1 << 20);

}  // namespace qv2
