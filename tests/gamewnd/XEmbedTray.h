#pragma once
// A real XEmbed tray (trayer) at the bottom right of the X display, for the game window's tray
// rows; it ends with the object.
#include <QProcess>

namespace vantel::test {

class XEmbedTray {
public:
    enum class Outcome { Up, NotInstalled, NoTrayAppeared };

    ~XEmbedTray();
    // Starts trayer and waits until Qt sees a tray.
    Outcome Start();

private:
    QProcess m_process;
};

} // namespace vantel::test
