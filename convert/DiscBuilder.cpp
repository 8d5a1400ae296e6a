/*
 * Collects discs, folders, files and categories as drafts and turns them into disc records in one
 * go. AddDisc returns the index the other calls need, and folder ids are positions in that draft's
 * folder list, with the root at 0. Text is converted to catalogue text on the way in, while the
 * wanted number stays raw. Finish first settles all numbers, then assembles the drafts from the
 * highest number down, moving the file records out of them, and finally hands over the category
 * names gathered across all discs.
 */
#include "DiscBuilder.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "core/Codec.h"
#include "core/Format.h"
#include "core/TextRules.h"
#include "scan/CatalogueName.h"
#include "scan/DiscWalk.h"

namespace qv2::convert {

namespace {

// Catalogue text of a name: the walk's rule for backslashes and control characters,
// and never empty, so a folder path keeps one name between its backslashes.
std::string NameText(std::string_view utf8) {
    std::string name = scan::CatalogueName(codec::ToCatalogue(utf8));
    return name.empty() ? std::string(1, scan::kNameReplacement) : name;
}

// "12" and "007" are whole numbers (12, 7); "0", "-3", "4a", "" and numbers past the
// int range are not.
long long WholeNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // At most nine digits pass, so the value stays below 1,000,000,000 and fits an int.
    if (text.empty() || text.size() > 9) return 0;
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // For "4a" the parse stops before the 'a', so end falls short and the text is refused. "-3"
    // parses in full and comes back as -3, which is why the caller tests for <= 0 and not for 0.
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

}  // namespace

// The numbers are copied as text, so the existing list need not outlive the builder. Null means
// that no number is taken yet.
CDiscBuilder::CDiscBuilder(const CDiscList* existing) {
    if (!existing) return;
    for (const auto& disc : *existing) m_taken.insert(disc->m_strNumber);
}

// The reference holds only until the next AddDisc, which may move the drafts.
CDiscBuilder::Draft& CDiscBuilder::At(std::size_t disc) {
    if (disc >= m_drafts.size()) throw std::out_of_range("CDiscBuilder: no such disc");
    return m_drafts[disc];
}

std::size_t CDiscBuilder::AddDisc(std::string_view wantedNumber, std::string_view name, char driveLetter) {
    Draft draft;
    draft.wantedNumber = std::string(wantedNumber);
    draft.name = scan::CatalogueName(codec::ToCatalogue(name));
    if (draft.name.empty()) draft.name = kDefaultName;
    const char letter = AsciiLower(driveLetter);
    // 'E' gives "e:", and anything that is not an ASCII letter gives the default drive. The root
    // folder pushed below makes kRoot a valid parent from the start, with a path such as "e:\".
    draft.drive = std::string(1, letter >= 'a' && letter <= 'z' ? letter : kDefaultDrive) + ":";
    Folder root;
    root.path = draft.drive.str() + "\\";
    draft.folders.push_back(std::move(root));
    m_drafts.push_back(std::move(draft));
    return m_drafts.size() - 1;
}

void CDiscBuilder::SetSavedAt(std::size_t disc, std::string_view date) {
    if (!date.empty()) At(disc).savedAt = codec::ToCatalogue(date);
}

void CDiscBuilder::SetLocation(std::size_t disc, std::string_view borrower) {
    if (!borrower.empty()) At(disc).location = codec::ToCatalogue(borrower);
}

void CDiscBuilder::SetNotes(std::size_t disc, std::string_view notes) {
    if (notes.empty()) return;
    // The notes field keeps the line breaks of the original program's edit box: CR LF.
    std::string text;
    text.reserve(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Of a CR LF pair only the LF writes a break, so "a\r\nb\nc\rd" gets exactly three CR LF
        // breaks; a lone CR or LF counts as one break.
        if (notes[i] == '\r' && i + 1 < notes.size() && notes[i + 1] == '\n') continue;
        if (notes[i] == '\n' || notes[i] == '\r') {
            text += "\r\n";
        } else {
            text += notes[i];
        }
    }
    At(disc).notes = codec::ToCatalogue(text);
}

// Returns the name as catalogue text and notes it for the whole result. The set finds repeats,
// while the vector keeps the order in which names were first met. An empty name is returned but
// not noted.
std::string CDiscBuilder::Category(std::string_view category) {
    std::string name = codec::ToCatalogue(category);
    if (!name.empty() && m_categorySet.insert(name).second) m_categories.push_back(name);
    return name;
}

void CDiscBuilder::AddDiscCategory(std::size_t disc, std::string_view category) {
    Draft& draft = At(disc);
    const std::string name = Category(category);
    if (name.empty()) return;
    if (std::find(draft.categories.begin(), draft.categories.end(), name) == draft.categories.end())
        draft.categories.push_back(name);
}

CDiscBuilder::FolderId CDiscBuilder::AddFolder(std::size_t disc, FolderId parent, std::string_view name) {
    Draft& draft = At(disc);
    if (parent >= draft.folders.size()) throw std::out_of_range("CDiscBuilder: no such folder");
    Folder folder;
    folder.label = NameText(name);
    // Only the path is lowered; the label keeps its case for the tree. "Rock" below "d:\music\"
    // gives "d:\music\rock\".
    folder.path = draft.folders[parent].path.str() + AsciiLower(folder.label) + "\\";
    const auto id = static_cast<FolderId>(draft.folders.size());
    draft.folders[parent].children.push_back(id);
    draft.folders.push_back(std::move(folder));
    return id;
}

CDiscBuilder::FolderId CDiscBuilder::FolderAt(std::size_t disc, FolderId parent, std::string_view name) {
    Draft& draft = At(disc);
    // Digits come before the first '/', so the key stays unambiguous whatever the label holds:
    // "Rock" in folder 3 is "3/Rock". The label's case counts, and names that turn into the same
    // catalogue text share one folder.
    const std::string key = std::to_string(parent) + '/' + NameText(name);
    if (const auto it = draft.folderIndex.find(key); it != draft.folderIndex.end()) return it->second;
    const FolderId id = AddFolder(disc, parent, name);
    draft.folderIndex.emplace(key, id);
    return id;
}

void CDiscBuilder::AddFile(std::size_t disc, FolderId folder, std::string_view name, std::uint64_t size) {
    Draft& draft = At(disc);
    if (folder >= draft.folders.size()) throw std::out_of_range("CDiscBuilder: no such folder");
    Folder& holder = draft.folders[folder];
    CQVFileData record;
    record.m_strFileName = NameText(name);
    record.m_strFolder = holder.path;  // shared by every file of the folder
    record.m_strDrive = draft.drive;
    // The largest 64-bit size has 20 digits, so the buffer cannot run out and the result of
    // to_chars needs no error check.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, size).ptr;
    record.m_strSize = std::string_view(digits, static_cast<std::size_t>(end - digits));
    holder.files.push_back(std::move(record));
    draft.lastFileFolder = folder;
    draft.hasLastFile = true;
}

void CDiscBuilder::AddFileCategory(std::size_t disc, std::string_view category) {
    Draft& draft = At(disc);
    // Without a file the category is dropped before Category() can note it. Otherwise files.back()
    // is the file meant, because AddFile appends to the folder it remembers.
    if (!draft.hasLastFile) return;
    const std::string name = Category(category);
    auto& names = draft.folders[draft.lastFileFolder].files.back().m_categories;
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// Gives each draft a number, at the same index as in m_drafts. With 1, 2 and 5 in the catalogue
// and drafts wanting "7", "" and "5", the first gets 7; 5 is taken, so the other two get 8 and 9.
std::vector<std::string> CDiscBuilder::AssignNumbers() {
    std::vector<std::string> numbers(m_drafts.size());
    std::unordered_set<std::string> taken = m_taken;
    long long highest = 0;
    for (const auto& number : m_taken) highest = std::max(highest, ParseInteger(number));
    // Wanted numbers first, in listing order, so a disc without one cannot take the
    // number of a later disc that asks for it.
    for (std::size_t i = 0; i < m_drafts.size(); ++i) {
        const long long wanted = WholeNumber(m_drafts[i].wantedNumber);
        if (wanted <= 0) continue;
        std::string text = std::to_string(wanted);
        // A wanted number that is taken leaves the entry empty, which marks the disc for the
        // second loop. The first disc to ask for a number wins it.
        if (!taken.insert(text).second) continue;
        numbers[i] = std::move(text);
        highest = std::max(highest, wanted);
    }
    for (auto& number : numbers) {
        if (!number.empty()) continue;
        // Counting goes on from the highest number, so gaps below it are not filled. The insert
        // also reserves the number for the discs that follow.
        do {
            number = std::to_string(++highest);
        } while (!taken.insert(number).second);
    }
    return numbers;
}

std::shared_ptr<CQVDisc> CDiscBuilder::Assemble(Draft& draft, const std::string& number) {
    // The walk's order and tree: pre-order over the folders, each folder's own files
    // when it is entered, the root folder's files last. An explicit stack, since a
    // listing may nest folders deeper than the call stack would take.
    scan::CFolderTree tree;
    const auto rootItem = tree.AddRoot(number + " " + draft.name);
    std::vector<CQVFileData> files;
    std::size_t total = 0;
    for (const auto& folder : draft.folders) total += folder.files.size();
    files.reserve(total);

    struct Step {
        FolderId parent;
        std::size_t next;  // index of the next child to visit
        scan::CFolderTree::ItemId item;
    };
    std::vector<Step> stack{{kRoot, 0, rootItem}};
    while (!stack.empty()) {
        Step& step = stack.back();
        Folder& parent = draft.folders[step.parent];
        if (step.next == parent.children.size()) {
            stack.pop_back();
            continue;
        }
        // The index moves on before the push, so when this step is on top again it goes on with
        // the next child. Nothing may use step after the push.
        const FolderId child = parent.children[step.next++];
        Folder& folder = draft.folders[child];
        const auto item = tree.AddChild(step.item, folder.label);
        std::move(folder.files.begin(), folder.files.end(), std::back_inserter(files));
        folder.files.clear();
        stack.push_back({child, 0, item});  // invalidates step
    }
    Folder& root = draft.folders[kRoot];
    std::move(root.files.begin(), root.files.end(), std::back_inserter(files));
    root.files.clear();

    auto disc = scan::AssembleDisc(std::move(files), number, draft.name,
                                   draft.savedAt.empty() ? TodayText() : draft.savedAt, tree);
    // Without a location the disc keeps what AssembleDisc has set.
    if (!draft.location.empty()) disc->m_strLocation = draft.location;
    disc->m_strNotes = draft.notes;
    disc->m_categories = draft.categories;
    return disc;
}

CDiscList CDiscBuilder::Finish() {
    // Numbers must be settled for all discs before the first is assembled, since they decide the
    // order and are part of each tree's root label.
    const std::vector<std::string> numbers = AssignNumbers();
    std::vector<std::size_t> order(m_drafts.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&numbers](std::size_t a, std::size_t b) {
        return ParseInteger(numbers[a]) > ParseInteger(numbers[b]);
    });

    CDiscList result;
    result.reserve(order.size());
    for (const std::size_t i : order) {
        result.Append(Assemble(m_drafts[i], numbers[i]));
        m_drafts[i] = Draft{};  // frees the folders as soon as the disc is made
    }
    result.m_pCategories = std::move(m_categories);
    m_drafts.clear();
    m_categories.clear();
    m_categorySet.clear();
    return result;
}

ConvertedSummary Summarize(const CDiscList& converted) {
    return {converted.size(), converted.FileRecordCount(), converted.m_pCategories.size()};
}

void AppendConvertedDiscs(CDiscList& catalogue, const CDiscList& converted) {
    // The last disc goes first, which turns the descending order of Finish into an ascending one:
    // 9, 8, 7 is appended as 7, 8, 9. Testing before the decrement keeps the unsigned index from
    // wrapping on an empty list.
    for (std::size_t i = converted.size(); i-- > 0;) catalogue.Append(converted.At(i));
    std::unordered_set<std::string> known(catalogue.m_pCategories.begin(), catalogue.m_pCategories.end());
    for (const std::string& category : converted.m_pCategories)
        if (known.insert(category).second) catalogue.m_pCategories.push_back(category);
}

}  // namespace qv2::convert
