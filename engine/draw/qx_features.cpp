// Feature references of a tile list: line pieces linked across data tiles, rings cut, type chains.
#include <algorithm>
#include <cstring>

#include "engine/draw/qx_draw.h"

namespace {

bool same_point(const _qx_point& a, const _qx_point& b) {
    return a.x == b.x && a.y == b.y && ((a.z == 1) == (b.z == 1));
}

const _qx_point& first_point(const qx_feature_ref& r) { return r.tile->points[(size_t)r.f->point_start]; }
const _qx_point& last_point(const qx_feature_ref& r) {
    return r.tile->points[(size_t)(r.f->point_start + r.f->point_count - 1)];
}

// Same type, same 1-bit value, and both unnamed or both named with equal name bytes.
bool may_link(const qx_feature_ref& a, const qx_feature_ref& b) {
    if (a.f->type != b.f->type || a.f->value1 != b.f->value1) return false;
    if (a.f->has_name != b.f->has_name) return false;
    if (!a.f->has_name) return true;
    int la = a.f->name_len > 0 ? a.f->name_len : 0, lb = b.f->name_len > 0 ? b.f->name_len : 0;
    return la == lb && memcmp(a.tile->names.data() + a.f->name_pos, b.tile->names.data() + b.f->name_pos,
                              (size_t)la) == 0;
}

void link(std::vector<qx_feature_ref>& refs, int e, int f) {
    qx_feature_ref& re = refs[(size_t)e];
    qx_feature_ref& rf = refs[(size_t)f];
    if (re.next < 0 && rf.prev < 0 && same_point(last_point(re), first_point(rf))) {
        re.next = f;
        rf.prev = e;
    } else if (rf.next < 0 && re.prev < 0 && same_point(last_point(rf), first_point(re))) {
        rf.next = e;
        re.prev = f;
    }
}

// Blocks of 2^s data tiles that touch or overlap (borders included).
bool blocks_touch(const qx_decoded_tile* a, const qx_decoded_tile* b) {
    int64_t sa = (int64_t)1 << a->block_shift, sb = (int64_t)1 << b->block_shift;
    return a->block_x <= b->block_x + sb && b->block_x <= a->block_x + sa && a->block_y <= b->block_y + sb &&
           b->block_y <= a->block_y + sa;
}

// Candidates are keys (type << 32 | reference index), sorted: only pieces of one type can
// link, and within a type the pairs are tried in feature order, as a plain double loop would.
int key_index(uint64_t key) { return (int)(uint32_t)key; }
uint32_t key_type(uint64_t key) { return (uint32_t)(key >> 32); }

void link_within(std::vector<qx_feature_ref>& refs, const std::vector<uint64_t>& cand) {
    for (size_t i = 0; i < cand.size(); ++i) {
        for (size_t j = i + 1; j < cand.size(); ++j) {
            if (key_type(cand[j]) != key_type(cand[i])) break;
            int a = key_index(cand[i]), b = key_index(cand[j]);
            if (may_link(refs[(size_t)a], refs[(size_t)b])) link(refs, a, b);
        }
    }
}

void link_across(std::vector<qx_feature_ref>& refs, const std::vector<uint64_t>& earlier,
                 const std::vector<uint64_t>& cur) {
    size_t j0 = 0;
    for (size_t i = 0; i < earlier.size(); ++i) {
        uint32_t type = key_type(earlier[i]);
        while (j0 < cur.size() && key_type(cur[j0]) < type) ++j0;
        for (size_t j = j0; j < cur.size() && key_type(cur[j]) == type; ++j) {
            int a = key_index(earlier[i]), b = key_index(cur[j]);
            if (may_link(refs[(size_t)a], refs[(size_t)b])) link(refs, a, b);
        }
    }
}

}  // namespace

void _qx_build_chains(qx_drawing* d, const qx_decoded_tile* const* tiles, int tile_count, int zoom,
                      int data_level, bool named_only) {
    std::vector<qx_feature_ref>& refs = d->refs;
    refs.clear();
    // The candidate lists stay on the drawing state from render to render.
    std::vector<std::vector<uint64_t>>& candidates = d->candidates;
    if (candidates.size() < (size_t)(tile_count > 0 ? tile_count : 0)) candidates.resize((size_t)tile_count);
    for (int t = 0; t < tile_count; ++t) {
        const qx_decoded_tile* tile = tiles[t];
        std::vector<uint64_t>& cand = candidates[(size_t)t];
        cand.clear();
        for (const qx_feature& f : tile->features) {
            if (named_only && !f.has_name) continue;
            if (f.point_count == 0) continue;
            if (f.mergeable) cand.push_back((uint64_t)f.type << 32 | (uint32_t)refs.size());
            refs.push_back(qx_feature_ref{tile, &f});
        }
        std::sort(cand.begin(), cand.end());
        link_within(refs, cand);
        for (int u = 0; u < t; ++u)
            if (blocks_touch(tiles[u], tile)) link_across(refs, candidates[(size_t)u], cand);
    }

    const int n = (int)refs.size();
    const int types = d->style ? d->style->type_num : 0;
    d->chains.assign((size_t)types, qx_type_chain{});
    qx_feature_ref* r = refs.data();
    for (int i = 0; i < n; ++i) {
        // A ring of pieces has no head: cut it before the piece where the walk returns. A cut
        // here changes only this piece's link back, so heads can be taken in the same walk.
        if (r[i].prev >= 0) {
            int p = r[i].prev;
            for (int steps = 0; p >= 0 && p != i && steps < n; ++steps) p = r[p].prev;
            if (p == i) {
                r[r[i].prev].next = -1;
                r[i].prev = -1;
            }
        }
        if (r[i].prev >= 0 || r[i].f->type >= types) continue;
        int c = r[i].f->zoom_offset;
        if (data_level == 16 && c != 0 && zoom - 16 < c) continue;
        qx_type_chain& ch = d->chains[r[i].f->type];
        if (ch.tail >= 0) r[ch.tail].next_of_type = i;
        else ch.head = i;
        ch.tail = i;
    }
}
