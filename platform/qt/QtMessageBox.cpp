/*
 * Shows the program's messages as Qt boxes once InstallQtMessageBoxes has made ShowBox the message
 * sink. ShowBox translates icon and buttons to Qt's, blocks in exec until the user answers, and
 * translates the result back.
 */
#include "platform/qt/QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include "core/Messages.h"

namespace qv2::platform {

namespace {

QMessageBox::Icon ToQt(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Exclamation: return QMessageBox::Warning;
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::Error: return QMessageBox::Critical;
        case MsgIcon::Question: return QMessageBox::Question;
    }
    // Reached only by a value outside the enumeration; without a default label, the compiler can
    // warn when a new icon is not handled.
    return QMessageBox::Warning;
}

MsgAnswer ShowBox(const std::string& text, MsgIcon icon, MsgButtons buttons) {
    // The text is read as UTF-8. With no active window the box has no parent.
    QMessageBox box(ToQt(icon), QApplication::applicationDisplayName(), QString::fromStdString(text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    switch (buttons) {
        case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case MsgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Ok: return MsgAnswer::Ok;
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        // Cancel lands here. A YesNo caller offered no Cancel, so any other result counts as No.
        default: return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
    }
}

}  // namespace

void InstallQtMessageBoxes() { SetMessageSink(ShowBox); }

}  // namespace qv2::platform
