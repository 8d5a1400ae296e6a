#pragma once
// The commands panel: the current disc's label fields and the buttons of the main
// operations. Menu commands and accelerators reach it through the disc tree.
#include <QWidget>

#include "core/View.h"

class CCommandsView : public QWidget, public CView {
    Q_OBJECT
public:
    explicit CCommandsView(CQV2Doc* document, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    QWidget* Widget() override { return this; }

    // Shows the label fields of the current disc and the catalogue statistics.
    void ShowCurrentDisc();

    void OnButtonScan();
    void OnButtonGaps();
    void OnButtonDelete();
    void StartCddbLookup();
    void OnButtonChangeNumber();
    void OnButtonShowCD();
    void OnButtonNameSearch();
    void OnButtonFileSearch();
    void OnButtonLend();
    void OnButtonGetBack();
    void OnButtonAvailable();
    void OnButtonNotAvailable();
    void OnButtonSaveArtist();
};
