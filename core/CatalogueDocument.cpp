#include "CatalogueDocument.h"

#include "CatalogueFile.h"

CCatalogueDocument::CCatalogueDocument() : m_pDiscs(std::make_unique<CDiscList>()) { m_pDiscs->EnsureSettings(); }

void CCatalogueDocument::DeleteContents() {
    m_pDiscs = std::make_unique<CDiscList>();
    ++m_nGeneration;
    m_pCurrentDisc.Clear();
    m_pDiscs->EnsureSettings();
}

void CCatalogueDocument::SetCurrentDisc(const CQVDisc& disc) { m_pCurrentDisc.CopySharingFiles(disc); }

void CCatalogueDocument::LoadFrom(const std::string& path) {
    std::unique_ptr<CDiscList> loaded = qv2::LoadCatalogueFile(path);
    m_pDiscs = std::move(loaded);
    ++m_nGeneration;
    m_pCurrentDisc.Clear();
    m_bModified = false;
}

void CCatalogueDocument::SaveTo(const std::string& path) {
    qv2::SaveCatalogueFile(*m_pDiscs, path);
    m_bModified = false;
}
