// Per-city suggestion word lists: open, look up words by typed prefix, revision, apply updates.
#pragma once

#include <cstdint>

// Files of a city's list, in its province folder: "sw2_<city>_index", "sw2_<city>_s" and
// "sw2_<city>_l"; an update package is the file "<city>" in the same folder.
enum {
    QX_SUGGEST_MAX_RESULTS = 15,
    QX_SUGGEST_MAX_CANDIDATES = 2000,
    QX_SUGGEST_RESULT_TEXT = 28,
    QX_SUGGEST_TYPE_ANY = 2,
};

struct qx_suggest_result {
    char text[QX_SUGGEST_RESULT_TEXT];  // key bytes then the word, zero-terminated, zero-filled
    int32_t value_a;
    int32_t value_b;
};

// Results of the last qx_suggest_get_words; the entry after the last result starts with a zero
// byte, so the array has one slot more than the result limit.
extern qx_suggest_result qx_suggest_results[QX_SUGGEST_MAX_RESULTS + 1];

// Opens the city's list (replacing any open one). Returns 1 when it is open, 0 when the list is
// missing or inconsistent (an incomplete or inconsistent list is deleted). common_folder is unused.
int qx_suggest_init(const char* folder, const char* common_folder, int city_id);
void qx_suggest_destroy();

// Words of the open list that start with the typed GB18030 text and have the given type
// (QX_SUGGEST_TYPE_ANY: any type). Returns the result count (0..15); *hit = 1 when any.
int qx_suggest_get_words(const char* text, int type, int* hit);

// The revision of the city's list when it is complete and consistent, else 0 (and a broken list
// is deleted). Does not change the open list.
uint32_t qx_suggest_get_revision(const char* folder, int city_id);

// Applies the downloaded package "<folder>/<city>": a full list or differences to the stored one.
// Returns 1 when applied; 0 when refused, in which case the stored list is unchanged.
int qx_suggest_apply_update(int city_id, const char* folder);
