// Where the program keeps its files, and the few safe file operations everything uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The three roots. The program sets them from its options at start-up; tests point them at
// fresh temporary folders. Unset roots fall back to:
//   Documents  $XDG_DATA_HOME/kovramap/Documents (else ~/.local/share/kovramap/Documents)
//   resources  ./resources
//   temporary  a private folder made on first use inside the system's temporary folder,
//              removed again by reset() and when the process ends
class Paths {
public:
    static std::filesystem::path documents();
    static std::filesystem::path resources();
    static std::filesystem::path temporary();

    static void setDocuments(const std::filesystem::path& dir);
    static void setResources(const std::filesystem::path& dir);
    static void setTemporary(const std::filesystem::path& dir);
    // Forgets every setting, back to the fall-backs above, and removes the private temporary
    // folder made so far (the next use makes a fresh one).
    static void reset();
    // The resources/ folder of the source tree that holds the running program (a build folder
    // inside a clone): the first folder up from the executable with resources/fonts.conf.
    // Empty when there is none (an installed program).
    static std::filesystem::path sourceTreeResources();
};

// Largest file read whole by default; bigger files are refused, not truncated.
constexpr size_t kDefaultMaxFileSize = 64u << 20;

// Replaces the file in one step: a temporary file next to it is written, flushed to disk and
// renamed over the target. On any failure the old file stays as it was and no temporary is
// left behind.
bool writeFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes);
bool writeFileAtomically(const std::filesystem::path& file, std::string_view text);

// The whole file, or nothing when it is missing, unreadable, not a regular file or larger
// than maxBytes.
std::optional<std::vector<uint8_t>> readFile(const std::filesystem::path& file,
                                             size_t maxBytes = kDefaultMaxFileSize);
std::optional<std::string> readTextFile(const std::filesystem::path& file,
                                        size_t maxBytes = kDefaultMaxFileSize);

// Creates the folder and every missing parent; true when a folder is there afterwards.
bool createDirectories(const std::filesystem::path& dir);

// Deletes the file or folder tree. Symbolic links are removed as links and never followed,
// so nothing outside the tree is touched. True when nothing is left at the path.
bool removeRecursively(const std::filesystem::path& path);

}  // namespace kit
