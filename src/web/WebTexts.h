#pragma once
// The words the web views show of their own, in the launcher's language.
#include <QString>

namespace vantel {

// The notice over a page whose renderer has ended, and its button.
inline QString PageEndedText() {
    return QStringLiteral("页面意外关闭了，请重新加载。");
}
inline QString LoadAgainText() {
    return QStringLiteral("重新加载");
}

} // namespace vantel
