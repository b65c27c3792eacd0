// A store of string settings kept in a property-list file (language table, skin table, settings).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Every value is text; numbers are kept as decimal text and booleans as "YES" / "NO".
class ConfigManage {
public:
    // Loads the file; a missing, unreadable or damaged file (or one whose top level is not a
    // dictionary) gives an empty store, never an error.
    explicit ConfigManage(std::filesystem::path file);
    virtual ~ConfigManage() = default;

    // Nothing for an empty path.
    static std::shared_ptr<ConfigManage> initWithFile(const std::filesystem::path& file);

    std::optional<std::string> getConfigStringValueFromKey(std::string_view key) const;
    // The text read as a signed integer in the base (10 when the base is below 1), stopping at
    // the first character that is not a digit of the base; 0 when nothing parses; -1 when the
    // key is missing.
    long getConfigIntValueFromKey(std::string_view key, int baseValue) const;
    // The text's floating-point value, 0 when it is not a number; -1 when the key is missing.
    double getConfigFloatValueFromKey(std::string_view key) const;

    // Memory only; nothing removes the key. The file changes with the next writeToFile.
    void setValue(const std::optional<std::string>& value, const std::string& forKey);

    // Writes the whole store as an XML property list in one atomic step, readable by its owner
    // only (the settings hold the session id). On failure the old file stays as it was.
    bool writeToFile() const;

    const std::filesystem::path& fileName() const { return fileName_; }
    const std::map<std::string, std::string>& dictionary() const { return dictionary_; }

protected:
    // Reads the file again, replacing what is in memory.
    void load();

private:
    std::filesystem::path fileName_;
    std::map<std::string, std::string> dictionary_;
};
