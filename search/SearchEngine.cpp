/*
 * Runs one search at a time on the calling thread and hands each hit to the host as it is found.
 * DoSearch takes a shared copy of the disc list, then SearchNames or SearchFiles walks it.
 * CancelPoint and KeepAlive may give control to the host's events through RunPendingEvents, which
 * afterwards updates m_bCatalogueGone and m_listed. The loops therefore test those flags again
 * after such a call before they report a hit. The free functions at the top make the column texts
 * and do the folded comparison.
 */
#include "search/SearchEngine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_set>

#include "core/Format.h"
#include "core/TextRules.h"

namespace qv2::search {

namespace {
// How many loop points pass between two readings of the clock.
constexpr unsigned kPointsPerClockReading = 256;
}  // namespace

// An index beyond the disc's records gives none, just like a disc hit.
const CQVFileData* CSearchHit::Record() const {
    if (!disc || !IsFile() || file >= disc->m_files.size()) return nullptr;
    return &disc->m_files[file];
}

std::string ResultFileName(std::string_view fileName) { return std::string(FileNameStem(fileName)); }

std::string ResultType(std::string_view fileName) { return FileNameType(fileName); }

std::string ResultSize(std::string_view sizeBytes) {
    // Single precision keeps 24 significant bits, so byte counts above 16777216 may be rounded
    // before the division. 3145728 divided by 1048576 prints as 3.000.
    const float bytes = static_cast<float>(ParseDouble(sizeBytes));
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%0.3f %s", static_cast<double>(bytes / 1048576.0f), kSizeUnit);
    return buffer.data();
}

std::string FullNameOfRow(std::string_view nameText, std::string_view typeText, bool lowerType) {
    std::string name(nameText);
    if (!typeText.empty()) {
        name += '.';
        name += lowerType ? AsciiLower(typeText) : std::string(typeText);
    }
    return name;
}

std::string TrackPathOnCd(std::string path) {
    // The ".cda" test is case-sensitive, and a path that already holds "Track" comes back
    // unchanged.
    if (path.find(".cda") == std::string::npos || path.find("Track") != std::string::npos) return path;
    const auto slash = path.rfind('\\');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string_view name = std::string_view(path).substr(nameStart);
    // The track number is the part of the name before its first blank. In "e:\01 Intro.cda" the
    // name starts at 3 and the blank is at 2 within it, which leaves "01".
    const auto blank = name.find(' ');
    const std::string number(blank == std::string_view::npos ? std::string_view{} : name.substr(0, blank));
    return path.substr(0, nameStart) + "Track" + number + ".cda";
}

bool ContainsFolded(std::string_view text, std::string_view loweredPattern) {
    // Must come before front(), which needs at least one character.
    if (loweredPattern.empty()) return true;
    if (loweredPattern.size() > text.size()) return false;
    const char first = loweredPattern.front();
    // The last start at which the pattern still fits: a text of 8 and a pattern of 3 give 5. The
    // size test above keeps this unsigned subtraction from wrapping.
    const std::size_t last = text.size() - loweredPattern.size();
    for (std::size_t i = 0; i <= last; ++i) {
        if (AsciiLower(text[i]) != first) continue;
        std::size_t k = 1;
        while (k < loweredPattern.size() && AsciiLower(text[i + k]) == loweredPattern[k]) ++k;
        if (k == loweredPattern.size()) return true;
    }
    return false;
}

// The request is kept by pointer, not copied, so the caller must leave it alive and unchanged
// until this returns. A call made from an event of a running search returns 0 and disturbs
// nothing.
int CSearchEngine::DoSearch(const CSearchRequest& request) {
    if (m_bRunning) return 0;  // one search at a time per engine
    m_bRunning = true;
    m_request = &request;
    m_strLoweredPattern = AsciiLower(request.m_strPattern);
    // In a search over everything the same text is an ordinary pattern and is looked for
    // literally.
    m_bMatchAll = request.ByCategory() && request.m_strPattern == kEverything;
    m_bCatalogueGone = false;
    m_nHits = 0;
    m_nTicks = 0;
    m_pCurrentFile = nullptr;
    m_progress = {};
    m_discs.clear();
    if (const CDiscList* catalogue = m_host.Catalogue()) {
        // Searched as it was at the start; a disc deleted meanwhile is skipped, and
        // every disc stays alive while the loop may still look at it.
        m_discs.assign(catalogue->begin(), catalogue->end());
    }
    // One flag per entry of m_discs, at the same index. Removed discs are only flagged, never
    // erased, so the indexes held by the running loops stay right.
    m_listed.assign(m_discs.size(), 1);
    m_nKnownSize = m_discs.size();
    // The bar counts the discs searched, so it never runs past its end.
    m_progress.discCount = static_cast<int>(m_discs.size());
    m_bEventsRan = false;

    if (request.SearchesFiles())
        SearchFiles();
    else
        SearchNames();
    m_host.ShowFoundCount(m_nHits);

    // Gives up the search's share of the discs; hits already handed out keep their own.
    m_discs.clear();
    m_pCurrentFile = nullptr;
    m_request = nullptr;
    m_bRunning = false;
    return m_nHits;
}

// With a positive interval this is throttled like KeepAlive; with zero the events run on every
// call.
void CSearchEngine::CancelPoint() {
    if (m_interval > Clock::duration::zero()) {
        KeepAlive();
        return;
    }
    RunPendingEvents();
}

// Zero returns at once because CancelPoint already runs the events itself, and max means they
// never run. Otherwise the clock is read on every 256th call only, which keeps the cost per file
// low.
void CSearchEngine::KeepAlive() {
    if (m_interval == Clock::duration::zero() || m_interval == Clock::duration::max()) return;
    if (++m_nTicks < kPointsPerClockReading) return;
    m_nTicks = 0;
    // The first reading lets the events run, so the progress shows early.
    if (m_bEventsRan && Clock::now() - m_lastEvents < m_interval) return;
    RunPendingEvents();
}

void CSearchEngine::RunPendingEvents() {
    m_progress.fileName = m_pCurrentFile ? m_pCurrentFile->m_strFileName.str() : std::string();
    m_host.ProcessPendingEvents(m_progress);
    // Read after the events, so the time they took does not count towards the next interval.
    m_lastEvents = Clock::now();
    m_bEventsRan = true;
    // The events may have cleared the catalogue or deleted discs.
    const CDiscList* now = m_host.Catalogue();
    if (!now) {
        m_bCatalogueGone = true;
        return;
    }
    if (now->size() != m_nKnownSize) NoteRemovedDiscs(*now);
}

// Discs are compared by object, not by number, so a reloaded disc with the same number counts as
// another one. A flag once cleared stays cleared for the rest of the search.
void CSearchEngine::NoteRemovedDiscs(const CDiscList& now) {
    m_nKnownSize = now.size();
    std::unordered_set<const CQVDisc*> present;
    present.reserve(now.size());
    for (const auto& disc : now) present.insert(disc.get());
    for (std::size_t i = 0; i < m_discs.size(); ++i)
        if (!present.count(m_discs[i].get())) m_listed[i] = 0;
}

// Only fills in the progress; the host sees it the next time events run. Discs skipped as removed
// take no step.
void CSearchEngine::ShowDisc(const CQVDisc& disc) {
    ++m_progress.discSteps;
    m_progress.discNumber = disc.m_strNumber;
    m_progress.discName = disc.m_strName;
}

bool CSearchEngine::Matches(std::string_view name) const {
    return m_bMatchAll || ContainsFolded(name, m_strLoweredPattern);
}

void CSearchEngine::Hit(std::size_t disc, std::uint32_t file) {
    m_host.AddHit({m_discs[disc], file});
    ++m_nHits;
}

// Fewer names than selected categories fails at once, without a cancel point. After that a miss
// does not end the loop, so each lookup still gets its cancel point. With A and B selected and
// names A and C, the count passes and B fails. A cancel on the way also gives false.
template <class Names>
bool CSearchEngine::CategoryTest(const Names& categoriesOf) {
    const std::vector<std::string>& selected = m_request->m_categories;
    if (categoriesOf().size() < selected.size()) return false;
    bool passed = true;
    for (std::size_t k = 0; k < selected.size() && GoOn(); ++k) {
        // Read anew each time: the events of the last lookup may have changed it.
        const std::vector<std::string>& names = categoriesOf();
        if (std::find(names.begin(), names.end(), selected[k]) == names.end()) passed = false;
        CancelPoint();
    }
    return passed && GoOn();
}

void CSearchEngine::SearchNames() {
    const bool byCategory = m_request->ByCategory();
    if (byCategory) m_host.ShowCategories();
    for (std::size_t i = 0; i < m_discs.size() && GoOn(); ++i) {
        if (!m_listed[i]) continue;
        const CQVDisc& disc = *m_discs[i];
        ShowDisc(disc);
        if (byCategory) {
            KeepAlive();
            if (!GoOn() || !m_listed[i]) continue;
            // The lookups inside CategoryTest may run events that remove this disc, hence the
            // second look at its flag.
            if (CategoryTest([&]() -> const std::vector<std::string>& { return disc.m_categories; }) &&
                m_listed[i] && Matches(disc.m_strName))
                Hit(i);
        } else {
            CancelPoint();
            // Only a lost catalogue stops here. After a plain cancel the current disc is still
            // tested and counted, and the loop condition then ends the search.
            if (m_bCatalogueGone) break;
            if (m_listed[i] && Matches(disc.m_strName)) Hit(i);
            m_host.ShowFoundCount(m_nHits);
        }
    }
}

void CSearchEngine::SearchFiles() {
    const bool byCategory = m_request->ByCategory();
    if (byCategory) m_host.ShowCategories();
    for (std::size_t i = 0; i < m_discs.size() && !m_bCatalogueGone; ++i) {
        // After a cancel, a by-category search still steps through the discs.
        if (!byCategory && !GoOn()) break;
        if (!m_listed[i]) continue;
        const CQVDisc& disc = *m_discs[i];
        ShowDisc(disc);
        KeepAlive();
        // The records stay alive with the disc; their count does not change.
        const std::shared_ptr<CFileList::Records> records = disc.m_files.Share();
        // Counts down from the last record: 3 records give j as 2, 1, 0. As each hit goes to the
        // top of the result list, the files of a disc end up there in record order.
        for (std::size_t j = records->size(); j-- > 0 && GoOn() && m_listed[i];) {
            const CQVFileData& file = (*records)[j];
            // Set before the calls below, so the progress names this file if they run events.
            m_pCurrentFile = &file;
            bool hit = false;
            if (byCategory) {
                KeepAlive();
                hit = GoOn() && CategoryTest([&]() -> const std::vector<std::string>& { return file.m_categories; }) &&
                      Matches(file.m_strFileName.view());
            } else {
                CancelPoint();
                hit = !m_bCatalogueGone && Matches(file.m_strFileName.view());
            }
            if (hit && m_listed[i]) Hit(i, static_cast<std::uint32_t>(j));
        }
        // Without this, the KeepAlive at the start of the next disc could report a file of this
        // one.
        m_pCurrentFile = nullptr;
    }
}

}  // namespace qv2::search
