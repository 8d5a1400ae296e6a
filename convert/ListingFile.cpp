/*
 * Reads a file piece by piece, picks the reader from the first piece and lets it fill a
 * CDiscBuilder, whose finished list is the result. XML is fed to the reader as it arrives,
 * compressed XML passes through the gzip stream on its way there, and a CSV listing is gathered
 * whole first. The first piece is already consumed by the detection, so it is handed on with the
 * source. Errors and cancelling leave as exceptions, and the half-filled builder goes with them.
 */
#include "ListingFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "CdCatReader.h"
#include "CsvListing.h"
#include "GzipStream.h"
#include "ListingFormat.h"

namespace qv2::convert {

namespace {

constexpr std::size_t kPiece = 1 << 18;

// Each view from Next() points into the one buffer and is overwritten by the following call. The
// progress function is held by reference and must outlive the object.
class CPieces {
public:
    CPieces(const std::string& path, const ListingProgress& progress) : m_in(path, std::ios::binary), m_progress(progress) {
        if (!m_in) throw ListingError("Could not open the file (" + std::string(std::strerror(errno)) + ").");
        m_in.seekg(0, std::ios::end);
        m_total = static_cast<std::uint64_t>(m_in.tellg());
        m_in.seekg(0);
    }

    // The next piece; empty at the end of the file.
    std::string_view Next() {
        m_in.read(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        // The last read is usually short and sets the stream's fail state, yet gcount still tells
        // how much arrived. The read after it yields 0, the empty piece that ends the callers'
        // loops.
        const auto n = static_cast<std::size_t>(m_in.gcount());
        if (n == 0 && m_in.bad()) throw ListingError("Could not read the file.");
        m_done += n;
        if (m_progress && !m_progress(m_done, m_total)) throw ListingCancelled();
        return {m_buffer.data(), n};
    }

private:
    std::ifstream m_in;
    const ListingProgress& m_progress;
    std::vector<char> m_buffer = std::vector<char>(kPiece);
    std::uint64_t m_total = 0;
    std::uint64_t m_done = 0;
};

void ReadCdCat(CPieces& pieces, std::string_view first, bool compressed, CDiscBuilder& builder) {
    CCdCatReader reader(builder);
    if (!compressed) {
        for (std::string_view piece = first; !piece.empty(); piece = pieces.Next()) reader.Feed(piece);
        reader.Finish();
        return;
    }
    bool checked = false;
    CGzipStream gzip([&](std::string_view xml) {
        if (!checked) {
            // Only the first inflated piece is tested, since later ones start in the middle of the
            // XML.
            if (DetectListingFormat(xml) != ListingFormat::Xml)
                throw ListingError("The compressed file holds no CdCat catalogue.");
            checked = true;
        }
        reader.Feed(xml);
    });
    for (std::string_view piece = first; !piece.empty(); piece = pieces.Next()) gzip.Feed(piece);
    // Finished before the XML reader, so a file cut short is reported as incomplete compressed
    // data.
    gzip.Finish();
    reader.Finish();
}

}  // namespace

CDiscList ReadListingFile(const std::string& path, const CDiscList* target, const ListingProgress& progress) {
    CPieces pieces(path, progress);
    const std::string_view first = pieces.Next();
    if (first.empty()) throw ListingError("The file is empty.");
    CDiscBuilder builder(target);
    switch (DetectListingFormat(first)) {
        case ListingFormat::Gzip: ReadCdCat(pieces, first, true, builder); break;
        case ListingFormat::Xml: ReadCdCat(pieces, first, false, builder); break;
        case ListingFormat::Csv: {
            // Copied before Next() is called again, which would overwrite the bytes behind first.
            std::string bytes(first);
            for (std::string_view piece = pieces.Next(); !piece.empty(); piece = pieces.Next()) bytes += piece;
            ReadCsvListing(bytes, builder);
            break;
        }
        case ListingFormat::Unknown:
            throw ListingError("The file is neither a CdCat catalogue nor a CSV listing.");
    }
    if (builder.DiscCount() == 0) throw ListingError("The file holds no disc.");
    return builder.Finish();
}

}  // namespace qv2::convert
