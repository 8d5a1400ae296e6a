#pragma once
// The started main window for the gap, lending and disc information windows, with a
// way to work a modal dialog while it is open.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "collection/CommandsView.h"
#include "collection/CompletionComboBox.h"
#include "tests/ui/UiFixture.h"
#include "widgets/SortableList.h"

namespace qv2::test {

class CollectionUiTest : public UiTest {
protected:
    CCommandsView* Panel() const { return Frame()->CommandsPane(); }
    void Click(int id) { QTest::mouseClick(Panel()->Control(id), Qt::LeftButton); }
    QString Location() const { return qobject_cast<QLabel*>(Panel()->Control(1028))->text(); }
    void TypeLendName(const QString& name) {
        QLineEdit* edit = Panel()->LendBox()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        if (name.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, name);
        Panel()->LendBox()->CloseDropDown();
        QApplication::processEvents();
    }

    // Runs `trigger`; while the modal dialog of class D that it opens is up, runs
    // `work` on it and then closes the dialog unless `work` did. Returns whether the
    // dialog opened. The dialog is looked for until `trigger` returns, so it may come
    // after a context menu; any other modal window is closed.
    template <class D>
    bool WithDialog(const std::function<void()>& trigger, const std::function<void(D&)>& work = {}) {
        bool opened = false;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            poll.stop();
            auto* dialog = qobject_cast<D*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            opened = true;
            if (work) work(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        poll.start();
        trigger();
        poll.stop();
        return opened;
    }

    // The texts of a list, row by row, columns joined by "|".
    static std::vector<std::string> Rows(const QTreeWidget* list) {
        std::vector<std::string> rows;
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            std::string row;
            for (int c = 0; c < list->columnCount(); ++c) {
                if (c) row += "|";
                row += list->topLevelItem(r)->text(c).toStdString();
            }
            rows.push_back(row);
        }
        return rows;
    }
    static QStringList Headers(const QTreeWidget* list) {
        QStringList titles;
        for (int c = 0; c < list->columnCount(); ++c) titles << list->headerItem()->text(c);
        return titles;
    }
    static void ClickListHeader(QTreeWidget* list, int column) {
        auto* header = list->header();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    static void DoubleClickRow(QTreeWidget* list, int row) {
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    static void ClickListRow(QTreeWidget* list, int row, Qt::KeyboardModifiers modifiers = {}) {
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
    }
    static void ClickButton(QWidget* dialog, int id) {
        auto* button = dialog->findChild<QAbstractButton*>(QString::number(id));
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    const CQVDisc& Stored(const std::string& number) const {
        const CQVDisc* disc = Doc()->Discs().FindDisc(number);
        EXPECT_NE(disc, nullptr) << number;
        return *disc;
    }
};

inline std::shared_ptr<CQVDisc> LentDisc(const std::string& number, const std::string& name,
                                         const std::string& location, const std::string& lendDate) {
    auto disc = MakeDisc(number, name, {});
    disc->m_strLocation = location;
    disc->m_strLendDate = lendDate;
    return disc;
}

}  // namespace qv2::test
