#include "web/CustomControlSite.h"

#include "platform/MessageBox.h"
#include "platform/WebAddress.h"
#include "platform/WebAddressRule.h"

#include <QRandomGenerator>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace vantel {

namespace {

// window.external with the one member a page asks to know it runs inside the launcher. The
// member is true when read (a function whose value is true) and returns true when called.
constexpr char kExternalScript[] = R"JS(
(function () {
    var isOurs = function CB_IsOurCustomBrowser() { return true; };
    isOurs.valueOf = function () { return true; };
    isOurs.toString = function () { return 'true'; };
    var external = {};
    Object.defineProperty(external, 'CB_IsOurCustomBrowser', { value: isOurs, enumerable: true });
    try {
        Object.defineProperty(window, 'external',
                              { value: external, configurable: true, writable: true });
    } catch (e) {
        window.external = external;
    }
})();
)JS";

// The game window's page adjustments, on every document as soon as it has a body and again
// when it has loaded.
constexpr char kAdjustScript[] = R"JS(
(function () {
    function adjust() {
        var body = document.body;
        if (!body)
            return;
        body.setAttribute('scroll', 'no');
        body.style.overflow = 'hidden';
        body.style.border = 'none';
    }
    adjust();
    window.addEventListener('load', adjust);
})();
)JS";

// Dragging or double-clicking selects text only inside form fields. The listener is the first
// on the window, so a page cannot get in before it; a page's own script may still select.
constexpr char kFormFieldSelectionScript[] = R"JS(
(function () {
    function inFormField(node) {
        for (var n = node; n; n = n.parentNode) {
            if (n.nodeType === 1 &&
                (n.tagName === 'INPUT' || n.tagName === 'TEXTAREA' || n.isContentEditable))
                return true;
        }
        return false;
    }
    window.addEventListener('selectstart', function (e) {
        if (!inFormField(e.target))
            e.preventDefault();
    }, true);
})();
)JS";

// Documents a page makes for its frames itself (about:blank, srcdoc, data:, blob:).
bool IsPageMadeDocument(const QUrl& url) {
    const QString scheme = url.scheme();
    return scheme == QLatin1String("about") || scheme == QLatin1String("data") ||
           scheme == QLatin1String("blob");
}

QWebEngineScript MakeScript(const QString& name, const QString& source,
                            QWebEngineScript::InjectionPoint point, quint32 world, bool subFrames) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(point);
    script.setWorldId(world);
    script.setRunsOnSubFrames(subFrames);
    return script;
}

QString RandomToken() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString token = QStringLiteral("vantel-commit-");
    for (quint32 word : words)
        token += QString::number(word, 16);
    return token;
}

} // namespace

CCustomControlSite::CCustomControlSite(QWebEngineProfile* profile, WebHostOptions options,
                                       QObject* parent)
    : QWebEnginePage(profile, parent), m_options(std::move(options)), m_commitToken(RandomToken()) {
    settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture,
                             !m_options.playsWithoutGesture);
    // The engine would hand a scheme it does not know (smb:, a program's own) to the desktop.
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    // A window a page or any of its frames asks for (a link with target=_blank, window.open)
    // opens in the player's web browser when it is a web address; no window is made here.
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [](QWebEngineNewWindowRequest& request) {
                (void)OpenWebAddress(request.requestedUrl().toString(QUrl::FullyEncoded));
            });
    AddScripts();
}

void CCustomControlSite::AddScripts() {
    QWebEngineScriptCollection& collection = scripts();
    collection.insert(
        MakeScript(QStringLiteral("vantel-external"), QString::fromLatin1(kExternalScript),
                   QWebEngineScript::DocumentCreation, QWebEngineScript::MainWorld, true));
    // Qt reports no commit of a navigation: a script that runs when the main frame's new
    // document is created tells it through the console.
    collection.insert(MakeScript(
        QStringLiteral("vantel-commit"), QStringLiteral("console.debug('%1');").arg(m_commitToken),
        QWebEngineScript::DocumentCreation, QWebEngineScript::ApplicationWorld, false));
    if (m_options.adjustPages)
        collection.insert(
            MakeScript(QStringLiteral("vantel-adjust"), QString::fromLatin1(kAdjustScript),
                       QWebEngineScript::DocumentReady, QWebEngineScript::ApplicationWorld, true));
    if (m_options.selectsOnlyFormFields)
        collection.insert(MakeScript(QStringLiteral("vantel-selection"),
                                     QString::fromLatin1(kFormFieldSelectionScript),
                                     QWebEngineScript::DocumentCreation,
                                     QWebEngineScript::ApplicationWorld, true));
}

bool CCustomControlSite::MayShow(const QUrl& url) const {
    if (m_options.localFiles && url.isLocalFile())
        return true;
    return IsWebAddress(url.toString(QUrl::FullyEncoded));
}

bool CCustomControlSite::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                                 bool isMainFrame) {
    bool cancel = false;
    emit BeforeNavigate2(url, isMainFrame, &cancel);
    if (cancel)
        return false;
    // A page is shown only from the web (or, for the banner, from local files); a frame may
    // also hold a document its page made. Nothing else is followed, in any frame.
    if (!MayShow(url) && (isMainFrame || !IsPageMadeDocument(url)))
        return false;
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

void CCustomControlSite::ShowPageMessage(const QString& text) {
    const QString caption = m_options.messageCaption ? m_options.messageCaption() : QString();
    ShowMessageBox(QWebEngineView::forPage(this), text, caption, MessageButtons::Ok,
                   MessageIcon::Error);
}

void CCustomControlSite::javaScriptAlert(const QUrl&, const QString& msg) {
    ShowPageMessage(msg);
}

// The box has one OK button: the player was never asked, so the page is told no.
bool CCustomControlSite::javaScriptConfirm(const QUrl&, const QString& msg) {
    ShowPageMessage(msg);
    return false;
}

bool CCustomControlSite::javaScriptPrompt(const QUrl&, const QString& msg, const QString&,
                                          QString*) {
    ShowPageMessage(msg);
    return false;
}

void CCustomControlSite::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                                  const QString& message, int lineNumber,
                                                  const QString& sourceID) {
    if (message == m_commitToken) {
        emit NavigateComplete2(url());
        return;
    }
    QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
}

} // namespace vantel
