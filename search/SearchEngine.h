#pragma once
// The search over disc names and file names of a catalogue, over every disc or only
// among discs and files that carry all of a set of categories. It runs on the thread
// of the windows and lets their pending events run now and then, so a cancel button
// works from inside the loop; whatever those events do to the catalogue, the search
// never touches a destroyed disc.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/DiscList.h"

namespace qv2::search {

inline constexpr const char* kKindNames = "names";
inline constexpr const char* kKindFiles = "files";
inline constexpr const char* kScopeAll = "all";
inline constexpr const char* kScopeByCategory = "byCat";
// Lists every disc or file that passes the category test; only with "byCat".
inline constexpr const char* kEverything = "*";

struct CSearchRequest {
    std::string m_strPattern;
    std::string m_strKind;   // "names" or "files"
    std::string m_strScope;  // "all" or "byCat"
    std::vector<std::string> m_categories;  // for "byCat": each hit carries all of them

    bool SearchesFiles() const { return m_strKind == kKindFiles; }
    bool ByCategory() const { return m_strScope == kScopeByCategory; }
};

// One hit: a disc, or one file record of a disc. The hit holds its disc, so it stays
// valid after the disc has left the catalogue.
struct CSearchHit {
    static constexpr std::uint32_t kNoFile = UINT32_MAX;

    std::shared_ptr<const CQVDisc> disc;
    std::uint32_t file = kNoFile;  // index into the disc's file records

    bool IsFile() const { return file != kNoFile; }
    // The file record, or none for a disc hit.
    const CQVFileData* Record() const;
};

// The texts of the result columns.
// File Name: the name before its last "."; the whole name without one.
std::string ResultFileName(std::string_view fileName);
// Type: the text after the last ".", upper-cased; empty without a ".".
std::string ResultType(std::string_view fileName);
// Size: the leading number of the byte count, in single precision, in units of
// 1,048,576 bytes with three decimals and the unit ("3.000 MB").
std::string ResultSize(std::string_view sizeBytes);
// File Name and Type joined again as the name on the disc ("song" + "MP3" gives
// "song.mp3" with lowerType; the Type as shown otherwise).
std::string FullNameOfRow(std::string_view nameText, std::string_view typeText, bool lowerType = true);

// The catalogue path of a file as it is on the CD: an audio track that got a title
// from a CDDB lookup ("e:\01 Intro.cda") is still "e:\Track01.cda" there.
std::string TrackPathOnCd(std::string path);

// True when the text holds the pattern, ignoring A-Z case; the pattern is lower-case.
bool ContainsFolded(std::string_view text, std::string_view loweredPattern);

// What the progress window shows.
struct CSearchProgress {
    int discCount = 0;  // range of the bar
    int discSteps = 0;  // one step per disc shown
    std::string discNumber;
    std::string discName;
    std::string fileName;
};

// The window side of a search.
class ISearchHost {
public:
    virtual ~ISearchHost() = default;
    // The catalogue as it is now; none once it has been cleared or replaced, which
    // ends the search.
    virtual const CDiscList* Catalogue() const = 0;
    // A hit; it goes to the top of the result list.
    virtual void AddHit(CSearchHit hit) = 0;
    virtual void ShowFoundCount(int count) = 0;
    // A by-category search starts by showing its categories.
    virtual void ShowCategories() {}
    // Lets pending window events run (the cancel button among them).
    virtual void ProcessPendingEvents(const CSearchProgress& progress) = 0;
};

class CSearchEngine {
public:
    using Clock = std::chrono::steady_clock;

    explicit CSearchEngine(ISearchHost& host) : m_host(host) {}

    // The longest time between two runs of pending events. Zero lets them run at
    // every point where the search can be cancelled (each disc of a disc search,
    // each file of a file search, each category lookup), which is slow on a large
    // catalogue: a million trips through the event loop cost more than the search.
    // Clock::duration::max() never lets them run.
    void SetEventInterval(Clock::duration interval) { m_interval = interval; }

    // Runs the request over the host's catalogue; returns the number of hits.
    int DoSearch(const CSearchRequest& request);
    // Stops the running search at its next test.
    void Cancel() { m_bContinueSearch = 0; }
    bool Running() const { return m_bRunning; }
    // The progress of the running or the last search.
    const CSearchProgress& Progress() const { return m_progress; }

    // 1 while the search may go on; every search sets it to 1 first.
    int m_bContinueSearch = 1;

private:
    bool GoOn() const { return m_bContinueSearch != 0 && !m_bCatalogueGone; }
    // A point where the search can be cancelled: pending events run there, at most
    // every interval.
    void CancelPoint();
    // A point of the loop that lets events run only when the interval has passed,
    // so a search that has no cancel point for a while stays live.
    void KeepAlive();
    void RunPendingEvents();
    void ShowDisc(const CQVDisc& disc);
    // Each selected category looked up among the names, one cancel point per lookup.
    template <class Names>
    bool CategoryTest(const Names& categoriesOf);
    void SearchNames();
    void SearchFiles();
    void Hit(std::size_t disc, std::uint32_t file = CSearchHit::kNoFile);
    bool Matches(std::string_view name) const;
    void NoteRemovedDiscs(const CDiscList& now);

    ISearchHost& m_host;
    Clock::duration m_interval = std::chrono::milliseconds(15);
    const CSearchRequest* m_request = nullptr;
    std::string m_strLoweredPattern;
    bool m_bMatchAll = false;
    std::vector<std::shared_ptr<CQVDisc>> m_discs;  // the catalogue when the search began
    std::vector<char> m_listed;                     // still in the catalogue
    std::size_t m_nKnownSize = 0;
    const CQVFileData* m_pCurrentFile = nullptr;
    CSearchProgress m_progress;
    Clock::time_point m_lastEvents;
    bool m_bEventsRan = false;
    unsigned m_nTicks = 0;
    int m_nHits = 0;
    bool m_bCatalogueGone = false;
    bool m_bRunning = false;
};

}  // namespace qv2::search
