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

void ApplySettingsLine(QString line, LocalSettings& settings) {
    // The keys are tested in this order on the same text, so a removal made for one key is
    // already in place when the next is tested.
    auto take = [&line](const QString& key) -> std::optional<QString> {
        if (!line.contains(key))
            return std::nullopt;
        line.remove(key + QLatin1Char('='));
        return line;
    };
    if (auto value = take(QStringLiteral("version")))
        settings.version = *value;
    if (auto value = take(QStringLiteral("platform")))
        settings.platform = *value;
    if (auto value = take(QStringLiteral("server_id")))
        settings.server_id = *value;
    if (auto value = take(QStringLiteral("win_width")))
        settings.win_width = ParseLeadingInteger(*value);
    if (auto value = take(QStringLiteral("win_height")))
        settings.win_height = ParseLeadingInteger(*value);
    if (auto value = take(QStringLiteral("win_fullscreen")))
        settings.win_fullscreen = ParseLeadingInteger(*value) > 0;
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
    if (!folder || !QDir(*folder).exists())
        return false;
    return ReplaceFile(*folder + SettingsFileName(config), FormatSettingsFile(config, settings));
}

} // namespace vantel
