#pragma once
// The update progress layer: shows the self-update's download as a layer over the launcher
// panel's controls, at a fixed offset. It only shows: the download and every decision about it
// belong to update/SelfUpdate.
#include <functional>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QTimer>

namespace vantel {

// Posted to the launcher's fore dialog when the new executable is complete, verified and held.
inline constexpr int WM_UPDATE_DOWNLOADED = 1054;

class CGameUpdateDlg : public QDialog {
    Q_OBJECT
public:
    // launcher: the launcher's fore dialog, the parent in whose window the layer lies.
    explicit CGameUpdateDlg(QWidget* launcher);
    ~CGameUpdateDlg() override;

    // Loads the images, places the layer and starts the redraw timer (the first show does it).
    void OnInitDialog();
    // Where the percentage comes from; read at every paint (ten times a second while shown).
    void ShowProgressOf(std::function<int()> percent) { m_progress = std::move(percent); }
    // Places the layer at its offset from the launcher's top-left corner, above the launcher's
    // controls.
    void FollowLauncher();

    // The percentage of the last paint.
    int percent() const { return m_percent; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    QImage m_pBackImage;
    QImage m_pBarImage;
    int m_percent = 0;
    QPointer<QWidget> m_pLauncher;
    QTimer m_redrawTimer;
    std::function<int()> m_progress;
    bool m_initialised = false;
};

// Offset of the update layer from the launcher's top-left corner.
inline constexpr QPoint kUpdateDialogOffset{337, 305};

} // namespace vantel
