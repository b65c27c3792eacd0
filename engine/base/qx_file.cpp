// Engine file and memory helpers.
#include "engine/base/qx_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/base/qx_frame.h"
#include "engine/base/qx_log.h"
#include "engine/base/qx_status.h"

namespace {

// Reads exactly `size` bytes or reports how far it got.
size_t _qx_read_all(FILE* f, unsigned char* data, size_t size) {
    // fread may return fewer bytes than asked, so it is called again until size is reached. A
    // return of 0 (end of file or an error) stops the loop, and the caller compares the count with
    // size.
    size_t done = 0;
    while (done < size) {
        size_t n = fread(data + done, 1, size - done, f);
        if (n == 0) break;
        done += n;
    }
    return done;
}

// Opens, sizes and reads; the status says which step failed.
int _qx_read(const char* path, std::vector<unsigned char>* out, bool empty_ok) {
    // Clearing first leaves out empty on every failure except a short read, which keeps the bytes
    // read.
    out->clear();
    if (!path) return QX_STATUS_BAD_ARGUMENT;
    FILE* f = fopen(path, "rb");
    if (!f) {
        QX_LOG(QX_LOG_ERROR, "Open file %s failed: %s\n", path, strerror(errno));
        return QX_STATUS_FILE_OPEN;
    }
    struct stat st;
    // fstat on the open file keeps the check tied to what was opened; directories and devices fail
    // as open errors.
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        fclose(f);
        return QX_STATUS_FILE_OPEN;
    }
    // With empty_ok, an empty file succeeds with out empty; only the text reader asks for that.
    if (st.st_size < 1) {
        fclose(f);
        return empty_ok ? QX_STATUS_OK : QX_STATUS_FILE_EMPTY;
    }
    size_t size = (size_t)st.st_size;
    try {
        out->resize(size);
    } catch (const std::bad_alloc&) {
        fclose(f);
        QX_LOG(QX_LOG_ERROR, "Malloc: Not enough memory.\n");
        return QX_STATUS_NO_MEMORY;
    }
    size_t got = _qx_read_all(f, out->data(), size);
    fclose(f);
    if (got != size) {
        QX_LOG(QX_LOG_ERROR, "fread error: %s\n", strerror(errno));
        // out is trimmed to the bytes actually read, so callers can still use a partial file.
        out->resize(got);
        return QX_STATUS_FILE_READ;
    }
    return QX_STATUS_OK;
}

}  // namespace

void* xmalloc(size_t size) {
    void* p = malloc(size);
    if (!p) QX_LOG(QX_LOG_ERROR, "Malloc: Not enough memory.\n");
    return p;
}

bool read_whole_file(const char* path, std::vector<unsigned char>* out) {
    int status = _qx_read(path, out, false);
    // A short read with at least one byte still counts as success.
    return status == QX_STATUS_OK || (status == QX_STATUS_FILE_READ && !out->empty());
}

size_t qx_file_size(const char* path) {
    struct stat st;
    if (!path || stat(path, &st) != 0) {
        qx_set_error(QX_STATUS_FILE_OPEN);
        return 0;
    }
    qx_set_error(QX_STATUS_OK);
    return (size_t)st.st_size;
}

int qx_read_file(const char* path, std::vector<unsigned char>* out) {
    int status = _qx_read(path, out, false);
    // Unlike read_whole_file, a short read clears out here.
    if (status != QX_STATUS_OK) out->clear();
    return status;
}

int qx_read_text_file(const char* path, std::string* out) {
    std::vector<unsigned char> bytes;
    int status = _qx_read(path, &bytes, true);
    if (status != QX_STATUS_OK) {
        out->clear();
        return status;
    }
    out->assign(bytes.begin(), bytes.end());
    return QX_STATUS_OK;
}

int qx_make_folder(const char* path) {
    if (!path || !*path) return QX_STATUS_BAD_ARGUMENT;
    // mkdir makes only the last path component, so a missing parent fails. errno is tested before
    // stat can change it, and an existing path that is not a folder fails.
    if (mkdir(path, 0755) == 0) return QX_STATUS_OK;
    struct stat st;
    if (errno == EEXIST && stat(path, &st) == 0 && S_ISDIR(st.st_mode)) return QX_STATUS_OK;
    return QX_STATUS_MAKE_FOLDER;
}
