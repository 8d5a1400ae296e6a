#pragma once
// The commands panel's CDDB lookup: which disc, which drive, and what OK of the CDDB
// dialog changes in the catalogue. It reaches the panes through the document.
#include <string>

class CQV2Doc;
class QWidget;

class CCddbLookupCommand {
public:
    CCddbLookupCommand(CQV2Doc& document, QWidget* dialogParent) : m_doc(document), m_pParent(dialogParent) {}

    // The catalogue has discs and the current disc has a ".cda" file record.
    bool HasAudioTracks();
    // Finds the current disc in a drive, asking for it by number, and runs the lookup.
    void StartCddbLookup();
    // After a scan that saw audio tracks: offers the lookup of the scanned drive.
    void OfferAfterScan(const std::string& driveRoot);
    // The CDDB dialog for the drive; OK applies its result to the current disc.
    void OnButtonCddb(const std::string& driveRoot);

private:
    CQV2Doc& m_doc;
    QWidget* m_pParent;
};
