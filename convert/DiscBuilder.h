#pragma once
// Turns the discs of another cataloguer's listing into disc records, as a scan of
// the same disc would have made them: files in walk order (each folder's own files,
// then its subfolders, the root folder's files last), lower-case folder paths with
// drive and trailing backslash, the tree text headed by the disc label, and the
// category names of the discs and files. Readers feed it screen text (UTF-8); it
// stores catalogue text.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/DiscList.h"

namespace qv2::convert {

class CDiscBuilder {
public:
    using FolderId = std::uint32_t;
    static constexpr FolderId kRoot = 0;
    static constexpr char kDefaultDrive = 'd';  // the first optical drive of the drive table
    static constexpr const char* kDefaultName = "Untitled";

    // Numbers of discs already in the catalogue the result goes to; converted discs
    // never take them.
    explicit CDiscBuilder(const CDiscList* existing = nullptr);

    // A new disc. The wanted number is used when it is a whole number above 0 that no
    // other disc has; otherwise the disc gets the next free number. Returns its index.
    std::size_t AddDisc(std::string_view wantedNumber, std::string_view name, char driveLetter = kDefaultDrive);
    std::size_t DiscCount() const { return m_drafts.size(); }

    // The disc's fields besides its files; empty texts are ignored.
    void SetSavedAt(std::size_t disc, std::string_view date);  // "%B %d %Y"; today without it
    void SetLocation(std::size_t disc, std::string_view borrower);  // "home" without it
    void SetNotes(std::size_t disc, std::string_view notes);
    void AddDiscCategory(std::size_t disc, std::string_view category);

    // A new subfolder (a second one of the same name stays a folder of its own).
    FolderId AddFolder(std::size_t disc, FolderId parent, std::string_view name);
    // The subfolder of that name, made when it is missing.
    FolderId FolderAt(std::size_t disc, FolderId parent, std::string_view name);
    void AddFile(std::size_t disc, FolderId folder, std::string_view name, std::uint64_t size);
    // Adds a category to the file added last.
    void AddFileCategory(std::size_t disc, std::string_view category);

    // The discs in the order the document takes them over: it appends the last one
    // first, so they are given here in descending number order and end up ascending.
    // The category names follow in the order first met. The builder is empty after.
    CDiscList Finish();

private:
    struct Folder {
        std::string label;  // catalogue text as the tree shows it
        Text path;          // "d:\music\rock\"
        std::vector<FolderId> children;
        std::vector<CQVFileData> files;
    };
    struct Draft {
        std::string wantedNumber;
        std::string name;
        Text drive;
        std::string savedAt;
        std::string location;
        std::string notes;
        std::vector<std::string> categories;
        std::vector<Folder> folders;  // [0] is the root
        std::unordered_map<std::string, FolderId> folderIndex;  // parent id + '/' + label
        FolderId lastFileFolder = 0;  // the folder of the file added last
        bool hasLastFile = false;
    };

    Draft& At(std::size_t disc);
    std::string Category(std::string_view category);
    std::vector<std::string> AssignNumbers();
    std::shared_ptr<CQVDisc> Assemble(Draft& draft, const std::string& number);

    std::vector<Draft> m_drafts;
    std::unordered_set<std::string> m_taken;  // numbers of the target catalogue
    std::vector<std::string> m_categories;
    std::unordered_set<std::string> m_categorySet;
};

// How many discs, file records and categories a converted list holds.
struct ConvertedSummary {
    std::size_t discs = 0;
    std::size_t files = 0;
    std::size_t categories = 0;
};
ConvertedSummary Summarize(const CDiscList& converted);

// The converter only fills an empty catalogue.
inline constexpr const char* kSaveFirstMessage =
    "Please, save your data first\n and use this function only with empty documents.";

// The document's take-over of converted discs: appended starting with the last one
// and going backwards, then the category names in their order (a name the catalogue
// has already is not added twice). The settings stay as they are.
void AppendConvertedDiscs(CDiscList& catalogue, const CDiscList& converted);

}  // namespace qv2::convert
