/*
 * Replaces, saves and clears the catalogue through the storage, remembering the path and stamp of
 * the last load or write so that ChangedOnDisk can compare them later.
 */
#include "CatalogueDocument.h"

CCatalogueDocument::CCatalogueDocument(qv2::ICatalogueStorage& storage)
    : m_pDiscs(std::make_unique<CDiscList>()), m_storage(storage) { m_pDiscs->EnsureSettings(); }

void CCatalogueDocument::DeleteContents() {
    m_pDiscs = std::make_unique<CDiscList>();
    // Forgets the file, so ChangedOnDisk answers false for its path until the next load or write.
    m_stampPath.clear();
    ++m_nGeneration;
    m_pCurrentDisc.Clear();
    m_pDiscs->EnsureSettings();
}

void CCatalogueDocument::SetCurrentDisc(const CQVDisc& disc) { m_pCurrentDisc.CopySharingFiles(disc); }

void CCatalogueDocument::LoadFrom(const std::string& path) {
    qv2::FileStamp stamp;
    // Held in a local first: a throw here leaves every member untouched.
    std::unique_ptr<CDiscList> loaded = m_storage.Load(path, stamp);
    m_pDiscs = std::move(loaded);
    m_stampPath = path;
    m_stamp = stamp;
    ++m_nGeneration;
    m_pCurrentDisc.Clear();
    m_bModified = false;
}

void CCatalogueDocument::SaveTo(const std::string& path) {
    WriteTo(path);
    // Not reached when WriteTo throws, so a failed save keeps the flag.
    m_bModified = false;
}

void CCatalogueDocument::WriteTo(const std::string& path) {
    m_stamp = m_storage.Save(*m_pDiscs, path);
    m_stampPath = path;
}

bool CCatalogueDocument::ChangedOnDisk(const std::string& path) const {
    if (path != m_stampPath) return false;
    const auto now = m_storage.StampOf(path);
    // Without a current stamp the file counts as unchanged.
    return now && *now != m_stamp;
}
