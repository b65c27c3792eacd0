// Applying downloaded suggestion-list packages: a full list or differences to the stored one.
// Everything is inflated and checked in memory first and the new files are renamed into place
// only then, so a damaged package or a difference that does not fit leaves the stored list as it was.
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/qx_log.h"
#include "engine/data/qx_suggest.h"
#include "engine/data/qx_suggest_files.h"

namespace {

enum {
    QX_PACKAGE_HEAD = 28,
    QX_PACKAGE_MAGIC = 31348,
    // Bounds for outside sizes: lists indexed by 16-bit record numbers stay far below them.
    QX_PACKAGE_MAX_BYTES = 64 << 20,
    QX_PACKAGE_MAX_PART = 16 << 20,
    QX_DIFF_OP_HEAD = 6,
    QX_DIFF_INSERT = 1,
    QX_DIFF_DELETE = 2,
    QX_INFLATE_PIECE = 64 << 10,
};

struct _qx_package {
    uint32_t kind;
    uint32_t index_len, short_len, long_len;
    std::vector<uint8_t> data;  // inflated: index, short part, long part
};

bool _qx_read_package(const std::string& path, _qx_package* package) {
    std::vector<uint8_t> bytes;
    if (!_qx_suggest_read_file(path, QX_PACKAGE_MAX_BYTES, &bytes)) {
        QX_LOG(QX_LOG_ERROR, "error: %s\n", strerror(errno ? errno : ENOENT));
        return false;
    }
    if (bytes.size() < QX_PACKAGE_HEAD) return false;
    const uint8_t* h = bytes.data();
    uint32_t z = _qx_le32(h + 24);
    if (_qx_le16(h + 20) != QX_PACKAGE_MAGIC || h[22] != 1 || h[23] != 0 ||
        bytes.size() - QX_PACKAGE_HEAD != z)
        return false;
    package->kind = _qx_le32(h);
    package->index_len = _qx_le32(h + 8);
    package->short_len = _qx_le32(h + 12);
    package->long_len = _qx_le32(h + 16);
    if (package->index_len > 4 + size_t(QX_SUGGEST_INDEX_RECORD) * QX_SUGGEST_MAX_KEYS ||
        package->short_len > QX_PACKAGE_MAX_PART || package->long_len > QX_PACKAGE_MAX_PART)
        return false;
    const size_t total = size_t(package->index_len) + package->short_len + package->long_len;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_in = bytes.data() + QX_PACKAGE_HEAD;
    zs.avail_in = z;
    // The output grows with what the stream really holds, never past the stated parts plus one
    // byte, which tells a stream that inflates to more.
    int rc = Z_OK;
    std::vector<uint8_t>& out = package->data;
    while (rc == Z_OK && out.size() <= total) {
        size_t have = out.size();
        size_t piece = std::min<size_t>(QX_INFLATE_PIECE, total + 1 - have);
        out.resize(have + piece);
        zs.next_out = out.data() + have;
        zs.avail_out = uInt(piece);
        rc = inflate(&zs, Z_NO_FLUSH);
        out.resize(have + piece - zs.avail_out);
        if (rc == Z_BUF_ERROR && zs.avail_out == 0) rc = Z_OK;  // output piece full: go on
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END && out.size() == total;
}

// Applies a difference to an old list into `out`; false when it does not fit the old list.
bool _qx_apply_diff(const uint8_t* diff, size_t diff_len, const std::vector<uint8_t>& old,
                    size_t record, std::vector<uint8_t>* out) {
    if (old.size() % record != 0) return false;
    size_t old_count = old.size() / record;
    size_t cursor = 0;  // next old record to copy
    size_t pos = 0;
    out->clear();
    while (pos < diff_len) {
        if (diff_len - pos < QX_DIFF_OP_HEAD) return false;
        const uint8_t* op = diff + pos;
        size_t at = size_t(op[0]) | size_t(op[1]) << 8 | size_t(op[2]) << 16;
        uint8_t kind = op[3];
        size_t count = _qx_le16(op + 4);
        pos += QX_DIFF_OP_HEAD;
        if (at < cursor || at > old_count) return false;
        out->insert(out->end(), old.begin() + cursor * record, old.begin() + at * record);
        cursor = at;
        if (kind == QX_DIFF_INSERT) {
            if (count * record > diff_len - pos) return false;
            out->insert(out->end(), diff + pos, diff + pos + count * record);
            pos += count * record;
        } else if (kind == QX_DIFF_DELETE) {
            if (count > old_count - cursor) return false;
            cursor += count;
        }
    }
    out->insert(out->end(), old.begin() + cursor * record, old.end());
    return true;
}

bool _qx_write_temp(const std::string& path, const uint8_t* bytes, size_t len) {
    std::string temp = path + ".tmp";
    FILE* f = fopen(temp.c_str(), "wb");
    if (!f) {
        QX_LOG(QX_LOG_ERROR, "error: %s\n", strerror(errno));
        return false;
    }
    bool ok = (len == 0 || fwrite(bytes, 1, len, f) == len);
    ok = (fclose(f) == 0) && ok;
    if (!ok) {
        QX_LOG(QX_LOG_ERROR, "error: %s\n", strerror(errno));
        std::error_code ec;
        std::filesystem::remove(temp, ec);
    }
    return ok;
}

}  // namespace

int qx_suggest_apply_update(int city_id, const char* folder) {
    if (!folder) return 0;
    _qx_package package;
    if (!_qx_read_package(std::string(folder) + "/" + std::to_string(city_id), &package)) return 0;

    struct Target {
        std::string path;
        const uint8_t* bytes;
        size_t len;
    };
    std::vector<Target> targets;
    const uint8_t* index = package.data.data();
    const uint8_t* parts[2] = {index + package.index_len,
                               index + package.index_len + package.short_len};
    const size_t part_lens[2] = {package.short_len, package.long_len};
    const _qx_suggest_file files[2] = {QX_SUGGEST_SHORT_FILE, QX_SUGGEST_LONG_FILE};
    const size_t records[2] = {QX_SUGGEST_SHORT_RECORD, QX_SUGGEST_LONG_RECORD};
    std::vector<uint8_t> patched[2];

    targets.push_back({_qx_suggest_path(folder, QX_SUGGEST_INDEX_FILE, city_id), index,
                       package.index_len});
    for (int i = 0; i < 2; ++i) {
        std::string path = _qx_suggest_path(folder, files[i], city_id);
        if (package.kind == 0) {
            targets.push_back({path, parts[i], part_lens[i]});
            continue;
        }
        if (part_lens[i] == 0) continue;  // no difference for this list
        // A difference needs the list it was made for; without it the update cannot apply.
        std::vector<uint8_t> old;
        if (!_qx_suggest_read_file(path, QX_PACKAGE_MAX_PART, &old) ||
            !_qx_apply_diff(parts[i], part_lens[i], old, records[i], &patched[i]))
            return 0;
        targets.push_back({path, patched[i].data(), patched[i].size()});
    }

    size_t written = 0;
    for (; written < targets.size(); ++written) {
        const Target& t = targets[written];
        if (!_qx_write_temp(t.path, t.bytes, t.len)) break;
    }
    std::error_code ec;
    if (written < targets.size()) {
        for (size_t i = 0; i < written; ++i) std::filesystem::remove(targets[i].path + ".tmp", ec);
        return 0;
    }
    for (const Target& t : targets) {
        std::filesystem::rename(t.path + ".tmp", t.path, ec);
        if (ec) {
            QX_LOG(QX_LOG_ERROR, "error: %s\n", ec.message().c_str());
            return 0;
        }
    }
    return 1;
}
