#pragma once
// Covers a web view whose page has ended (its renderer was killed or crashed) with a short
// word and a button that loads the page again.
#include <QWidget>

namespace vantel {

class PageEndedNotice : public QWidget {
    Q_OBJECT
public:
    explicit PageEndedNotice(QWidget* view);

signals:
    void LoadAgain();
};

} // namespace vantel
