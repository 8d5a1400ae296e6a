#pragma once
// The search and lend boxes of the commands panel: an editable combo box whose
// drop-down list the panel fills with completions of the typed text. The completion
// flag tells the panel whether the last key asked for completion: every key sets it,
// except Delete and Backspace, which clear it.
#include <QComboBox>
#include <QLineEdit>

class QCompleter;

class CCompletionLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    bool m_bCompletion = true;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CCompletionComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CCompletionComboBox(QWidget* parent = nullptr);

    bool CompletionFlag() const { return m_pEdit->m_bCompletion; }
    void SetCompletionFlag(bool on) { m_pEdit->m_bCompletion = on; }

    // Replaces the drop-down list by the typed text followed by the entries, keeps the
    // typed text in the box with the caret at its end, and opens the list.
    void ShowCompletions(const QString& typed, const QStringList& entries);
    QStringList Entries() const;
    bool IsDropDownOpen() const;
    void CloseDropDown();

signals:
    // The user changed the text (typing, pasting, deleting).
    void editChanged();
    // The user chose an entry of the drop-down list.
    void entryChosen();

private:
    CCompletionLineEdit* m_pEdit;
    QCompleter* m_pDropDown;
};
