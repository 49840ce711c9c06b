#pragma once
// The game window: a frameless top-level window that paints its own 8-pixel border and
// 30-pixel caption band from skin pieces, with six image buttons at the right of the caption,
// the title and a clock at its left, and the game's browser filling the interior. It moves,
// resizes and maximises itself from its frame, hides to the tray, and its close saves the
// window's state into the local settings and ends the program.
//
// The application makes one object at start-up; its window appears only when the launcher
// hands the game over (OpenGame).
#include "gamewnd/FrameRules.h"
#include "gamewnd/GameMenuRules.h"
#include "web/WebBrowser2.h"
#include "web/WebHostOptions.h"

#include <array>
#include <functional>
#include <optional>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

class QMenu;
class QSystemTrayIcon;

namespace vantel {

class CGdipButton;
class CTransparentStatic;

class CVantelMainWnd : public QWidget {
    Q_OBJECT
public:
    // launcher: the launcher's back dialog; the exit question closes it, and so does the
    // game window's close, which ends the program's run. settings: where the close stores
    // the window's size and state (none: nothing is stored); saveSettings writes them.
    CVantelMainWnd(QWidget* launcher, WebHostOptions options, LocalSettings* settings = nullptr,
                   std::function<void()> saveSettings = {});
    ~CVantelMainWnd() override;
    CVantelMainWnd(const CVantelMainWnd&) = delete;
    CVantelMainWnd& operator=(const CVantelMainWnd&) = delete;

    // Creates the window's parts once, shows the game page at url (http and https only) and
    // opens the window by the local settings: centred where the platform lets a window place
    // itself, maximised or at the saved size.
    virtual void OpenGame(const QString& url);
    QString gameUrl() const { return m_gameUrl; }
    CWebBrowser2* browser() const { return m_browser; }

    // Closes the game window as the player's confirmed exit does (the settings saved, the
    // launcher closed) without asking: the desktop session is ending. Nothing happens before
    // OpenGame or after the close.
    void CloseWithoutAsking();

    // The title label: the title, two spaces and the clock.
    void UpdateTitleLabel();
    // Takes the frame's parts down: buttons, skin, menus, tray icon and clock.
    void DestroyFrameParts();

    // The parts, for whoever looks at the window (null before OpenGame and after the close).
    CGdipButton* captionButton(int controlId) const;
    CTransparentStatic* titleLabel() const { return m_titleLabel; }
    QMenu* mainPopup() const { return m_mainPopup; }
    QMenu* trayPopup() const { return m_trayPopup; }
    QSystemTrayIcon* trayIcon() const { return m_trayIcon; }
    bool soundOn() const { return m_soundOn; }
    bool clockRunning() const { return m_clock.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // A double click on the frame maximises, or restores a maximised window.
    void ToggleMaximisedFromFrame();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void OnSettingsButton();
    void OnSoundButton();
    void OnTrayButton();
    void OnMinimiseButton();
    void OnMaximiseButton();
    void OnExit();
    void OnRestart();
    void OpenCacheCleaner();
    void OnFlashSettings();
    void OnShowWindow();
    void OnClockTick();

private:
    void CreateFrameParts();
    void CreateMenus();
    void PlaceWindow();
    void LayoutChildren();
    void SyncMaximiseGlyph();
    void UpdateClockTimer();
    FrameZone ZoneAt(QPoint pos) const;
    void BeginFrameDrag(FrameZone zone, QPoint globalPos);
    void WatchSystemDrag();
    void EndFrameDrag();
    void SetBrowserShown(bool shown);

    QPointer<QWidget> m_launcher;
    WebHostOptions m_options;
    LocalSettings* m_settings;
    std::function<void()> m_saveSettings;

    std::array<QPointer<CGdipButton>, 6> m_buttons; // in the order of kCaptionButtons
    QPointer<CWebBrowser2> m_browser;
    QPointer<QWidget> m_cleaner;  // the cache cleaner while it is open
    std::array<QImage, 9> m_skin; // in the order of kSkinPieces
    QMenu* m_menu = nullptr;      // owns the two popups
    QMenu* m_mainPopup = nullptr;
    QMenu* m_trayPopup = nullptr;
    QSystemTrayIcon* m_trayIcon = nullptr;
    TrayClickPairs m_trayClicks;
    QElapsedTimer m_sinceStart; // the clock of the tray's clicks
    QString m_gameUrl;
    bool m_soundOn = true;
    QTimer m_clock;
    CTransparentStatic* m_titleLabel = nullptr;

    // A press on the frame: a move waits for the pointer to travel, so a double click on the
    // caption still arrives; a resize starts at once.
    struct FrameDrag {
        FrameZone zone;
        QPoint pressedAt;
        QRect startGeometry;
        bool byHand = false;   // the window system offered no move or resize
        bool bySystem = false; // the window system runs the drag
        // Whether the window system answers whether the button is held (X11), asked once.
        bool buttonAnswered = false;
        // Where it does not (Wayland): the compositor took the pointer away from the window
        // for its drag, and gives it back when the button is released.
        bool pointerTaken = false;
    };
    std::optional<FrameDrag> m_drag;
    // The last press on the frame, for its double click: a move started at a press (Wayland)
    // takes that click's release away, so the window tells the second press itself.
    std::optional<FramePress> m_lastFramePress;
    // The latest press was that second click and has toggled: the double click event Qt sends
    // after it is not another toggle.
    bool m_pressToggled = false;
    // The window system reports no end of its move or resize: the watch asks whether the
    // button is still held; where that cannot be asked, the pointer coming back to the window
    // ends it (or, if the pointer was never taken away, the window having stopped).
    QTimer m_systemDragWatch;
    QElapsedTimer m_sinceSystemDragStep;
    bool m_closing = false;
    // The window's outer size and state as the player left it for the tray: a window manager
    // may give a hidden maximised window back its normal size, which the close must not store.
    struct RestingState {
        QSize outerSize;
        bool maximised = false;
    };
    std::optional<RestingState> m_inTray;
};

} // namespace vantel
