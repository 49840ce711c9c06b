#include "config/RemoteConfig.h"

#include <array>
#include <optional>
#include <QFile>
#include <rapidxml/rapidxml.hpp>
#include <span>
#include <vector>

namespace vantel {

RemoteConfigValues RemoteConfig;

bool IsTavoGame(const QString& gameName) {
    return gameName == QLatin1String("tavo");
}

namespace {

struct FieldBinding {
    const char* element;
    const char* attribute;
    QString RemoteConfigValues::*field;
};

using R = RemoteConfigValues;

// Every field of the built-in document, in the order it is read.
constexpr std::array kBuiltInFields = std::to_array<FieldBinding>({
    {"OfficeNet", "url", &R::OfficeNet},
    {"PayCenter", "url", &R::PayCenter},
    {"GameForum", "url", &R::GameForum},
    {"CustomSystem", "url", &R::CustomSystem},
    {"GuestReg", "url", &R::GuestReg},
    {"VantelMain", "url", &R::VantelMain},
    {"CDNPathDir", "url", &R::CDNPathDir},
    {"CurServerPathDir", "url", &R::CurServerPathDir},
    {"Server1PathDir", "url", &R::Server1PathDir},
    {"PlatformName", "name", &R::PlatformName},
    {"TipName", "name", &R::TipName},
    {"MessageName", "name", &R::MessageName},
    {"MessageText", "text", &R::MessageText},
    {"TitleName", "name", &R::TitleName},
    {"UpdatingText", "text", &R::UpdatingText},
    {"RefushName", "name", &R::RefushName},
    {"ClearConentName", "name", &R::ClearConentName},
    {"FlashSettingName", "name", &R::FlashSettingName},
    {"ShowWindowName", "name", &R::ShowWindowName},
    {"ExitName", "name", &R::ExitName},
    {"ClearIEBufName", "name", &R::ClearIEBufName},
    {"ClearFlashName", "name", &R::ClearFlashName},
    {"StaticText", "text", &R::StaticText},
    {"BtnClearName", "name", &R::BtnClearName},
    {"MessageText2", "text", &R::MessageText2},
    {"MsgLv", "value", &R::MsgLv},
    {"GameName", "name", &R::GameName},
    {"FlashHide", "name", &R::FlashHide},
    {"RECT1_L", "name", &R::RECT1_L},
    {"RECT1_T", "name", &R::RECT1_T},
    {"RECT1_R", "name", &R::RECT1_R},
    {"RECT1_B", "name", &R::RECT1_B},
    {"RECT2_L", "name", &R::RECT2_L},
    {"RECT2_T", "name", &R::RECT2_T},
    {"RECT2_R", "name", &R::RECT2_R},
    {"RECT2_B", "name", &R::RECT2_B},
    {"RECT3_L", "name", &R::RECT3_L},
    {"RECT3_T", "name", &R::RECT3_T},
    {"RECT3_R", "name", &R::RECT3_R},
    {"RECT3_B", "name", &R::RECT3_B},
    {"RECT4_L", "name", &R::RECT4_L},
    {"RECT4_T", "name", &R::RECT4_T},
    {"RECT4_R", "name", &R::RECT4_R},
    {"RECT4_B", "name", &R::RECT4_B},
    {"RECT5_L", "name", &R::RECT5_L},
    {"RECT5_T", "name", &R::RECT5_T},
    {"RECT5_R", "name", &R::RECT5_R},
    {"RECT5_B", "name", &R::RECT5_B},
    {"RECT6_L", "name", &R::RECT6_L},
    {"RECT6_T", "name", &R::RECT6_T},
    {"RECT6_R", "name", &R::RECT6_R},
    {"RECT6_B", "name", &R::RECT6_B},
    {"RECT7_L", "name", &R::RECT7_L},
    {"RECT7_T", "name", &R::RECT7_T},
    {"RECT7_R", "name", &R::RECT7_R},
    {"RECT7_B", "name", &R::RECT7_B},
    {"RECT8_L", "name", &R::RECT8_L},
    {"RECT8_T", "name", &R::RECT8_T},
    {"RECT8_R", "name", &R::RECT8_R},
    {"RECT8_B", "name", &R::RECT8_B},
    {"VantelNewVersion", "strversion", &R::VantelNewVersion},
});

// The only fields a downloaded document may change: the six web addresses, which the built-in
// table lists first.
constexpr std::span<const FieldBinding> kDownloadedFields = std::span(kBuiltInFields).first(6);

// The parser descends recursively, one stack frame per level of nesting. The document is a root
// with one level of children; anything nested far deeper is refused before it can exhaust the
// stack. Comments, declarations and attribute values may hold '<' and '>', so this count only
// errs towards depth, never away from it.
constexpr int kMaxNesting = 32;

bool NestingWithinLimit(const QByteArray& text) {
    int depth = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '<' || text[i + 1] == '!' || text[i + 1] == '?')
            continue;
        if (text[i + 1] == '/') {
            --depth;
            continue;
        }
        // An opening tag: find its end outside quoted attribute values; "/>" closes it at once.
        char quote = 0;
        qsizetype end = i + 1;
        for (; end < text.size(); ++end) {
            const char c = text[end];
            if (quote)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                break;
        }
        if (end >= text.size() || text[end - 1] != '/') {
            if (++depth > kMaxNesting)
                return false;
        }
        i = end;
    }
    return true;
}

// A parsed document. rapidxml parses in place, so the buffer lives as long as the tree.
class ParsedDocument {
public:
    // Returns false when the text is not well-formed XML.
    bool parse(const QByteArray& text) {
        if (!NestingWithinLimit(text))
            return false;
        m_buffer.assign(text.begin(), text.end());
        m_buffer.push_back('\0');
        try {
            m_document.parse<0>(m_buffer.data());
        } catch (const rapidxml::parse_error&) {
            m_document.clear();
            return false;
        }
        return true;
    }

    // The first element of the document, whatever its name.
    rapidxml::xml_node<char>* root() const { return m_document.first_node(); }

private:
    std::vector<char> m_buffer;
    rapidxml::xml_document<char> m_document;
};

// The value of the first <element attribute="..."> under root; nothing when either is missing.
std::optional<QString> Lookup(const rapidxml::xml_node<char>* root, const char* element,
                              const char* attribute) {
    const auto* node = root->first_node(element);
    if (!node)
        return std::nullopt;
    const auto* attr = node->first_attribute(attribute);
    if (!attr)
        return std::nullopt;
    return QString::fromUtf8(attr->value(), static_cast<qsizetype>(attr->value_size()));
}

void ReadFields(const rapidxml::xml_node<char>* root, std::span<const FieldBinding> fields,
                RemoteConfigValues& config) {
    for (const FieldBinding& binding : fields) {
        if (auto value = Lookup(root, binding.element, binding.attribute))
            config.*binding.field = std::move(*value);
    }
}

} // namespace

bool ReadBuiltInConfigDocument(const QByteArray& document, RemoteConfigValues& config) {
    ParsedDocument parsed;
    if (!parsed.parse(document))
        return false;
    if (const auto* root = parsed.root())
        ReadFields(root, kBuiltInFields, config);
    return true;
}

void ReadBuiltInConfig(RemoteConfigValues& config) {
    QFile resource(QStringLiteral(":/SWF/184"));
    if (!resource.open(QIODevice::ReadOnly))
        return;
    ReadBuiltInConfigDocument(resource.readAll(), config);
}

DownloadedConfigResult ReadDownloadedConfigDocument(const QByteArray& document,
                                                    RemoteConfigValues& config,
                                                    QString& offeredVersion) {
    if (document.size() > kMaxDownloadedConfigBytes)
        return DownloadedConfigResult::Unreadable;
    ParsedDocument parsed;
    if (!parsed.parse(document))
        return DownloadedConfigResult::Unreadable;
    const auto* root = parsed.root();
    if (!root || !root->first_node("OfficeNet"))
        return DownloadedConfigResult::NoOfficeNet;
    ReadFields(root, kDownloadedFields, config);
    if (auto version = Lookup(root, "VantelNewVersion", "strversion"))
        offeredVersion = std::move(*version);
    return DownloadedConfigResult::Read;
}

DownloadedConfigResult ReadDownloadedConfig(const QString& path, RemoteConfigValues& config,
                                            QString& offeredVersion) {
    if (path.isEmpty())
        return DownloadedConfigResult::Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxDownloadedConfigBytes)
        return DownloadedConfigResult::Unreadable;
    // Read one byte past the limit so that a file that grew after the size check is caught.
    return ReadDownloadedConfigDocument(file.read(kMaxDownloadedConfigBytes + 1), config,
                                        offeredVersion);
}

} // namespace vantel
