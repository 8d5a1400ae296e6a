#include "CatalogueDocument.h"

CCatalogueDocument::CCatalogueDocument(qv2::ICatalogueStorage& storage)
    : m_pDiscs(std::make_unique<CDiscList>()), m_storage(storage) { m_pDiscs->EnsureSettings(); }

void CCatalogueDocument::DeleteContents() {
    m_pDiscs = std::make_unique<CDiscList>();
    ++m_nGeneration;
    m_pCurrentDisc.Clear();
    m_pDiscs->EnsureSettings();
}

void CCatalogueDocument::SetCurrentDisc(const CQVDisc& disc) { m_pCurrentDisc.CopySharingFiles(disc); }

void CCatalogueDocument::LoadFrom(const std::string& path) {
    std::unique_ptr<CDiscList> loaded = m_storage.Load(path);
    m_pDiscs = std::move(loaded);
    ++m_nGeneration;
    m_pCurrentDisc.Clear();
    m_bModified = false;
}

void CCatalogueDocument::SaveTo(const std::string& path) {
    m_storage.Save(*m_pDiscs, path);
    m_bModified = false;
}
