/*
 * Imports a CSV listing into a CDiscBuilder. ReadCsvListing decodes the bytes to UTF-8, picks the
 * separator from the first line and lets CsvRecords cut the text into records. The first record
 * that is not blank goes to CsvImport::Header, which notes the position of each known column; the
 * later ones go to Row, which finds or adds the disc, walks its folders and adds the file. Header
 * must run before Row, which finds its fields through those positions. Rows take effect as they
 * are read, so an error leaves the earlier ones in the builder.
 */
#include "CsvListing.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ListingError.h"
#include "SizeText.h"
#include "core/Codec.h"
#include "core/TextRules.h"

namespace qv2::convert {

namespace {

// Count is no column: it sizes the array of positions in CsvImport and must stay last.
enum class Column { Number, DiscName, Path, Folder, FileName, Size, FileCategory, DiscCategory, Count };

// Header names, folded to a-z and 0-9 ("Disc #" reads as "discnumber").
const std::unordered_map<std::string, Column>& HeaderNames() {
    // Built at the first call and shared afterwards. Keys must be written as FoldHeader returns
    // them, in lower case and without blanks, or no header will match them.
    static const std::unordered_map<std::string, Column> names = [] {
        std::unordered_map<std::string, Column> m;
        for (const char* n : {"discnumber", "disknumber", "cdnumber", "medianumber", "mediumnumber", "volumenumber",
                              "number", "no", "nr", "num", "discno", "discnr", "diskno", "cdno", "cdnr"})
            m.emplace(n, Column::Number);
        for (const char* n : {"discname", "diskname", "cdname", "disc", "disk", "cd", "media", "medium", "medianame",
                              "volume", "volumename", "label", "volumelabel", "disctitle"})
            m.emplace(n, Column::DiscName);
        for (const char* n : {"path", "fullpath", "filepath", "pathname"}) m.emplace(n, Column::Path);
        for (const char* n : {"folder", "directory", "dir", "folderpath", "directorypath", "foldername"})
            m.emplace(n, Column::Folder);
        // A bare "name" means the file, whereas a bare "disc" or "volume" means the disc's name
        // and not its number.
        for (const char* n : {"filename", "file", "name"}) m.emplace(n, Column::FileName);
        for (const char* n : {"size", "filesize", "bytes", "sizebytes", "sizeinbytes", "length"})
            m.emplace(n, Column::Size);
        for (const char* n : {"category", "categories", "filecategory"}) m.emplace(n, Column::FileCategory);
        for (const char* n : {"disccategory", "diskcategory", "cdcategory", "mediacategory"})
            m.emplace(n, Column::DiscCategory);
        return m;
    }();
    return names;
}

// "Size (Bytes)" becomes "sizebytes". Letters outside a-z are dropped, so a header made only of
// such letters gives an empty key, which matches no column.
std::string FoldHeader(std::string_view text) {
    std::string key;
    for (char c : text) {
        if (c == '#') {
            key += "number";
            continue;
        }
        c = AsciiLower(c);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) key += c;
    }
    return key;
}

// Cuts blanks and tabs only. The result is a view into the caller's text, which must live as long
// as the view is used.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// UTF-8 text of the listing: without a byte-order mark; Windows-1252 when the bytes
// are no valid UTF-8.
std::string DecodeListing(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    // UTF-16 text is refused here too, since its ASCII characters carry zero bytes.
    if (bytes.find('\0') != std::string_view::npos)
        throw ListingError("The file holds binary data; it is no CSV listing.");
    if (codec::IsValidUtf8(bytes)) return std::string(bytes);
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        // Each byte is one character, written as one to three bytes of UTF-8: E9 is U+00E9 and
        // becomes C3 A9; 80 is the euro sign, U+20AC, and becomes E2 82 AC.
        const char32_t u = codec::Cp1252ToUnicode(static_cast<unsigned char>(c));
        if (u < 0x80) {
            text += static_cast<char>(u);
        } else if (u < 0x800) {
            text += static_cast<char>(0xC0 | (u >> 6));
            text += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            text += static_cast<char>(0xE0 | (u >> 12));
            text += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return text;
}

// The separator that occurs most often outside quotes in the header line.
char DetectSeparator(std::string_view text) {
    std::array<std::size_t, 3> counts{};
    constexpr std::array<char, 3> kSeparators{',', ';', '\t'};
    bool quoted = false;
    for (const char c : text) {
        // A doubled quote inside a quoted field switches twice and so leaves the state as it was.
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == '\n' || c == '\r')) break;
        for (std::size_t i = 0; i < kSeparators.size(); ++i)
            if (!quoted && c == kSeparators[i]) ++counts[i];
    }
    // On a tie the earlier separator wins, so a line with none of them gives the comma.
    // "Number;Name;Size" counts 0, 2 and 0, hence the semicolon.
    const auto best = std::max_element(counts.begin(), counts.end());
    return kSeparators[static_cast<std::size_t>(best - counts.begin())];
}

// RFC 4180 records: a field in double quotes may hold separators, line breaks and
// doubled quotes; records end at CR LF, LF or CR.
class CsvRecords {
public:
    // Only a view is kept: the text must outlive this object.
    CsvRecords(std::string_view text, char separator) : m_text(text), m_separator(separator) {}

    // The next record and the line it starts on; false at the end of the text.
    bool Next(std::vector<std::string>& fields, std::uint64_t& line) {
        fields.clear();
        if (m_pos >= m_text.size()) return false;
        // Taken before the record is read, because line breaks inside quotes move m_line on.
        line = m_line;
        std::string field;
        bool quotedField = false;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            // A quote opens a quoted field only at the very start of the field; in 5" disk it is
            // an ordinary character.
            if (c == '"' && field.empty() && !quotedField) {
                quotedField = true;
                ReadQuoted(field, line);
                continue;
            }
            if (c == m_separator) {
                fields.push_back(std::move(field));
                field.clear();
                quotedField = false;
                continue;
            }
            if (c == '\r' || c == '\n') {
                // CR LF is a single line end; leaving the LF behind would produce an extra blank
                // record.
                if (c == '\r' && m_pos < m_text.size() && m_text[m_pos] == '\n') ++m_pos;
                ++m_line;
                break;
            }
            field += c;  // text after a closing quote is kept as it stands
        }
        // The last field has no separator after it, so it is added here: "a," gives a and an empty
        // field, and a blank line gives one empty field.
        fields.push_back(std::move(field));
        return true;
    }

private:
    void ReadQuoted(std::string& field, std::uint64_t startLine) {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '"') {
                // Two quotes stand for one, and a single quote closes the field: "a ""b""" reads
                // as a "b".
                if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                    field += '"';
                    ++m_pos;
                    continue;
                }
                return;
            }
            // CR LF is counted once, at its LF; a CR on its own counts by itself.
            if (c == '\n' || (c == '\r' && (m_pos >= m_text.size() || m_text[m_pos] != '\n'))) ++m_line;
            field += c;
        }
        // Names the line where the record starts, since the search for the closing quote has run
        // to the end of the text.
        throw ListingError("a quoted field is not closed", startLine);
    }

    std::string_view m_text;
    char m_separator;
    std::size_t m_pos = 0;
    std::uint64_t m_line = 1;
};

// "E:\music\a.mp3", "music/a.mp3" -> music, a.mp3 (a drive, empty parts, "." and
// ".." dropped); the drive letter separately.
std::vector<std::string> SplitPath(std::string_view path, char& driveLetter, bool& endsWithSeparator) {
    path = Trimmed(path);
    driveLetter = 0;
    if (path.size() >= 2 && path[1] == ':' && AsciiUpper(path[0]) >= 'A' && AsciiUpper(path[0]) <= 'Z') {
        driveLetter = AsciiLower(path[0]);
        path.remove_prefix(2);
    }
    endsWithSeparator = !path.empty() && (path.back() == '\\' || path.back() == '/');
    std::vector<std::string> parts;
    std::size_t start = 0;
    // After the last part start lies beyond the size, which ends the loop. An empty path makes one
    // round and yields no parts.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != "." && part != "..") parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

class CsvImport {
public:
    explicit CsvImport(CDiscBuilder& builder) : m_builder(builder) {}

    void Header(const std::vector<std::string>& fields, std::uint64_t line) {
        m_columns.fill(std::nullopt);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const auto it = HeaderNames().find(FoldHeader(fields[i]));
            if (it == HeaderNames().end()) continue;
            auto& column = m_columns[static_cast<std::size_t>(it->second)];
            if (!column) column = i;  // the first of two equal columns counts
        }
        if (!Has(Column::Number) && !Has(Column::DiscName))
            throw ListingError("the header names no column for the disc number or the disc name", line);
        if (!Has(Column::FileName) && !Has(Column::Path))
            throw ListingError("the header names no column for the file name or its path", line);
    }

    void Row(const std::vector<std::string>& fields, std::uint64_t line) {
        // Skips blank lines and rows made of bare separators, which would otherwise fail below for
        // naming no disc.
        if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return Trimmed(f).empty(); }))
            return;
        const std::string number(Trimmed(Field(fields, Column::Number)));
        const std::string discName(Trimmed(Field(fields, Column::DiscName)));
        if (number.empty() && discName.empty()) throw ListingError("the row names no disc", line);

        std::string fileName(Field(fields, Column::FileName));
        const bool separateName = Has(Column::FileName);
        // Beside a file name column, a folder column wins over the path column, even where its
        // cell is empty. Without a file name column the path has to supply both the folder and the
        // name.
        std::string_view folderText = Has(Column::Folder) ? Field(fields, Column::Folder) : Field(fields, Column::Path);
        if (!separateName) folderText = Field(fields, Column::Path);
        char drive = 0;
        bool endsWithSeparator = false;
        std::vector<std::string> folders = SplitPath(folderText, drive, endsWithSeparator);
        if (!separateName) {
            if (!folders.empty() && !endsWithSeparator) {
                fileName = folders.back();
                folders.pop_back();
            }
        } else if (!Has(Column::Folder) && !folders.empty() && !endsWithSeparator && folders.back() == fileName) {
            folders.pop_back();  // a full path beside the file name
        }

        const std::size_t disc = Disc(number, discName, drive);
        CDiscBuilder::FolderId folder = CDiscBuilder::kRoot;
        // Goes down from the root, each returned id being the parent of the next name.
        for (const auto& name : folders) folder = m_builder.FolderAt(disc, folder, name);
        m_builder.AddDiscCategory(disc, Trimmed(Field(fields, Column::DiscCategory)));
        if (Trimmed(fileName).empty()) return;

        const std::string_view sizeText = Trimmed(Field(fields, Column::Size));
        // An empty size cell counts as 0 bytes; a text that is no size ends the import.
        std::uint64_t size = 0;
        if (!sizeText.empty()) {
            const auto parsed = ParseSizeText(sizeText);
            if (!parsed) throw ListingError("the size \"" + std::string(sizeText) + "\" is no file size", line);
            size = *parsed;
        }
        m_builder.AddFile(disc, folder, fileName, size);
        // The call names no file, so it must follow the AddFile of the same row.
        m_builder.AddFileCategory(disc, Trimmed(Field(fields, Column::FileCategory)));
    }

private:
    bool Has(Column c) const { return m_columns[static_cast<std::size_t>(c)].has_value(); }
    std::string_view Field(const std::vector<std::string>& fields, Column c) const {
        const auto& index = m_columns[static_cast<std::size_t>(c)];
        // A column the header lacks and a row too short to reach it both read as empty.
        if (!index || *index >= fields.size()) return {};
        return fields[*index];
    }

    // The number alone identifies a disc; the name counts only where the number is empty. The
    // prefixes keep a disc numbered 7 apart from one named 7. Name and drive letter come from the
    // first row of a disc, and later rows merely find it.
    std::size_t Disc(const std::string& number, const std::string& name, char drive) {
        const std::string key = number.empty() ? "name:" + name : "number:" + number;
        if (const auto it = m_discs.find(key); it != m_discs.end()) return it->second;
        const std::size_t disc = m_builder.AddDisc(number, name, drive ? drive : CDiscBuilder::kDefaultDrive);
        m_discs.emplace(key, disc);
        return disc;
    }

    CDiscBuilder& m_builder;
    std::array<std::optional<std::size_t>, static_cast<std::size_t>(Column::Count)> m_columns{};
    std::unordered_map<std::string, std::size_t> m_discs;
};

}  // namespace

void ReadCsvListing(std::string_view bytes, CDiscBuilder& builder) {
    const std::string text = DecodeListing(bytes);
    CsvRecords records(text, DetectSeparator(text));
    CsvImport import(builder);
    std::vector<std::string> fields;
    std::uint64_t line = 0;
    bool header = true;
    while (records.Next(fields, line)) {
        if (header) {
            if (fields.size() == 1 && Trimmed(fields[0]).empty()) continue;  // blank lines before the header
            import.Header(fields, line);
            header = false;
        } else {
            import.Row(fields, line);
        }
    }
    // Still set when the text held nothing but blank lines.
    if (header) throw ListingError("The listing is empty.");
}

}  // namespace qv2::convert
