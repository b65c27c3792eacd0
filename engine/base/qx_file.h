// Engine file and memory helpers: whole-file reads with engine status codes, folder creation.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Allocates; on failure logs "Malloc: Not enough memory.\n" and returns nullptr (error code
// untouched).
void* xmalloc(size_t size);

// Reads a whole file sized by the file system into `out`. Logs open failures and short reads; a
// short read keeps what was read. Returns false when the file cannot be opened or is empty.
bool read_whole_file(const char* path, std::vector<unsigned char>* out);

// The file's size with error 0, or 0 with error QX_STATUS_FILE_OPEN when it cannot be examined.
size_t qx_file_size(const char* path);

// Whole file: 0, or QX_STATUS_FILE_OPEN, QX_STATUS_FILE_EMPTY, QX_STATUS_NO_MEMORY,
// QX_STATUS_FILE_READ.
int qx_read_file(const char* path, std::vector<unsigned char>* out);

// As qx_read_file for text; an empty file gives an empty string and status 0.
int qx_read_text_file(const char* path, std::string* out);

// Creates one folder (mode 0755); an existing folder is success. 0 or QX_STATUS_MAKE_FOLDER.
int qx_make_folder(const char* path);
