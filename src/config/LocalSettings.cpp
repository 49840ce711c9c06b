#include "config/LocalSettings.h"

#include "config/GameDataFolder.h"
#include "config/LeadingInteger.h"
#include "config/RemoteConfig.h"
#include "platform/FileContents.h"

#include <QDir>
#include <QFile>

namespace vantel {

QString SettingsFileName(const RemoteConfigValues& config) {
    return QStringLiteral("pelmo_") + config.GameName + QStringLiteral(".cfg");
}

namespace {

// What each key of kSettingsKeys sets, in the same order.
using SettingSetter = void (*)(LocalSettings& settings, const QString& value);
constexpr std::array<SettingSetter, kSettingsKeys.size()> kSettingSetters{
    [](LocalSettings& settings, const QString& value) { settings.version = value; },
    [](LocalSettings& settings, const QString& value) { settings.platform = value; },
    [](LocalSettings& settings, const QString& value) { settings.server_id = value; },
    [](LocalSettings& settings, const QString& value) {
        settings.win_width = ParseLeadingInteger(value);
    },
    [](LocalSettings& settings, const QString& value) {
        settings.win_height = ParseLeadingInteger(value);
    },
    [](LocalSettings& settings, const QString& value) {
        settings.win_fullscreen = ParseLeadingInteger(value) > 0;
    },
};

} // namespace

void ApplySettingsLine(QString line, LocalSettings& settings) {
    // The keys are tested in this order on the same text, so a removal made for one key is
    // already in place when the next is tested.
    for (size_t i = 0; i < kSettingsKeys.size(); ++i) {
        const QLatin1String key(kSettingsKeys[i]);
        if (!line.contains(key))
            continue;
        line.remove(QString(key) + u'=');
        kSettingSetters[i](settings, line);
    }
}

void ReadSettingsFile(const QString& path, LocalSettings& settings) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // Lines end with LF or CR LF; a last line without an end counts too.
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        ApplySettingsLine(QString::fromUtf8(line), settings);
    }
}

void ReadLocalSettings(const RemoteConfigValues& config, LocalSettings& settings) {
    settings.server_id = QStringLiteral("1");
    const auto folder = GameDataFolder(config);
    if (!folder)
        return;
    ReadSettingsFile(*folder + SettingsFileName(config), settings);
    ReadSettingsFile(*folder + QString::fromUtf16(kSecondSettingsFileName), settings);
}

QByteArray FormatSettingsFile(const RemoteConfigValues& config, const LocalSettings& settings) {
    QString text;
    text += QStringLiteral("version=") + config.VantelNewVersion + QLatin1Char('\n');
    text += QStringLiteral("platform=") + config.PlatformName + QLatin1Char('\n');
    text += QStringLiteral("server_id=") + settings.server_id + QLatin1Char('\n');
    text += QStringLiteral("win_width=") + QString::number(settings.win_width) + QLatin1Char('\n');
    text +=
        QStringLiteral("win_height=") + QString::number(settings.win_height) + QLatin1Char('\n');
    text += QStringLiteral("win_fullscreen=") + (settings.win_fullscreen ? u'1' : u'0') +
            QLatin1Char('\n');
    return text.toUtf8();
}

bool SaveLocalSettings(const RemoteConfigValues& config, const LocalSettings& settings) {
    const auto folder = GameDataFolder(config);
    // A fresh install whose first configuration fetch failed has no game folder yet; the
    // window's size and the server entered would otherwise be lost.
    if (!folder || !QDir().mkpath(*folder))
        return false;
    return ReplaceFile(*folder + SettingsFileName(config), FormatSettingsFile(config, settings));
}

} // namespace vantel
