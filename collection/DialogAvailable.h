#pragma once
// The discs at home (dialog 150). A double-click chooses a disc; OK closes without
// choosing.
#include <QDialog>

#include <string>

class CDiscList;
class CSortableList;

class CDialogAvailable : public QDialog {
    Q_OBJECT
public:
    explicit CDialogAvailable(const CDiscList& discs, QWidget* parent = nullptr);

    // The number of the chosen disc, "-1" when none was chosen.
    const std::string& ChosenNumber() const { return m_strChosenNumber; }
    CSortableList* List() const { return m_pList; }

private:
    void OnDoubleClick();

    const CDiscList& m_discs;
    std::string m_strChosenNumber = "-1";
    CSortableList* m_pList;
};
