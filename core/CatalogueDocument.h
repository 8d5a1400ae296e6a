#pragma once
// The state of the open catalogue that the panes share, without any window: the
// catalogue, the current disc, the selected categories, the icon size and the two
// key-routing values. The window document builds on it.
#include <memory>
#include <string>
#include <vector>

#include "CatalogueStorage.h"
#include "DiscList.h"

class CCatalogueDocument {
public:
    explicit CCatalogueDocument(qv2::ICatalogueStorage& storage);
    virtual ~CCatalogueDocument() = default;
    CCatalogueDocument(const CCatalogueDocument&) = delete;
    CCatalogueDocument& operator=(const CCatalogueDocument&) = delete;

    CDiscList& Discs() { return *m_pDiscs; }
    const CDiscList& Discs() const { return *m_pDiscs; }

    // Empties the catalogue (new list with default settings) and the current disc.
    void DeleteContents();
    // The current disc becomes a copy of the disc that shares its file records.
    void SetCurrentDisc(const CQVDisc& disc);

    // Reads a catalogue file; on any error throws and leaves this document as it was.
    void LoadFrom(const std::string& path);
    // Writes the catalogue atomically; on error throws and the old file stays.
    void SaveTo(const std::string& path);
    // The same, leaving the modified flag as it is (the settings pages' "Save").
    void WriteTo(const std::string& path);
    // True when the file at `path` is the one last read or written by this document
    // and another program has changed or replaced it since.
    bool ChangedOnDisk(const std::string& path) const;

    // Changes each time the catalogue is cleared or replaced, so a loop that lets
    // events run can tell that the discs it walks are no longer the catalogue.
    unsigned long long ContentsGeneration() const { return m_nGeneration; }

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    std::unique_ptr<CDiscList> m_pDiscs;
    CQVDisc m_pCurrentDisc;
    std::vector<std::string> m_selectedCategories;
    int m_bLargeIcons = 0;
    int m_nDeleteTarget = 0;
    int m_nEnterTarget = 0;

private:
    qv2::ICatalogueStorage& m_storage;
    std::string m_stampPath;  // the file last read or written, and its version then
    qv2::FileStamp m_stamp;
    bool m_bModified = false;
    unsigned long long m_nGeneration = 0;
};
