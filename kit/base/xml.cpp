/*
 * Parses a bounded byte buffer with libxml2 and refuses documents that declare a document type.
 * The root element is then copied into an XmlElement tree, so the libxml document is freed before
 * returning. Parser global state is set up once per process before the first parse. Writers get an
 * escaping helper and a UTF-16LE encoder built on toUtf16.
 */
#include "kit/base/xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <memory>
#include <mutex>

#include "kit/base/paths.h"
#include "kit/base/utf16.h"

namespace kit {

namespace {

// The parser's global state is made once for the process; nothing tears it down per parse,
// so other threads' documents never lose it under them.
void setUpParserOnce() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

// Null reads as empty.
std::string asString(const xmlChar* text) { return text ? std::string(reinterpret_cast<const char*>(text)) : std::string(); }

// Text that is only layout between elements counts as blank, and convert drops it.
bool isBlank(const xmlChar* text) {
    if (!text) return true;
    for (const xmlChar* c = text; *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r') return false;
    return true;
}

XmlElement convert(xmlNodePtr node) {
    XmlElement element;
    element.name = asString(node->name);
    for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
        std::string value;
        // An attribute's value joins its text children; any other kind of child adds nothing.
        for (xmlNodePtr part = attr->children; part; part = part->next)
            if (part->type == XML_TEXT_NODE) value += asString(part->content);
        element.attributes.emplace_back(asString(attr->name), std::move(value));
    }
    // An element's text joins its non-blank text and CDATA pieces in order with no separator, so
    // <a>x<b/>y</a> gives a.text "xy". Recursion goes one call deeper per level of element
    // nesting.
    for (xmlNodePtr child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            element.children.push_back(convert(child));
        } else if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) &&
                   !isBlank(child->content)) {
            element.text += asString(child->content);
        }
    }
    return element;
}

struct DocFree {
    // Freeing the document on every return path is fine because convert copies every string out of
    // it.
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

}  // namespace

const std::string* XmlElement::attribute(std::string_view attributeName) const {
    for (const auto& [key, value] : attributes)
        if (key == attributeName) return &value;
    return nullptr;
}

std::optional<XmlElement> parseXml(std::span<const uint8_t> bytes, size_t maxBytes) {
    // The INT_MAX check is needed because xmlReadMemory takes its length as an int.
    if (bytes.empty() || bytes.size() > maxBytes || bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    setUpParserOnce();
    // No network, no entity substitution, no DTD loading; errors stay off the console.
    const int options = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, DocFree> doc(xmlReadMemory(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<int>(bytes.size()), nullptr, nullptr, options));
    if (!doc) return std::nullopt;
    // A document type can declare entities or name outside files: such documents are refused.
    if (doc->intSubset || doc->extSubset) return std::nullopt;
    xmlNodePtr root = xmlDocGetRootElement(doc.get());
    if (!root) return std::nullopt;
    return convert(root);
}

std::optional<XmlElement> parseXml(std::string_view text, size_t maxBytes) {
    // The text's bytes are viewed, not copied.
    return parseXml(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), maxBytes);
}

std::optional<XmlElement> readXmlFile(const std::filesystem::path& file, size_t maxBytes) {
    auto bytes = readFile(file, maxBytes);
    if (!bytes) return std::nullopt;
    return parseXml(std::span<const uint8_t>(*bytes), maxBytes);
}

std::string escapeXml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Works byte by byte: every byte of a multi-byte UTF-8 sequence is 0x80 or above and passes
    // through unchanged.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c; break;
        }
    }
    return out;
}

std::vector<uint8_t> utf16LeWithBom(std::string_view utf8) {
    std::u16string units = toUtf16(utf8);
    std::vector<uint8_t> out;
    out.reserve(2 + units.size() * 2);
    // FF FE is the little-endian byte-order mark. Each unit then goes low byte first, so 'A'
    // becomes 41 00.
    out.push_back(0xFF);
    out.push_back(0xFE);
    for (char16_t unit : units) {
        out.push_back(static_cast<uint8_t>(unit & 0xFF));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return out;
}

}  // namespace kit
