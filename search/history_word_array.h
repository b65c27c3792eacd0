// Search history: words typed for places, route addresses and bus lines, kept in Documents.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class HistoryWordArray {
public:
    // History kinds.
    static constexpr int kPlace = 0, kRouteAddress = 1, kBusLine = 2;

    struct Word {
        std::string word;
        std::optional<std::string> address;
        double longitude = 0, latitude = 0;
    };

    void addHistoryWordWithType(int type, const std::string& word,
                                const std::optional<std::string>& address, double longitude,
                                double latitude);
    // Writes each history that exists to its file.
    void writeAllHistoryWord() const;

    const std::vector<Word>& words(int type) const;
    static std::string fileNameForType(int type);

private:
    std::map<int, std::vector<Word>> histories_;
};
