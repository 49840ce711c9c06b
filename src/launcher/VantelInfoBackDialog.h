#pragma once
// The launcher panel: the dialog the application runs modally.
#include <QDialog>
#include <QImage>

namespace vantel {

class CVantelInfoBackDialog : public QDialog {
    Q_OBJECT
public:
    explicit CVantelInfoBackDialog(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_background;
};

} // namespace vantel
