#pragma once
// The cache cleaner: a small dialog with no owner that empties the web profile's HTTP cache, its
// cookies, or both, once the player has typed "yes". The game stays usable behind it.
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWebEngineProfile;

namespace vantel {

struct RemoteConfigValues;

class CClearBufTool : public QDialog {
    Q_OBJECT
public:
    // texts: the configuration whose ClearIEBufName, ClearFlashName, StaticText and
    // BtnClearName label the controls, empty ones included. profile: the web profile the
    // passes clear; it must outlive the dialog's clearing (the engine finishes it later).
    CClearBufTool(QWidget* parent, const RemoteConfigValues& texts, QWebEngineProfile* profile);

    // The game window's one call: shows a cleaner with no owner and no modality, centred on
    // the screen, and returns at once. The dialog deletes itself once the player has closed it,
    // after any clearing has been handed to the engine.
    static CClearBufTool* Open(const RemoteConfigValues& texts, QWebEngineProfile* profile);

    // Mode 0 clears the profile's HTTP cache, mode 1 deletes its cookies. Both are handed to
    // the engine, which finishes them on its own threads after this returns. False without a
    // profile or for another mode.
    bool ClearUrlCache(int mode);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnEditChanged(const QString& text);
    void OnClearClicked();
    // Runs the passes the boxes ask for when the text confirms.
    void ClearChecked();
    void PlaceControls();

    QPointer<QWebEngineProfile> m_profile;
    QCheckBox* m_browserBox;
    QCheckBox* m_flashBox;
    QLabel* m_notice;
    QLineEdit* m_edit;
    QPushButton* m_clearButton;
};

} // namespace vantel
