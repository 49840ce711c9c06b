#pragma once
// The update progress dialog: shows the download of a new launcher as a layer over the launcher
// panel's controls, at a fixed offset, and runs the download on a worker thread.
#include "config/VantelRelease.h"
#include "platform/PinnedFile.h"
#include "update/UpdateTransfer.h"

#include <atomic>
#include <mutex>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <thread>

namespace vantel {

// Posted to the launcher when the new executable is complete, verified and on disk.
inline constexpr int WM_UPDATE_DOWNLOADED = 1054;

// Set by the worker once the new executable is complete and verified; read by the swap.
extern std::atomic<int> UpdateDownloaded;
// Guards the percentage the worker writes and the painter reads.
extern std::mutex UpdateProgressLock;

class CGameUpdateDlg : public QDialog {
    Q_OBJECT
public:
    // launcher: the launcher's fore dialog; it receives WM_UPDATE_DOWNLOADED and is the parent,
    // in whose window the dialog lies.
    explicit CGameUpdateDlg(QWidget* launcher);
    ~CGameUpdateDlg() override;

    // Loads the images, places the dialog and starts the redraw timer (the first show does it).
    void OnInitDialog();
    // The mirror base the configuration came from; must end with "/".
    void SetUpdateBaseUrl(const QString& baseUrl) { m_baseUrl = baseUrl; }
    // The size and SHA-256 the signed configuration names for the offered launcher.
    void SetExpectedRelease(const VantelRelease& release) { m_release = release; }
    // Opens the update session and starts the worker.
    void StartUpdateDownload();
    // Places the dialog at its offset from the launcher's top-left corner, above the
    // launcher's controls.
    void FollowLauncher();

    int percent() const;
    // True while the worker is transferring (it may have ended by itself before being joined).
    bool isDownloading() const { return m_workerRunning.load(); }

    static void OnTransferProgress(uint64_t total, uint64_t received, void* context);

    // The verified new launcher, held open beside the running executable; empty before
    // WM_UPDATE_DOWNLOADED. The caller takes it over.
    PinnedFile takeVerifiedUpdate();

signals:
    // The downloaded launcher failed its signature check (on the user-interface thread, just
    // before the player is told).
    void signatureRefused();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void UpdateThreadProc(QString baseUrl, VantelRelease release);
    void StopWorker();

    QImage m_pBackImage;
    QImage m_pBarImage;
    int m_percent = 0; // guarded by UpdateProgressLock
    QPointer<QWidget> m_pLauncher;
    TransferProgress m_progress;
    QTimer m_redrawTimer;
    std::thread m_thread;
    std::atomic<bool> m_workerRunning{false};
    QString m_baseUrl;
    VantelRelease m_release; // read by the worker, set before it starts
    bool m_initialised = false;
    // Written by the worker before it posts WM_UPDATE_DOWNLOADED, read after that event.
    PinnedFile m_verified;
};

// Offset of the update dialog from the launcher's top-left corner.
inline constexpr QPoint kUpdateDialogOffset{337, 305};

} // namespace vantel
