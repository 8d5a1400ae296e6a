#pragma once
// Read-only summary of a disc: label fields, lending state, file count, size, notes and
// categories.
#include <QDialog>

class CQVDisc;

class CDialogCDInfo : public QDialog {
    Q_OBJECT
public:
    explicit CDialogCDInfo(const CQVDisc& disc, QWidget* parent = nullptr);

private:
    const CQVDisc& m_disc;
};
