#include "config/RemoteConfig.h"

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
constexpr std::span<const FieldBinding> kDownloadedFields =
    std::span(kBuiltInFields).first(kWebAddressFields.size());
static_assert([] {
    for (size_t i = 0; i < kWebAddressFields.size(); ++i) {
        if (kBuiltInFields[i].field != kWebAddressFields[i])
            return false;
    }
    return true;
}());

// rapidxml's parser recurses once per open element and nowhere else: element nesting is the only
// thing that can exhaust the stack. The document is a root with one level of children, so
// anything nested far deeper is refused before the parser sees it.
constexpr int kMaxNesting = 32;

// Follows rapidxml's parse<0> token by token without building anything, and reports whether
// its element nesting stays within kMaxNesting. It uses the parser's own character tables and
// skips exactly what the parser skips (comments, CDATA, processing instructions and the XML
// declaration, DOCTYPE with its bracketed subset, other "<!" markup, quoted attribute values,
// text), so a "</" or a quote inside any of them counts for nothing. Where the parser would
// throw, the scan refuses: the document is not well-formed either way. Entity errors inside
// text and values are not looked for; past such an error the scan can only count what the
// parser never reaches.
class NestingScan {
public:
    explicit NestingScan(const char* text) : p(text) {}

    bool withinLimit() {
        if (p[0] == '\xEF' && p[1] == '\xBB' && p[2] == '\xBF')
            p += 3;
        int depth = 0;
        for (;;) {
            skipWhitespace();
            if (*p == '\0')
                return depth == 0; // inside an element, the end of data is an error
            if (depth > 0 && *p != '<') {
                skipText();
                continue;
            }
            if (*p != '<')
                return false;
            ++p;
            if (depth > 0 && *p == '/') {
                if (!skipEndTag())
                    return false;
                --depth;
                continue;
            }
            const Markup markup = skipMarkup();
            if (markup == Markup::Error)
                return false;
            if (markup == Markup::OpenElement && ++depth > kMaxNesting)
                return false;
        }
    }

private:
    using Tables = rapidxml::internal::lookup_tables<0>;
    enum class Markup { Error, Skipped, EmptyElement, OpenElement };

    static unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
    static bool Whitespace(char c) { return Tables::lookup_whitespace[Byte(c)]; }
    static bool NameChar(char c) { return Tables::lookup_node_name[Byte(c)]; }
    static bool AttributeNameChar(char c) { return Tables::lookup_attribute_name[Byte(c)]; }

    void skipWhitespace() {
        while (Whitespace(*p))
            ++p;
    }

    void skipText() {
        while (*p != '\0' && *p != '<')
            ++p;
    }

    // Moves past the first occurrence of terminator; false when the data ends first.
    bool skipPast(std::string_view terminator) {
        for (;; ++p) {
            if (*p == '\0')
                return false;
            if (startsWith(terminator)) {
                p += terminator.size();
                return true;
            }
        }
    }

    bool startsWith(std::string_view prefix) const {
        return std::strncmp(p, prefix.data(), prefix.size()) == 0;
    }

    // After "</": the name, blanks, then ">".
    bool skipEndTag() {
        ++p;
        while (NameChar(*p))
            ++p;
        skipWhitespace();
        if (*p != '>')
            return false;
        ++p;
        return true;
    }

    // After "<" outside an end tag.
    Markup skipMarkup() {
        if (*p == '?') { // XML declaration or processing instruction
            ++p;
            return skipPast("?>") ? Markup::Skipped : Markup::Error;
        }
        if (*p == '!')
            return skipDeclaration() ? Markup::Skipped : Markup::Error;
        return skipElementHead();
    }

    // After "<": "!--" comment, "![CDATA[" section, "!DOCTYPE " and any other "<!...>".
    bool skipDeclaration() {
        if (startsWith("!--")) {
            p += 3;
            return skipPast("-->");
        }
        if (startsWith("![CDATA[")) {
            p += 8;
            return skipPast("]]>");
        }
        if (startsWith("!DOCTYPE") && Whitespace(p[8])) {
            p += 9;
            return skipDoctype();
        }
        ++p;
        return skipPast(">");
    }

    // Up to ">" outside brackets; brackets nest, and nothing else inside them counts.
    bool skipDoctype() {
        while (*p != '>') {
            if (*p == '\0')
                return false;
            if (*p == '[') {
                ++p;
                for (int brackets = 1; brackets > 0; ++p) {
                    if (*p == '\0')
                        return false;
                    brackets += *p == '[' ? 1 : *p == ']' ? -1 : 0;
                }
            } else {
                ++p;
            }
        }
        ++p;
        return true;
    }

    // After "<": the element's name, its attributes, then ">" or "/>".
    Markup skipElementHead() {
        const char* name = p;
        while (NameChar(*p))
            ++p;
        if (p == name)
            return Markup::Error;
        skipWhitespace();
        while (AttributeNameChar(*p)) {
            while (AttributeNameChar(*p))
                ++p;
            skipWhitespace();
            if (*p != '=')
                return Markup::Error;
            ++p;
            skipWhitespace();
            const char quote = *p;
            if (quote != '"' && quote != '\'')
                return Markup::Error;
            ++p;
            while (*p != '\0' && *p != quote)
                ++p;
            if (*p != quote)
                return Markup::Error;
            ++p;
            skipWhitespace();
        }
        if (*p == '>') {
            ++p;
            return Markup::OpenElement;
        }
        if (p[0] == '/' && p[1] == '>') {
            p += 2;
            return Markup::EmptyElement;
        }
        return Markup::Error;
    }

    const char* p;
};

bool NestingWithinLimit(const QByteArray& text) {
    // constData() is NUL-terminated, and the parser too stops at the first NUL.
    return NestingScan(text.constData()).withinLimit();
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

// The first <VantelRelease> under root: nothing inside when there is none; false when it is
// there but breaks its rule (a signed document that names its file wrongly binds nothing).
bool ReadRelease(const rapidxml::xml_node<char>* root, std::optional<VantelRelease>& release) {
    release.reset();
    if (!root->first_node("VantelRelease"))
        return true;
    const auto attribute = [root](const char* name) { return Lookup(root, "VantelRelease", name); };
    const auto serial = attribute("serial"), size = attribute("size"), sha256 = attribute("sha256");
    if (!serial || !size || !sha256)
        return false;
    release = ParseVantelRelease(*serial, *size, *sha256, attribute("expires"));
    return release.has_value();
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
                                                    QString& offeredVersion,
                                                    std::optional<VantelRelease>* release) {
    if (release)
        release->reset();
    if (document.size() > kMaxDownloadedConfigBytes)
        return DownloadedConfigResult::Unreadable;
    ParsedDocument parsed;
    if (!parsed.parse(document))
        return DownloadedConfigResult::Unreadable;
    const auto* root = parsed.root();
    std::optional<VantelRelease> found;
    if (root && !ReadRelease(root, found))
        return DownloadedConfigResult::Unreadable;
    if (release)
        *release = std::move(found);
    if (!root || !root->first_node("OfficeNet"))
        return DownloadedConfigResult::NoOfficeNet;
    ReadFields(root, kDownloadedFields, config);
    if (auto version = Lookup(root, "VantelNewVersion", "strversion"))
        offeredVersion = std::move(*version);
    return DownloadedConfigResult::Read;
}

DownloadedConfigResult ReadDownloadedConfig(const QString& path, RemoteConfigValues& config,
                                            QString& offeredVersion,
                                            std::optional<VantelRelease>* release) {
    if (release)
        release->reset();
    const auto document = ReadFileCapped(path, kMaxDownloadedConfigBytes);
    if (!document)
        return DownloadedConfigResult::Unreadable;
    return ReadDownloadedConfigDocument(*document, config, offeredVersion, release);
}

} // namespace vantel
