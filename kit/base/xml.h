// The one XML reader: libxml2 set up once, a document read into a small element tree with no
// network, no DTD, no entities and a size cap; and the escaping that writers of XML text need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

// One element: its name, its attributes in document order, the text of its own text and CDATA
// children (blank text dropped), and its child elements in order.
struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;
    std::vector<XmlElement> children;

    // The first attribute of that name; null when there is none.
    const std::string* attribute(std::string_view attributeName) const;
};

// Largest document read by default; bigger ones are refused, not cut.
constexpr size_t kXmlMaxBytes = 4u << 20;

// The root element of a document, or nothing when the bytes are empty, larger than maxBytes,
// not well formed, or carry a document type (the door to entities and outside files). The
// encoding comes from a byte-order mark or the declaration, so UTF-8 and UTF-16 both read.
std::optional<XmlElement> parseXml(std::span<const uint8_t> bytes, size_t maxBytes = kXmlMaxBytes);
std::optional<XmlElement> parseXml(std::string_view text, size_t maxBytes = kXmlMaxBytes);
// The same for a file; nothing when it is missing, a folder or too large.
std::optional<XmlElement> readXmlFile(const std::filesystem::path& file, size_t maxBytes = kXmlMaxBytes);

// Text made safe for an attribute value in either quote or for element content: & < > " '
// become their predefined entities.
std::string escapeXml(std::string_view text);

// UTF-16 little-endian with a byte-order mark: how the channel caches store their files.
std::vector<uint8_t> utf16LeWithBom(std::string_view utf8);

}  // namespace kit
