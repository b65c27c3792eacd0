// A list of saved or recently viewed records, mirrored in an XML file in Documents.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One record element as read from the file: its attributes in order and its cut body.
struct BookmarkElement {
    std::vector<std::pair<std::string, std::string>> attributes;
    std::optional<std::string> body;
};

class Bookmark {
public:
    static constexpr int kBookmarkLimit = 20;
    static constexpr int kRecentLimit = 100;
    // Bigger files are not read: they can only come from damage.
    static constexpr size_t kMaxFileSize = 8u << 20;
    static constexpr const char* kEmptyDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<bookmark>\n</bookmark>";
    static constexpr const char* kClosingTag = "</bookmark>";

    virtual ~Bookmark() = default;

    int type() const { return type_; }
    int maxNum() const { return maxNum_; }
    const std::filesystem::path& fileName() const { return fileName_; }
    // Types 0 and 2 keep bookmarks and write on every change; 1 and 3 keep recent views.
    bool isBookmarkStore() const { return (type_ | 2) == 2; }
    virtual size_t count() const = 0;

    // Replaces the file by the empty document; the list is not touched.
    bool clearAllRecord();
    // Rewrites the file from the list in one go.
    bool writeAllRecordsToFile();
    void deleteAllRecord();
    // Nothing for an index outside the list.
    void deleteRecordWithIndex(int index);

    // Leading run of tabs and line feeds; length becomes that of the text between the two runs.
    // -1 for no text.
    static int deleteBeginEndBlankChar(const char* text, size_t& length);

    // Attribute values as the file holds them: the XML escapes for ' & < > and ", bytes that are
    // not UTF-8 as U+FFFD, and no character an XML document cannot carry.
    static void appendAttribute(std::string& out, const char* name, const std::string& value);
    // "%f" and "%d" of the C locale, whatever the process locale is.
    static std::string formatFloat(double value);
    // atof and atoi of the C locale: a leading number, else 0.
    static double parseFloat(const std::string& text);
    static int parseInt(const std::string& text);

protected:
    Bookmark(int type, const std::string& fileName);
    // Reads the file once: creates it when missing; a damaged one is set aside under a fresh
    // name and its readable records are kept.
    void load();

    virtual void getAllRecordFromXmlNode(const BookmarkElement& element) = 0;
    virtual void writeRecordAt(size_t index, std::string& out) const = 0;
    virtual void clearAliasAt(size_t index) = 0;
    virtual void eraseAt(size_t index) = 0;

    // The file opened for update at its closing tag; nothing when it cannot be opened. Sets
    // tailMismatch when the file exists but does not end in the closing tag.
    FILE* prepareToWriteRecordToFile(bool& tailMismatch);
    void finishWriteRecordToFile(FILE* file);
    // Appends the record at index, or rewrites the file when it cannot be appended into.
    void writeRecordToFile(size_t index);
    // After an append: the oldest goes beyond the limit, else the new one reaches the file.
    void didAppendRecord();

private:
    int type_;
    int maxNum_;
    std::filesystem::path fileName_;
};
