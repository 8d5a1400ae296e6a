/*
 * Runs the combo's list through a separate completer that shares the combo's model. A key press
 * updates the completion flag, then the edited text goes out as editChanged; a listener can answer
 * with ShowCompletions, which refills the model and opens the popup. A pick from the popup or the
 * combo's own list ends in entryChosen.
 */
#include "CompletionComboBox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QSignalBlocker>

void CCompletionLineEdit::keyPressEvent(QKeyEvent* event) {
    // Set before the base call, because QLineEdit emits textEdited from inside it and a listener
    // may already read the flag.
    m_bCompletion = !(event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace);
    QLineEdit::keyPressEvent(event);
}

CCompletionComboBox::CCompletionComboBox(QWidget* parent)
    : QComboBox(parent), m_pEdit(new CCompletionLineEdit(this)), m_pDropDown(new QCompleter(this)) {
    setEditable(true);
    setLineEdit(m_pEdit);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);  // the panel decides what the list offers
    // The list opens under the box while typing goes on in the box.
    m_pDropDown->setModel(model());
    m_pDropDown->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_pDropDown->setCaseSensitivity(Qt::CaseSensitive);
    m_pDropDown->setWidget(m_pEdit);
    // textEdited stays quiet on setText, so ShowCompletions can write the box without calling
    // itself again through editChanged.
    connect(m_pEdit, &QLineEdit::textEdited, this, [this] { emit editChanged(); });
    connect(m_pDropDown, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& text) {
        m_pEdit->setText(text);
        emit entryChosen();
    });
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] { emit entryChosen(); });
}

void CCompletionComboBox::ShowCompletions(const QString& typed, const QStringList& entries) {
    {
        const QSignalBlocker blocker(this);
        clear();
        addItems(entries);
        insertItem(0, typed);
        // Filling an empty combo makes a row current and copies its text into the box. Index -1
        // undoes that but empties the box, so the typed text is written afterwards.
        setCurrentIndex(-1);
        m_pEdit->setText(typed);
    }
    if (!IsDropDownOpen()) m_pDropDown->complete();
    m_pEdit->setSelection(static_cast<int>(typed.size()), 0);
    m_pEdit->setCursorPosition(static_cast<int>(typed.size()));
}

QStringList CCompletionComboBox::Entries() const {
    QStringList out;
    for (int i = 0; i < count(); ++i) out << itemText(i);
    return out;
}

bool CCompletionComboBox::IsDropDownOpen() const { return m_pDropDown->popup() && m_pDropDown->popup()->isVisible(); }

void CCompletionComboBox::CloseDropDown() {
    if (m_pDropDown->popup()) m_pDropDown->popup()->hide();
}
