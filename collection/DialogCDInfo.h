#pragma once
// Read-only summary of a disc (dialog 147): label fields, lending state, file count,
// size, notes and categories. Nothing is written back.
#include <QDialog>

class CQVDisc;
class CSortableList;
class QLabel;
class QPlainTextEdit;

class CDialogCDInfo : public QDialog {
    Q_OBJECT
public:
    explicit CDialogCDInfo(const CQVDisc& disc, QWidget* parent = nullptr);

    // The text of a field by its control number (1052 .. 1059).
    QString FieldText(int id) const;
    QPlainTextEdit* Notes() const { return m_pNotes; }
    CSortableList* Categories() const { return m_pCategories; }

private:
    QLabel* AddField(class QFormLayout* form, int id, const char* label, const QString& text);

    const CQVDisc& m_disc;
    QPlainTextEdit* m_pNotes;
    CSortableList* m_pCategories;
};
