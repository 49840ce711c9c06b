#include "config/NestingScan.h"

#include <rapidxml/rapidxml.hpp>

namespace vantel {

namespace {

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

} // namespace

bool NestingWithinLimit(const QByteArray& text) {
    // constData() is NUL-terminated, and the parser too stops at the first NUL.
    return NestingScan(text.constData()).withinLimit();
}

} // namespace vantel
