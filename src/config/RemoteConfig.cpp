/*
 * Reads configuration documents into a RemoteConfigValues. The built-in document fills every field
 * listed in kBuiltInFields. A downloaded document, capped in size, may change only the leading
 * web-address fields, and it reports the offered version and optionally its release. Both paths go
 * through ParsedDocument, which checks nesting and then parses a NUL-terminated copy with
 * rapidxml; Lookup and ReadFields then copy attribute values through a binding table. A field
 * missing from a document keeps its earlier value, so when the built-in read runs first, a later
 * downloaded read overrides only what it contains.
 */
#include "config/RemoteConfig.h"

#include "config/NestingScan.h"
#include "platform/FileContents.h"

#include <array>
#include <cstring>
#include <optional>
#include <QFile>
#include <rapidxml/rapidxml.hpp>
#include <span>
#include <string_view>
#include <vector>

namespace vantel {

// The readers below take their target by reference and never touch this instance themselves.
RemoteConfigValues RemoteConfig;

// Exact, case-sensitive comparison: "Tavo" or "tavo " do not match.
bool IsTavoGame(const QString& gameName) {
    return gameName == QLatin1String("tavo");
}

namespace {

// Ties an element name and attribute name to a QString member through a pointer-to-member, so
// ReadFields can assign any field with config.*field.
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
constexpr std::span<const FieldBinding> kDownloadedFields =
    std::span(kBuiltInFields).first(kWebAddressFields.size());
// Checked at compile time: if the table's first entries stop matching kWebAddressFields in the
// same order, the build fails instead of kDownloadedFields silently covering other fields.
static_assert([] {
    for (size_t i = 0; i < kWebAddressFields.size(); ++i) {
        if (kBuiltInFields[i].field != kWebAddressFields[i])
            return false;
    }
    return true;
}());

// A parsed document. rapidxml parses in place, so the buffer lives as long as the tree.
class ParsedDocument {
public:
    // Returns false when the text is not well-formed XML.
    bool parse(const QByteArray& text) {
        // The depth scan runs first because rapidxml recurses once per open element, so a deeply
        // nested document never reaches the parser.
        if (!NestingWithinLimit(text))
            return false;
        // rapidxml writes into the text it parses and needs a terminating NUL; the tree's names
        // and values point into m_buffer, so the buffer must live as long as the tree.
        m_buffer.assign(text.begin(), text.end());
        m_buffer.push_back('\0');
        try {
            m_document.parse<0>(m_buffer.data());
        } catch (const rapidxml::parse_error&) {
            // Clearing leaves no half-built tree, so root() then gives nullptr.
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
    // Only direct children of root are searched, and the first match wins; later duplicates are
    // ignored.
    const auto* node = root->first_node(element);
    if (!node)
        return std::nullopt;
    const auto* attr = node->first_attribute(attribute);
    if (!attr)
        return std::nullopt;
    // parse<0> has already expanded entities; the value's bytes are taken as UTF-8 with its
    // explicit length.
    return QString::fromUtf8(attr->value(), static_cast<qsizetype>(attr->value_size()));
}

void ReadFields(const rapidxml::xml_node<char>* root, std::span<const FieldBinding> fields,
                RemoteConfigValues& config) {
    // Bindings are applied in table order, and one whose element or attribute is missing leaves
    // its member untouched.
    for (const FieldBinding& binding : fields) {
        if (auto value = Lookup(root, binding.element, binding.attribute))
            config.*binding.field = std::move(*value);
    }
}

// The first <VantelRelease> under root: nothing inside when there is none; false when it is
// there but breaks its rule (a signed document that names its file wrongly binds nothing).
bool ReadRelease(const rapidxml::xml_node<char>* root, std::optional<VantelRelease>& release) {
    // Reset first, so a false return or a missing element never leaves a release from an earlier
    // call.
    release.reset();
    if (!root->first_node("VantelRelease"))
        return true;
    // Lookup again takes root's first VantelRelease, the same element tested above.
    const auto attribute = [root](const char* name) { return Lookup(root, "VantelRelease", name); };
    const auto serial = attribute("serial"), size = attribute("size"), sha256 = attribute("sha256");
    // Any one of the three required attributes missing makes the element invalid; expires alone is
    // optional.
    if (!serial || !size || !sha256)
        return false;
    release = ParseVantelRelease(*serial, *size, *sha256, attribute("expires"));
    return release.has_value();
}

} // namespace

// True for any well-formed document, even one with no root element, which leaves config unchanged.
bool ReadBuiltInConfigDocument(const QByteArray& document, RemoteConfigValues& config) {
    ParsedDocument parsed;
    if (!parsed.parse(document))
        return false;
    if (const auto* root = parsed.root())
        ReadFields(root, kBuiltInFields, config);
    return true;
}

// A resource that cannot be opened, or a document that does not parse, leaves config unchanged
// without any report.
void ReadBuiltInConfig(RemoteConfigValues& config) {
    QFile resource(QStringLiteral(":/SWF/184"));
    if (!resource.open(QIODevice::ReadOnly))
        return;
    ReadBuiltInConfigDocument(resource.readAll(), config);
}

DownloadedConfigResult ReadDownloadedConfigDocument(const QByteArray& document,
                                                    RemoteConfigValues& config,
                                                    QString& offeredVersion,
                                                    std::optional<VantelRelease>* release) {
    // Emptied first, so every early return leaves *release empty.
    if (release)
        release->reset();
    // The size cap is checked before any scanning or parsing.
    if (document.size() > kMaxDownloadedConfigBytes)
        return DownloadedConfigResult::Unreadable;
    ParsedDocument parsed;
    if (!parsed.parse(document))
        return DownloadedConfigResult::Unreadable;
    const auto* root = parsed.root();
    std::optional<VantelRelease> found;
    // The release is checked before OfficeNet, so a broken VantelRelease makes the document
    // Unreadable even when OfficeNet is missing.
    if (root && !ReadRelease(root, found))
        return DownloadedConfigResult::Unreadable;
    // The release is passed out even when the result below is NoOfficeNet.
    if (release)
        *release = std::move(found);
    // Returning NoOfficeNet leaves both config and offeredVersion unchanged.
    if (!root || !root->first_node("OfficeNet"))
        return DownloadedConfigResult::NoOfficeNet;
    ReadFields(root, kDownloadedFields, config);
    // VantelNewVersion goes only to offeredVersion, never to config; without the element, the
    // caller's value stays.
    if (auto version = Lookup(root, "VantelNewVersion", "strversion"))
        offeredVersion = std::move(*version);
    return DownloadedConfigResult::Read;
}

DownloadedConfigResult ReadDownloadedConfig(const QString& path, RemoteConfigValues& config,
                                            QString& offeredVersion,
                                            std::optional<VantelRelease>* release) {
    if (release)
        release->reset();
    // A file that ReadFileCapped does not return, for example one over the cap, is treated as
    // Unreadable, just as in the document reader.
    const auto document = ReadFileCapped(path, kMaxDownloadedConfigBytes);
    if (!document)
        return DownloadedConfigResult::Unreadable;
    return ReadDownloadedConfigDocument(*document, config, offeredVersion, release);
}

} // namespace vantel
