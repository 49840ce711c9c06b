#pragma once
// The launcher's banner (control 1059): plays a Flash movie with the Flash emulator, a
// WebAssembly program run by a local page in a hosted web view. The view is made only when a
// movie is loaded, so a hidden banner costs nothing; without the emulator it stays hidden.
#include "web/WebHostOptions.h"

#include <QWidget>

namespace vantel {

class HostedWebView;

class CShockwaveflash1 : public QWidget {
    Q_OBJECT
public:
    // options: as for every hosted view (the emulator's page shows no boxes itself).
    CShockwaveflash1(QWidget* parent, const WebHostOptions& options);

    // Loads the movie file at moviePath into layer 0 (the only layer); other layers are
    // ignored. False when the emulator is missing or its page cannot be written.
    bool LoadMovie(int layer, const QString& moviePath);
    // Starts playback of the loaded movie.
    void Play();

    // True when a movie has been loaded to play; a banner without one never shows.
    bool HasMovie() const { return m_player != nullptr; }
    // The view that plays the movie (null before LoadMovie succeeded).
    HostedWebView* player() const { return m_player; }
    void setVisible(bool visible) override;

    // The folder holding the emulator (ruffle.js and its .wasm files), empty when missing:
    // beside the executable first, then the one the build was configured with.
    static QString EmulatorFolder();

private:
    WebHostOptions m_options;
    HostedWebView* m_player = nullptr;
};

} // namespace vantel
