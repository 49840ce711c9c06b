#include "config/ReleaseElement.h"

#include "config/RemoteConfig.h"

#include <cstring>
#include <rapidxml/rapidxml.hpp>
#include <string_view>
#include <vector>

namespace vantel {

namespace {

using Node = rapidxml::xml_node<char>;
using Tables = rapidxml::internal::lookup_tables<0>;

// The reader's tree with every name and value left where it stands (no terminators written, no
// entities expanded), so that a pointer into the tree is a position in the document. The
// reader's own flags give the same elements: these two change only what is written into the
// buffer, never where the parser goes.
constexpr int kInPlace =
    rapidxml::parse_no_string_terminators | rapidxml::parse_no_entity_translation;

bool Whitespace(char c) {
    return Tables::lookup_whitespace[static_cast<unsigned char>(c)];
}

bool NameChar(char c) {
    return Tables::lookup_node_name[static_cast<unsigned char>(c)];
}

const char* SkipWhitespace(const char* p) {
    while (Whitespace(*p))
        ++p;
    return p;
}

bool StartsWith(const char* p, std::string_view prefix) {
    return std::strncmp(p, prefix.data(), prefix.size()) == 0;
}

// Past the first terminator at or after p; nullptr when the text ends first.
const char* Past(const char* p, const char* terminator) {
    const char* found = std::strstr(p, terminator);
    return found ? found + std::strlen(terminator) : nullptr;
}

// After "<!DOCTYPE ": up to ">" outside brackets, which nest.
const char* PastDoctype(const char* p) {
    while (*p != '>') {
        if (*p == '\0')
            return nullptr;
        if (*p++ != '[')
            continue;
        for (int depth = 1; depth > 0; ++p) {
            if (*p == '\0')
                return nullptr;
            depth += *p == '[' ? 1 : *p == ']' ? -1 : 0;
        }
    }
    return p + 1;
}

// Past what the parser passes over between nodes without making one, the way it does: blanks,
// comments, processing instructions and XML declarations, DOCTYPE, any other "<!...>". Stops at
// anything else (an element, a CDATA section, text, an end tag); nullptr when the text ends in
// the middle of something.
const char* PastUnkept(const char* p) {
    for (;;) {
        p = SkipWhitespace(p);
        if (p[0] != '<' || StartsWith(p, "<![CDATA["))
            return p;
        if (p[1] == '?')
            p = Past(p + 2, "?>");
        else if (StartsWith(p, "<!--"))
            p = Past(p + 4, "-->");
        else if (StartsWith(p, "<!DOCTYPE") && Whitespace(p[9]))
            p = PastDoctype(p + 10);
        else if (p[1] == '!')
            p = Past(p + 2, ">");
        else
            return p;
        if (!p)
            return nullptr;
    }
}

// Where element's start tag closes: at its "/>" or ">".
const char* StartTagCloser(const Node* element) {
    const char* p = element->name() + element->name_size();
    if (const auto* last = element->last_attribute())
        p = last->value() + last->value_size() + 1; // past the closing quote
    return SkipWhitespace(p);
}

const char* EndTag(const Node* element);

// Past node in the text: an element with its end tag, a CDATA section with its "]]>", text.
const char* PastNode(const Node* node) {
    switch (node->type()) {
    case rapidxml::node_data:
        return node->value() + node->value_size();
    case rapidxml::node_cdata:
        return node->value() + node->value_size() + 3;
    case rapidxml::node_element: {
        const char* p = StartTagCloser(node);
        if (StartsWith(p, "/>"))
            return p + 2;
        p = EndTag(node);
        if (!p)
            return nullptr;
        for (p += 2; NameChar(*p);)
            ++p;
        p = SkipWhitespace(p);
        return *p == '>' ? p + 1 : nullptr;
    }
    default:
        return nullptr;
    }
}

// Where element's end tag starts, at its "</": past the start tag and the last child, then
// past whatever the parser skipped after it. nullptr when element has no end tag.
const char* EndTag(const Node* element) {
    const char* p = StartTagCloser(element);
    if (*p != '>')
        return nullptr;
    p = element->last_node() ? PastNode(element->last_node()) : p + 1;
    p = p ? PastUnkept(p) : nullptr;
    return p && StartsWith(p, "</") ? p : nullptr;
}

// The element's start tag for release, up to where it closes.
QByteArray StartTag(const VantelRelease& release) {
    QByteArray tag = "<VantelRelease serial=\"" + QByteArray::number(release.serial) +
                     "\" size=\"" + QByteArray::number(release.size) + "\" sha256=\"" +
                     release.sha256.toHex() + '"';
    if (release.expires)
        tag += " expires=\"" + QByteArray::number(*release.expires) + '"';
    return tag;
}

// Whether the launcher reads document as a configuration it uses; release receives the
// document's release.
bool ReadByTheLauncher(const QByteArray& document, std::optional<VantelRelease>& release) {
    RemoteConfigValues scratch;
    QString offeredVersion;
    return ReadDownloadedConfigDocument(document, scratch, offeredVersion, &release) ==
           DownloadedConfigResult::Read;
}

// document edited as WithRelease says, before it is read back. The reader has read document:
// it is well-formed and its nesting within bounds, so the walk ends.
std::optional<QByteArray> Edited(const QByteArray& document, const VantelRelease& release) {
    std::vector<char> buffer(document.begin(), document.end());
    buffer.push_back('\0');
    rapidxml::xml_document<char> tree;
    try {
        tree.parse<kInPlace>(buffer.data());
    } catch (const rapidxml::parse_error&) {
        return std::nullopt;
    }
    const Node* root = tree.first_node();
    if (!root)
        return std::nullopt;
    const auto at = [&buffer](const char* p) { return qsizetype(p - buffer.data()); };

    if (const Node* existing = root->first_node("VantelRelease")) {
        // The start tag up to its closer is written anew; the closer and any content stay.
        const char* closer = StartTagCloser(existing);
        if (*closer != '>' && !StartsWith(closer, "/>"))
            return std::nullopt;
        return document.first(at(existing->name() - 1)) + StartTag(release) +
               document.sliced(at(closer));
    }
    const char* endTag = EndTag(root);
    if (!endTag)
        return std::nullopt;
    const QByteArray newline = document.contains("\r\n") ? "\r\n" : "\n";
    return document.first(at(endTag)) + StartTag(release) + "/>" + newline +
           document.sliced(at(endTag));
}

} // namespace

std::optional<QByteArray> WithRelease(const QByteArray& document, const VantelRelease& release) {
    std::optional<VantelRelease> found;
    if (!ReadByTheLauncher(document, found))
        return std::nullopt;
    const auto edited = Edited(document, release);
    if (!edited || !ReadByTheLauncher(*edited, found) || found != release)
        return std::nullopt;
    return edited;
}

} // namespace vantel
