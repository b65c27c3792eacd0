// Shared text, digest, date, distance and file helpers (no state).
#pragma once

#include "kit/base/date.h"
#include "kit/base/geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A namespace rather than a class, so that other files add their own groups of operations.
// "Nothing" (nil) is an empty optional where the operation tells it apart from an empty text.
namespace AuxiliaryFunc {

// Digests and identifiers.

// SHA-1 in 40 lower-case hex digits over the first N bytes of the UTF-8 text, N being its
// length in UTF-16 units (so non-ASCII texts hash only a prefix of their bytes: the servers
// keep digests made that way). Nothing for nothing or an empty text.
std::optional<std::string> sha1(const std::optional<std::string>& text);
// A new random UUID: 36 characters, upper-case hex with hyphens.
std::string getUUID();

// Texts.

// Percent-escapes the UTF-8 bytes; only ASCII letters, digits, "-", "." and "_" stay.
std::string encodeURL(const std::optional<std::string>& text);
// No for nothing, yes for an empty text, else yes when every character is a decimal digit
// of any script.
bool isNumberStr(const std::optional<std::string>& text);
// Yes when every character other than "_" is a letter or digit of any script.
bool isRightPasswordFormat(std::string_view text);
bool isEmptyStr(const std::optional<std::string>& text);
// Without leading and trailing white space and line breaks.
std::string strAfterTrim(std::string_view text);
bool isEmptyAfterTrim(const std::optional<std::string>& text);
// Latin letters (either case), CJK ideographs U+4E00..U+9FFF and "/", at least one.
bool validateHotelGuestName(const std::optional<std::string>& text);
// One of the four fixed distance choices.
bool isNearbyString(std::string_view text);
// "a/b/pic.png", 640, 960 -> "a/b/pic_640_960.png"; unchanged without a "." after the start.
std::optional<std::string> composeUrl(const std::optional<std::string>& url, int w, int h);
// Drops trailing zeros after the decimal point, and the point when only zeros followed it.
std::optional<std::string> changeFloat(const std::optional<std::string>& number);
// Appends the text with every "-" and "_" turned into "~"; nothing when either is nothing.
void appendDetailStr(const std::optional<std::string>& text, std::string* target);
// The device's system version against the text, in plain text order (not numeric):
// "7.1" >= "7.0", but "10.0" < "7.0".
bool iosVersionIsGreaterOrEqual(std::string_view version);
bool iosVersionIsGreaterOrEqual(std::string_view version, std::string_view systemVersion);

// Dates (local time zone).

// Nothing when either is nothing.
std::optional<std::string> getCommonDateStringWithFormatStr(const std::optional<std::string>& format,
                                                            std::optional<kit::Date> date);
std::optional<std::string> getCommonYMDString(std::optional<kit::Date> date);  // "yyyy-MM-dd"
// (date2 - date1) in whole days, rounded to the nearest.
int dayIntervalOfDate1(kit::Date date1, kit::Date date2);

// Places: x = longitude, y = latitude in degrees.

// The platform's geodesic distance in metres (on the WGS-84 ellipsoid).
double distanceFromLocation(kit::Point from, kit::Point to);
double getDistanceBetweenLonlat(kit::Point from, kit::Point to);

// Files.

// Makes the folder (not its parents) unless a folder is already there; failures are silent.
void createDir(const std::string& path);
// Extracts every entry of the zip archive into the folder, overwriting files. An archive with
// an entry that would land outside the folder (absolute name, "..", a link entry) is refused
// whole before anything is written, as is one whose contents pass the size limits below.
// The zip file is deleted afterwards when asked, whatever the result.
bool unzipFileWithFilePath(const std::string& zipPath, const std::string& dir, bool deleteZipFile);

// Limits of unzipFileWithFilePath against archives that unpack to absurd sizes.
constexpr uint64_t kMaxUnzippedBytes = uint64_t(1) << 30;
constexpr uint64_t kMaxZipEntries = 100000;

}  // namespace AuxiliaryFunc
