#pragma once
// A one-column list of category names for the categories panel and the attached
// categories dialog. Each item keeps the name's catalogue bytes. It reports the clicks
// the panel's routing needs (mouse clicks only, never the keyboard), and in-place
// edits end in a signal: the list never takes an edited name by itself.
#include <QByteArray>
#include <QIcon>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "widgets/SortableList.h"

class CCategoryList : public CSortableList {
    Q_OBJECT
public:
    explicit CCategoryList(const QString& heading, int width, QWidget* parent = nullptr);

    void SetItemIcon(const QIcon& icon) { m_icon = icon; }
    // Inserts a name where it belongs in ascending order (ignoring A-Z case).
    QTreeWidgetItem* InsertSorted(const std::string& name);
    // Inserts a name as the first row.
    QTreeWidgetItem* InsertAtTop(const std::string& name);
    static std::string NameOf(const QTreeWidgetItem* item);
    static void SetName(QTreeWidgetItem* item, const std::string& name);
    // Every name, top to bottom, and the selected ones in the same order.
    std::vector<std::string> Names() const;
    std::vector<std::string> SelectedNames() const;
    // The item that carries the selection mark, or none.
    QTreeWidgetItem* MarkItem() const { return currentItem(); }
    // Starts the in-place edit of an item, as a slow second click does.
    void EditName(QTreeWidgetItem* item);

signals:
    void leftClicked();
    void rightClicked();
    void doubleClickedAnywhere();
    void editStarted(QTreeWidgetItem* item);
    // The text is empty when the edit was cancelled.
    void editEnded(QTreeWidgetItem* item, const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class CCategoryNameDelegate;
    QTreeWidgetItem* NewItem(const std::string& name) const;

    QIcon m_icon;
    QTreeWidgetItem* m_pEdited = nullptr;
    std::optional<QString> m_pendingText;
};
