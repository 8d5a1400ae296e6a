// The catalogue commands: info, show, rewrite.
#include "CliCommands.h"

#include <ostream>

#include "platform/sys/CatalogueFiles.h"
#include "core/Codec.h"

namespace qv2::cli {

// Keeps the table of commands, the helpers the command files share, and the commands that show a
// catalogue or write it again. The table is a function-local static, created on the first call,
// because registrations in different source files run during static initialisation in no fixed
// order. Info and Show check their arguments, load the catalogue, hand it to KeepUntilExit and
// print from the reference they get back; Rewrite leaves reading and writing to one call.
// Catalogue text passes through Screen on its way out, other outside text through Printable.
std::vector<CliCommand>& Commands() {
    static std::vector<CliCommand> commands;
    return commands;
}

CDiscList& KeepUntilExit(std::unique_ptr<CDiscList> catalogue) {
    // The vector is allocated with new and not deleted, so no destructor frees the catalogues at
    // exit. It holds pointers, so when it grows the lists stay where they are and references
    // returned earlier remain valid.
    static auto* kept = new std::vector<std::unique_ptr<CDiscList>>();
    kept->push_back(std::move(catalogue));
    return *kept->back();
}

// The order matters: the bytes are first decoded to the screen form, then control characters are
// escaped. Printable leaves out the decoding, so catalogue text must not go through it.
std::string Screen(const std::string& catalogueText) { return codec::ToTerminal(codec::ToScreen(catalogueText)); }
std::string Printable(const std::string& text) { return codec::ToTerminal(text); }

std::unique_ptr<platform::CatalogueLock> LockCatalogue(const std::string& path, const std::string& command,
                                                       std::ostream& err, bool wait) {
    platform::CatalogueLock::Waiting waiting;
    waiting.wait = wait;
    // The flush puts the line on the terminal while the wait is still going on.
    waiting.notice = [&] {
        err << "qv2-cli " << command << ": waiting for another program to finish changing " << Printable(path)
            << " ...\n" << std::flush;
    };
    return std::make_unique<platform::CatalogueLock>(path, waiting);
}

// Both bounds are inclusive. Commands index `args` without further checks after this call, so the
// minimum must cover each index they use unconditionally.
void ExpectArgs(const std::vector<std::string>& args, std::size_t min, std::size_t max) {
    if (args.size() < min) throw UsageError{"missing arguments"};
    if (args.size() > max) throw UsageError{"too many arguments"};
}

namespace {

int Info(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
    ExpectArgs(args, 1);
    const CDiscList* catalogue = &KeepUntilExit(LoadCatalogueFile(args[0]));
    out << "Discs: " << catalogue->size() << '\n'
        << "File records: " << catalogue->FileRecordCount() << '\n'
        << "Categories: " << catalogue->m_pCategories.size() << '\n';
    for (const auto& disc : *catalogue) {
        out << Screen(disc->m_strNumber) << '\t' << Screen(disc->m_strName) << '\t' << disc->FileCount() << '\t'
            << disc->FullSizeText() << '\t' << Screen(disc->m_strLocation) << '\n';
    }
    return 0;
}

// Multi-line catalogue text stays readable: its lines (ended by CRLF or LF) are
// printed one below the other, continuation lines indented.
std::string IndentedLines(const std::string& catalogueText) {
    // "a\r\nb" becomes "a", a line break, four spaces and "b". Text that ends with a line break
    // gives a last line of just the indent.
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t lf = catalogueText.find('\n', start);
        std::size_t end = lf == std::string::npos ? catalogueText.size() : lf;
        // `end > start` keeps an empty line from looking at the character before its own start,
        // which for a line feed at position 0 would be an index below zero.
        if (lf != std::string::npos && end > start && catalogueText[end - 1] == '\r') --end;
        // Converted line by line, because Screen would turn the line breaks themselves into
        // escapes.
        out += Screen(catalogueText.substr(start, end - start));
        if (lf == std::string::npos) return out;
        out += "\n    ";
        start = lf + 1;
    }
}

// Each line of the tree text carries its depth as leading tabs. "\t\tSub" has depth 2 and is
// printed after 2 + 4 spaces.
void PrintTree(const std::string& tree, std::ostream& out) {
    std::size_t start = 0;
    while (start < tree.size()) {
        std::size_t end = tree.find("\r\n", start);
        if (end == std::string::npos) end = tree.size();
        std::size_t depth = 0;
        while (start + depth < end && tree[start + depth] == '\t') ++depth;
        out << "  " << std::string(depth * 2, ' ') << Screen(tree.substr(start + depth, end - start - depth)) << '\n';
        // Skips the CRLF. After a last line without one, `end` is the text's size, so `start`
        // lands beyond it and the loop ends.
        start = end + 2;
    }
}

int Show(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ExpectArgs(args, 2);
    const CDiscList* catalogue = &KeepUntilExit(LoadCatalogueFile(args[0]));
    // Numbers are stored in the catalogue's encoding, so the argument is converted before the
    // lookup.
    const CQVDisc* disc = catalogue->FindDisc(codec::ToCatalogue(args[1]));
    if (!disc) {
        err << "qv2-cli show: the catalogue holds no disc number " << Printable(args[1]) << '\n';
        return 1;
    }
    out << "Number: " << Screen(disc->m_strNumber) << '\n'
        << "Name: " << Screen(disc->m_strName) << '\n'
        << "Artist: " << Screen(disc->m_strArtist) << '\n'
        << "Quality: " << Screen(disc->m_strQuality) << '\n'
        << "Notes: " << IndentedLines(disc->m_strNotes) << '\n'
        << "Location: " << Screen(disc->m_strLocation) << '\n'
        << "Saved at: " << Screen(disc->m_strSavedAt) << '\n'
        << "Lend date: " << Screen(disc->m_strLendDate) << '\n'
        << "Categories:";
    for (const auto& c : disc->m_categories) out << ' ' << Screen(c) << ';';
    out << "\nTree:\n";
    PrintTree(disc->m_strTree, out);
    out << "Files: " << disc->FileCount() << " (" << disc->FullSizeText() << ")\n";
    for (const auto& file : disc->m_files) {
        out << Screen(file.m_strFolder.str()) << '\t' << Screen(file.m_strFileName.str()) << '\t'
            << Screen(std::string(file.m_strSize.view()));
        // The categories come last because their number varies; the columns before them keep their
        // places.
        for (const auto& c : file.m_categories) out << '\t' << Screen(c);
        out << '\n';
    }
    return 0;
}

int Rewrite(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
    ExpectArgs(args, 2);
    // The count comes back from the call that writes the file, so the message appears after the
    // writing is done.
    const std::uint32_t discs = RewriteCatalogueFile(args[0], args[1]);
    out << "Wrote " << discs << " discs to " << Printable(args[1]) << '\n';
    return 0;
}

const CliRegistration kInfo{{"info", "FILE", "number of discs, files and categories, then one line per disc", Info}};
const CliRegistration kShow{{"show", "FILE NUMBER", "one disc in full: fields, categories, tree and files", Show}};
const CliRegistration kRewrite{{"rewrite", "IN OUT", "read a catalogue and write it again", Rewrite}};

}  // namespace
}  // namespace qv2::cli
