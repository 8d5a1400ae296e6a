#pragma once
// A one-line label for catalogue text of any length (a borrower, a disc number): it
// asks its layout for no more room than a few characters and shows what does not fit
// as "…", with the whole text as its tooltip. text() stays the whole text; a text
// that fits is drawn, and selected, as by any label.
#include <QLabel>

namespace qv2 {

class CElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit CElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    bool IsElided() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

}  // namespace qv2
