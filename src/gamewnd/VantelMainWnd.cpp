#include "gamewnd/VantelMainWnd.h"

#include "config/LocalSettings.h"
#include "config/RemoteConfig.h"
#include "gamewnd/ClearBufTool.h"
#include "gamewnd/ConfirmExit.h"
#include "gamewnd/FrameRules.h"
#include "gamewnd/GameWindowFit.h"
#include "platform/MessageBox.h"
#include "platform/MinimiseRequest.h"
#include "platform/PointerButtons.h"
#include "platform/Process.h"
#include "platform/StartupTrace.h"
#include "platform/SwayTitleBar.h"
#include "platform/WindowManagerMove.h"
#include "skin/GdipButton.h"
#include "skin/PngImage.h"
#include "skin/TransparentStatic.h"
#include "web/WebProfile.h"

#include <cstdlib>
#include <utility>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QDateTime>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QStyleHints>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace vantel {

namespace {

// A move or resize run by the window system ends when the player lets go of the button, which
// the window does not hear of: it asks the window system this often. Where the button cannot be
// asked, the drag counts as finished once the window has stayed still this long.
constexpr int kSystemDragPollMs = 50;
constexpr int kSystemDragSettleMs = 400;
// Where the compositor took the pointer for its drag and the button is let go outside the
// window, no pointer event comes back: the drag then counts as finished after a longer rest.
constexpr int kTakenPointerSettleMs = 1500;

// The caption band in kSkinPieces: its outermost pixel is the skin's outline colour.
constexpr std::size_t kCaptionBandPiece = 1;
static_assert(kSkinPieces[kCaptionBandPiece].pngId == 156);

constexpr QColor kTitleTextColour(0xe8, 0xdc, 0xc2);

// Wayland leaves the position of a window to the compositor; X11 lets the window choose.
bool PlatformPlacesWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QIcon TrayIconImage() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icon/vantel-%1.png").arg(size), QSize(size, size));
    return icon;
}

// The title's font: a plain sans face of 14-pixel cells. The Chinese face the configured
// titles are written for is rarely installed here, so the families behind it cover CJK text
// on Linux desktops, and fontconfig picks any sans face after them.
QFont TitleFont() {
    QFont font;
    font.setFamilies({QStringLiteral("黑体"), QStringLiteral("SimHei"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Droid Sans Fallback")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

CVantelMainWnd::CVantelMainWnd(QWidget* launcher, WebHostOptions options, LocalSettings* settings,
                               std::function<void()> saveSettings)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint),
      m_launcher(launcher), m_options(std::move(options)), m_settings(settings),
      m_saveSettings(std::move(saveSettings)) {
    setObjectName(QStringLiteral("gameWindow"));
    setMinimumSize(kGameWindowMinimum);
    // Where no child covers the frame the pointer shows the resize arrows.
    setMouseTracking(true);
    // White behind the skin's rounded corners and the interior while the browser is hidden.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::white);
    setPalette(ground);
    setAutoFillBackground(true);
    m_clock.setInterval(1000);
    m_clock.setTimerType(Qt::CoarseTimer);
    connect(&m_clock, &QTimer::timeout, this, &CVantelMainWnd::OnClockTick);
    m_systemDragWatch.setInterval(kSystemDragPollMs);
    connect(&m_systemDragWatch, &QTimer::timeout, this, &CVantelMainWnd::WatchSystemDrag);
    m_sinceStart.start();

    // Alt+F4 never reaches the page: it asks the exit question.
    auto* altF4 = new QAction(this);
    altF4->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    altF4->setShortcutContext(Qt::WindowShortcut);
    addAction(altF4);
    connect(altF4, &QAction::triggered, this, &CVantelMainWnd::OnExit);
}

CVantelMainWnd::~CVantelMainWnd() {
    DestroyFrameParts();
}

void CVantelMainWnd::OpenGame(const QString& url) {
    if (!m_browser)
        CreateFrameParts();
    TraceStartup("game window made");
    m_gameUrl = url;
    TraceStartup("game page asked for");
    if (CWebBrowser2* browser = m_browser)
        browser->Navigate(url);
    PlaceWindow();
    TraceStartup("game window shown");
}

void CVantelMainWnd::CreateFrameParts() {
    m_closing = false;
    resize(kGameWindowMinimum);
    auto* browser = new CWebBrowser2(this, m_options);
    browser->setGeometry(GameBrowserRect(size()));
    browser->show();
    m_browser = browser;
    if (StartupTraceOn())
        connect(browser, &CWebBrowser2::DocumentComplete, this,
                [] { TraceStartup("game page loaded"); });

    m_titleLabel = new CTransparentStatic(this);
    m_titleLabel->setGeometry(kTitleLabelRect);
    m_titleLabel->SetGameName(RemoteConfig.GameName);
    m_titleLabel->setFont(TitleFont());
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label's own colour (the one the game "tavo" uses) is light: the caption is dark.
    QPalette text = m_titleLabel->palette();
    text.setColor(QPalette::WindowText, kTitleTextColour);
    m_titleLabel->setPalette(text);
    m_titleLabel->show();

    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const CaptionButton& entry = kCaptionButtons[i];
        auto* button = new CGdipButton(this);
        button->setObjectName(QStringLiteral("captionButton%1").arg(entry.controlId));
        button->SetStandardImage(entry.standardPng);
        if (entry.alternatePng)
            button->SetAlternateImage(entry.alternatePng);
        button->SetToggleMode(entry.toggle);
        button->m_showAlternate = entry.showAlternate;
        button->m_disabledLook = false;
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(CaptionButtonRect(entry, width()));
        button->show();
        m_buttons[i] = button;
    }
    connect(captionButton(kIdSettingsButton), &QAbstractButton::clicked, this,
            &CVantelMainWnd::OnSettingsButton);
    connect(captionButton(kIdSoundButton), &QAbstractButton::clicked, this,
            &CVantelMainWnd::OnSoundButton);
    connect(captionButton(kIdTrayButton), &QAbstractButton::clicked, this,
            &CVantelMainWnd::OnTrayButton);
    connect(captionButton(kIdMinimiseButton), &QAbstractButton::clicked, this,
            &CVantelMainWnd::OnMinimiseButton);
    connect(captionButton(kIdMaximiseButton), &QAbstractButton::clicked, this,
            &CVantelMainWnd::OnMaximiseButton);
    connect(captionButton(kIdCloseButton), &QAbstractButton::clicked, this,
            &CVantelMainWnd::OnExit);
    m_soundOn = true;

    for (std::size_t i = 0; i < m_skin.size(); ++i)
        m_skin[i] = LoadPngImage(kSkinPieces[i].pngId);
    CreateMenus();
    // The clock is a QTimer of this thread: it cannot fail to start, so there is no error
    // to report. It runs while the window is shown and not minimised.
    setWindowTitle(RemoteConfig.TitleName);
}

void CVantelMainWnd::CreateMenus() {
    m_mainPopup = new QMenu(this);
    m_mainPopup->setObjectName(QStringLiteral("mainPopup"));
    m_trayPopup = new QMenu(this);
    m_trayPopup->setObjectName(QStringLiteral("trayPopup"));
    for (const GameMenuItem& item : GameMenuItems(RemoteConfig)) {
        QMenu* popup = item.popup == GamePopup::Main ? m_mainPopup : m_trayPopup;
        QAction* action = popup->addAction(item.text);
        action->setData(item.command);
        void (CVantelMainWnd::*handler)() = nullptr;
        switch (item.command) {
        case kCmdRestart:
            handler = &CVantelMainWnd::OnRestart;
            break;
        case kCmdCacheCleaner:
            handler = &CVantelMainWnd::OpenCacheCleaner;
            break;
        case kCmdFlashSettings:
            handler = &CVantelMainWnd::OnFlashSettings;
            break;
        case kCmdShowWindow:
            handler = &CVantelMainWnd::OnShowWindow;
            break;
        case kCmdExit:
            handler = &CVantelMainWnd::OnExit;
            break;
        }
        if (handler)
            connect(action, &QAction::triggered, this, handler);
    }
}

void CVantelMainWnd::PlaceWindow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect(QPoint(), size());
    // A work area smaller than the frame's minimum (a scaled laptop screen) lowers the
    // minimum to it, or the window manager could not keep the window on the screen.
    setMinimumSize(GameWindowMinimum(workArea.size(), kGameWindowMinimum));
    const LocalSettings defaults;
    const GameWindowPlacement placement =
        PlaceGameWindow(workArea, m_settings ? *m_settings : defaults, RemoteConfig.GameName);
    if (PlatformPlacesWindows())
        setGeometry(placement.geometry);
    else
        resize(placement.geometry.size());
    if (placement.maximised)
        showMaximized();
    else
        showNormal();
    KeepSwayTitleBarOff(this, placement.maximised);
    SyncMaximiseGlyph();
}

CGdipButton* CVantelMainWnd::captionButton(int controlId) const {
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        if (kCaptionButtons[i].controlId == controlId)
            return m_buttons[i];
    }
    return nullptr;
}

void CVantelMainWnd::UpdateTitleLabel() {
    if (!m_titleLabel)
        return;
    const QString text = TitleLabelText(RemoteConfig.TitleName, QDateTime::currentDateTime());
    // The label's own setText repaints at once, which must not happen inside this window's
    // paint: the base class schedules the repaint instead.
    if (m_titleLabel->text() != text)
        static_cast<QLabel*>(m_titleLabel)->setText(text);
}

void CVantelMainWnd::DestroyFrameParts() {
    // deleteLater: the close can come from a caption button's own click.
    for (QPointer<CGdipButton>& button : m_buttons) {
        if (button) {
            button->hide();
            button->deleteLater();
        }
        button = nullptr;
    }
    for (QImage& piece : m_skin)
        piece = QImage();
    if (m_trayIcon) {
        m_trayIcon->hide();
        m_trayIcon->deleteLater();
        m_trayIcon = nullptr;
    }
    if (m_mainPopup) {
        m_mainPopup->deleteLater();
        m_trayPopup->deleteLater();
        m_mainPopup = nullptr;
        m_trayPopup = nullptr;
    }
    // The cleaner has no owner to take it along: it closes with the game.
    if (QWidget* cleaner = m_cleaner)
        cleaner->close();
    m_gameUrl.clear();
    m_soundOn = true;
    m_clock.stop();
}

void CVantelMainWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSize client = size();
    // Stretching samples the edge pixels by each piece's wrap mode. At these sizes every mode
    // samples as clamping does: the only tiled piece is one pixel wide along its stretch, and
    // a flipped tile mirrors at the edge, which repeats the edge pixel.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The rounded corner pieces fade out at the window's corners: under them lies the skin's
    // outline colour (the caption band's outermost pixel), not the white of the interior,
    // which showed as light specks there.
    const QImage& captionBand = m_skin[kCaptionBandPiece];
    // QColor(QRgb) drops the alpha: the ground is opaque.
    const QColor outline =
        captionBand.isNull() ? QColor(Qt::black) : QColor(captionBand.pixel(0, 0));
    painter.setClipRegion(QRegion(rect()) - QRegion(GameBrowserRect(client)));
    painter.fillRect(rect(), outline);
    painter.setClipping(false);
    for (std::size_t i = 0; i < m_skin.size(); ++i) {
        if (!m_skin[i].isNull())
            painter.drawImage(SkinPieceRect(int(i), client), m_skin[i]);
    }
    UpdateTitleLabel();
}

void CVantelMainWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutChildren();
    if (m_drag && m_drag->bySystem)
        m_sinceSystemDragStep.start();
}

void CVantelMainWnd::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (m_drag && m_drag->bySystem)
        m_sinceSystemDragStep.start();
}

void CVantelMainWnd::LayoutChildren() {
    if (CWebBrowser2* browser = m_browser)
        browser->setGeometry(GameBrowserRect(size()));
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i])
            m_buttons[i]->setGeometry(CaptionButtonRect(kCaptionButtons[i], width()));
    }
}

FrameZone CVantelMainWnd::ZoneAt(QPoint pos) const {
    // In the window's own coordinates: the window system may have moved the window before
    // Qt hears of it, and a frameless window's frame is its rectangle.
    return FrameHitTest(rect(), pos, isMaximized());
}

void CVantelMainWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->globalPosition().toPoint();
    const FrameZone zone = ZoneAt(event->position().toPoint());
    if (zone == FrameZone::Outside)
        return;
    const FramePress press{at, event->timestamp()};
    const QStyleHints* hints = QGuiApplication::styleHints();
    m_pressToggled = IsSecondClick(m_lastFramePress, press, hints->mouseDoubleClickInterval(),
                                   hints->mouseDoubleClickDistance());
    if (m_pressToggled) {
        m_lastFramePress.reset();
        ToggleMaximisedFromFrame();
        return;
    }
    m_lastFramePress = press;
    m_drag = FrameDrag{zone, at, geometry()};
    // A resize starts at once. A move waits for the drag distance, so that the second press of
    // a double click reaches the window, and then starts from the press point; where a move
    // can only start from where the pointer is, it starts here.
    if (ResizeEdges(zone) || MoveStartsWherePointerIs())
        BeginFrameDrag(zone, at);
}

void CVantelMainWnd::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->globalPosition().toPoint();
    if (!m_drag) {
        setCursor(ZoneCursor(ZoneAt(event->position().toPoint())));
        return;
    }
    if (m_drag->byHand) {
        setGeometry(DragGeometry(m_drag->startGeometry, m_drag->zone, at - m_drag->pressedAt,
                                 minimumSize()));
        return;
    }
    if (!m_drag->bySystem &&
        (at - m_drag->pressedAt).manhattanLength() >= QApplication::startDragDistance())
        BeginFrameDrag(m_drag->zone, at);
}

void CVantelMainWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (m_drag && event->button() == Qt::LeftButton)
        EndFrameDrag();
    else
        QWidget::mouseReleaseEvent(event);
}

void CVantelMainWnd::BeginFrameDrag(FrameZone zone, QPoint globalPos) {
    QWindow* window = windowHandle();
    const Qt::Edges edges = ResizeEdges(zone);
    // A move does not repaint the page, which stays in view; a resize would show the page
    // laid out again at every step, so it is hidden until the resize ends.
    if (edges)
        SetBrowserShown(false);
    // A move starts from the press point, not from where the pointer is now (the drag
    // distance away), so the window follows the pointer exactly; Qt's own start is the
    // fallback where that cannot be asked for.
    const bool bySystem =
        window && (edges ? window->startSystemResize(edges)
                         : StartMoveFromPress(window, m_drag->pressedAt) ||
                               window->startSystemMove());
    if (bySystem) {
        m_drag->bySystem = true;
        m_drag->buttonAnswered = PrimaryButtonHeld().has_value();
        m_sinceSystemDragStep.start();
        m_systemDragWatch.start();
        window->installEventFilter(this); // once per window: a second call only reorders
    } else if (zone == FrameZone::Caption || edges) {
        // No window manager: follow the pointer here, from where it already is.
        m_drag->byHand = true;
        setGeometry(DragGeometry(m_drag->startGeometry, zone, globalPos - m_drag->pressedAt,
                                 minimumSize()));
    } else {
        EndFrameDrag(); // a maximised window does not move by hand
    }
}

void CVantelMainWnd::WatchSystemDrag() {
    if (!m_drag) {
        m_systemDragWatch.stop();
        return;
    }
    const std::optional<bool> held = PrimaryButtonHeld();
    const int settleMs = m_drag->pointerTaken ? kTakenPointerSettleMs : kSystemDragSettleMs;
    if (held ? !*held : m_sinceSystemDragStep.hasExpired(settleMs))
        EndFrameDrag();
}

bool CVantelMainWnd::eventFilter(QObject* watched, QEvent* event) {
    // A Wayland compositor takes the pointer from the window while it moves or resizes it (the
    // window hears a leave), and gives it back once the button is released: the first pointer
    // event after that ends the drag, however long the player rests mid-drag.
    if (m_drag && m_drag->bySystem && !m_drag->buttonAnswered && watched == windowHandle()) {
        switch (event->type()) {
        case QEvent::Leave:
            m_drag->pointerTaken = true;
            break;
        case QEvent::Enter:
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (m_drag->pointerTaken)
                EndFrameDrag();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CVantelMainWnd::EndFrameDrag() {
    m_systemDragWatch.stop();
    const bool resized = m_drag && ResizeEdges(m_drag->zone);
    m_drag.reset();
    SetBrowserShown(true);
    if (resized)
        update();
}

void CVantelMainWnd::SetBrowserShown(bool shown) {
    if (CWebBrowser2* browser = m_browser)
        browser->setVisible(shown);
}

void CVantelMainWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton ||
        ZoneAt(event->position().toPoint()) == FrameZone::Outside) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // Where the second press came as a press, it has already toggled; a compositor that took
    // the first release away may send the second press as this event alone.
    if (std::exchange(m_pressToggled, false))
        return;
    m_lastFramePress.reset();
    ToggleMaximisedFromFrame();
}

void CVantelMainWnd::ToggleMaximisedFromFrame() {
    m_systemDragWatch.stop();
    m_drag.reset();
    SetBrowserShown(false);
    OnMaximiseButton();
    SetBrowserShown(true);
}

void CVantelMainWnd::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // Whoever changed the state (the maximise button, a double click, the window
        // system's own keys or tiling), the glyph shows what the window now is.
        SyncMaximiseGlyph();
        UpdateClockTimer();
    }
}

void CVantelMainWnd::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    UpdateClockTimer();
}

void CVantelMainWnd::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    UpdateClockTimer();
}

void CVantelMainWnd::SyncMaximiseGlyph() {
    CGdipButton* button = captionButton(kIdMaximiseButton);
    if (!button)
        return;
    // Two squares (restore) while maximised, one square (maximise) otherwise.
    button->m_showAlternate = isMaximized();
    button->m_disabledLook = false;
    button->update();
}

void CVantelMainWnd::UpdateClockTimer() {
    const bool wanted = m_titleLabel && isVisible() && !isMinimized() && !m_closing;
    if (wanted && !m_clock.isActive()) {
        UpdateTitleLabel();
        m_clock.start();
    } else if (!wanted) {
        m_clock.stop();
    }
}

void CVantelMainWnd::OnClockTick() {
    if (!isVisible() || isMinimized())
        return;
    UpdateTitleLabel();
}

void CVantelMainWnd::OnSettingsButton() {
    CGdipButton* button = captionButton(kIdSettingsButton);
    if (!button || !m_mainPopup)
        return;
    m_mainPopup->popup(button->mapToGlobal(QPoint(0, button->height() + 2)));
}

void CVantelMainWnd::OnSoundButton() {
    CGdipButton* button = captionButton(kIdSoundButton);
    m_soundOn = !m_soundOn;
    if (button) {
        button->m_disabledLook = false;
        button->m_showAlternate = !m_soundOn; // the crossed-out speaker while it is off
        button->update();
    }
    if (CWebBrowser2* browser = m_browser)
        browser->CallPageScript(QStringLiteral("openSound"),
                                {m_soundOn ? QStringLiteral("1") : QStringLiteral("0")});
}

void CVantelMainWnd::OnTrayButton() {
    // A desktop without any tray would lose the window: it is minimised instead.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        OnMinimiseButton();
        return;
    }
    if (!m_trayIcon) {
        m_trayIcon = new QSystemTrayIcon(TrayIconImage(), this);
        m_trayIcon->setContextMenu(m_trayPopup);
        connect(m_trayIcon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::DoubleClick) {
                        OnShowWindow();
                    } else if (reason == QSystemTrayIcon::Trigger &&
                               m_trayClicks.Click(m_sinceStart.elapsed(),
                                                  QApplication::doubleClickInterval())) {
                        // The StatusNotifier tray reports single clicks only.
                        OnShowWindow();
                    }
                });
    }
    m_trayClicks.Reset();
    m_trayIcon->setToolTip(TrayTip(RemoteConfig.TitleName));
    m_trayIcon->show();
    m_inTray = RestingState{frameGeometry().size(), isMaximized()};
    hide();
}

void CVantelMainWnd::OnMinimiseButton() {
    RequestMinimise(this);
    update();
}

void CVantelMainWnd::OnMaximiseButton() {
    if (isMaximized())
        showNormal();
    else
        showMaximized();
    SyncMaximiseGlyph();
    update(QRect(0, 0, width(), kCaptionHeight));
}

void CVantelMainWnd::OnExit() {
    if (m_launcher && !ConfirmExit(this, m_launcher))
        return;
    m_closing = true; // asked already
    close();
}

void CVantelMainWnd::CloseWithoutAsking() {
    if (!m_browser)
        return;
    m_closing = true;
    close();
}

void CVantelMainWnd::OnRestart() {
    const MessageAnswer answer =
        ShowMessageBox(this, RemoteConfig.MessageText, RemoteConfig.TitleName,
                       MessageButtons::OkCancel, MessageIcon::Warning);
    if (answer != MessageAnswer::Ok)
        return;
    // A fresh run of the same program; this one ends at once, saving nothing. Whether the new
    // one may run beside the dying one is its own start-up decision. When no fresh run could be
    // started, this one goes on rather than leave the player with nothing.
    if (!StartProgram(QCoreApplication::applicationFilePath()))
        return;
    std::_Exit(0);
}

void CVantelMainWnd::OpenCacheCleaner() {
    // One cleaner at a time: the menu brings an open one forward.
    if (QWidget* open = m_cleaner) {
        open->raise();
        open->activateWindow();
        return;
    }
    // The game's page lives in the launcher's own profile: that is the cache to clear.
    m_cleaner = CClearBufTool::Open(RemoteConfig, VantelWebProfile());
}

void CVantelMainWnd::OnFlashSettings() {
    if (CWebBrowser2* browser = m_browser)
        browser->CallPageScript(QStringLiteral("showFlashplayerController"), {QString()});
}

void CVantelMainWnd::OnShowWindow() {
    const bool maximised = m_inTray ? m_inTray->maximised : isMaximized();
    m_trayClicks.Reset();
    m_inTray.reset();
    if (m_trayIcon)
        m_trayIcon->hide();
    show();
    KeepSwayTitleBarOff(this, maximised);
    raise();
    activateWindow();
}

void CVantelMainWnd::closeEvent(QCloseEvent* event) {
    if (!m_browser) { // closed already, or never opened
        event->accept();
        return;
    }
    // The window system's own close (its close key or menu) asks as Alt+F4 does.
    if (!m_closing && event->spontaneous() && m_launcher && !ConfirmExit(this, m_launcher)) {
        event->ignore();
        return;
    }
    m_closing = true;
    if (m_settings) {
        const RestingState now{frameGeometry().size(), isMaximized()};
        const RestingState& stored = m_inTray && !isVisible() ? *m_inTray : now;
        StoreWindowState(*m_settings, stored.outerSize, stored.maximised);
    }
    m_inTray.reset();
    if (m_saveSettings)
        m_saveSettings();
    DestroyFrameParts();
    // The window's children go with it; the pointer is cleared now, the view soon after.
    CWebBrowser2* browser = m_browser;
    m_browser = nullptr;
    browser->hide();
    browser->deleteLater();
    if (m_titleLabel) {
        m_titleLabel->deleteLater();
        m_titleLabel = nullptr;
    }
    event->accept();
    // The launcher's run ends with its back dialog, and with it the program.
    if (m_launcher)
        m_launcher->close();
}

} // namespace vantel
