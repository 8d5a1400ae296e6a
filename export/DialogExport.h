#pragma once
// File, Export...: what to export (CSV table or HTML page) and which discs (the whole
// catalogue or the current disc).
#include <QDialog>

#include "export/CatalogueExport.h"

class QRadioButton;

class CDialogExport : public QDialog {
    Q_OBJECT
public:
    // `currentDiscLabel` empty: there is no current disc, only the whole catalogue.
    CDialogExport(std::size_t discCount, const QString& currentDiscLabel, QWidget* parent = nullptr);

    qv2::exporting::Format Format() const;
    bool CurrentDiscOnly() const;

    QRadioButton* m_pCsv = nullptr;
    QRadioButton* m_pHtml = nullptr;
    QRadioButton* m_pWhole = nullptr;
    QRadioButton* m_pCurrent = nullptr;
};
