#include "web/CustomOccManager.h"

#include "web/CustomControlSite.h"
#include "web/WebProfile.h"

#include <QAction>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWebEngineView>

namespace vantel {

namespace {

// Keeps the right button and the context menu from the page. The engine draws into a child
// widget of the view (its focus proxy), which can be replaced, so the filter watches the view
// for new children and sits on each of them.
class HostInputFilter : public QObject {
public:
    explicit HostInputFilter(QWebEngineView* view) : QObject(view) {
        view->installEventFilter(this);
        for (QObject* child : view->children())
            Watch(child);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ChildAdded:
            if (watched == parent())
                Watch(static_cast<QChildEvent*>(event)->child());
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        case QEvent::ContextMenu:
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // The menu key asks the page for its context menu.
            return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Menu;
        default:
            return false;
        }
    }

private:
    void Watch(QObject* child) {
        if (child->isWidgetType())
            child->installEventFilter(this);
    }
};

// Reload, open, print and new window do nothing in a hosted page. A shortcut on the view
// takes the key before the page sees it; copy, paste and the rest are left to the page.
void SwallowKeys(QWebEngineView* view) {
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_O),
          QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::CTRL | Qt::Key_N)}) {
        auto* action = new QAction(view);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        view->addAction(action);
    }
}

} // namespace

CCustomControlSite* CCustomOccManager::CreateSite(QWebEngineView* view,
                                                  const WebHostOptions& options) {
    auto* site = new CCustomControlSite(VantelWebProfile(), options, view);
    view->setPage(site);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    new HostInputFilter(view);
    SwallowKeys(view);
    return site;
}

} // namespace vantel
