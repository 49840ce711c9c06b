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

// Keeps the context menu, the menu key, F5 and what is pressed while F5 is held from the page,
// and in the launcher's panel the right button and Escape too. The engine draws into a child
// widget of the view (its focus proxy), which can be replaced, so the filter watches the view
// for new children and sits on each of them.
class HostInputFilter : public QObject {
public:
    HostInputFilter(QWebEngineView* view, bool inPanel) : QObject(view), m_inPanel(inPanel) {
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
            // A game may move, cancel or turn with the right button.
            return m_inPanel && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        case QEvent::ContextMenu:
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return KeepsKey(*static_cast<QKeyEvent*>(event));
        case QEvent::FocusOut:
            // F5's release goes elsewhere now.
            m_f5Held = false;
            return false;
        default:
            return false;
        }
    }

private:
    void Watch(QObject* child) {
        if (child->isWidgetType())
            child->installEventFilter(this);
    }

    bool KeepsKey(const QKeyEvent& key) {
        if (key.key() == Qt::Key_F5) {
            // With any modifier: F5 reloads; a repeated press keeps it held.
            m_f5Held = key.type() == QEvent::KeyPress || key.isAutoRepeat();
            return true;
        }
        if (m_f5Held)
            return true;
        // The menu key asks the page for its context menu; Escape belongs to the panel.
        return key.key() == Qt::Key_Menu || (m_inPanel && key.key() == Qt::Key_Escape);
    }

    const bool m_inPanel;
    bool m_f5Held = false;
};

// Open, print and new window (also private) do nothing in a hosted page. A shortcut on the
// view takes the key before the page sees it; copy, paste and the rest are left to the page.
void SwallowKeys(QWebEngineView* view) {
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence(Qt::CTRL | Qt::Key_P),
          QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)}) {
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
    new HostInputFilter(view, options.inPanel);
    SwallowKeys(view);
    return site;
}

} // namespace vantel
