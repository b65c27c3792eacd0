// Feature references of a tile list: line pieces linked across data tiles, rings cut, type chains.
#include <algorithm>
#include <cstring>

#include "engine/qx_draw.h"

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

// Candidate lists sorted by type (stable, so feature order holds within a type): only pieces
// of one type can link, and the pairs are tried in the same order as a plain double loop.
void link_within(std::vector<qx_feature_ref>& refs, const std::vector<int>& cand) {
    for (size_t i = 0; i < cand.size(); ++i) {
        for (size_t j = i + 1; j < cand.size(); ++j) {
            if (refs[(size_t)cand[j]].f->type != refs[(size_t)cand[i]].f->type) break;
            if (may_link(refs[(size_t)cand[i]], refs[(size_t)cand[j]])) link(refs, cand[i], cand[j]);
        }
    }
}

void link_across(std::vector<qx_feature_ref>& refs, const std::vector<int>& earlier, const std::vector<int>& cur) {
    size_t j0 = 0;
    for (size_t i = 0; i < earlier.size(); ++i) {
        int type = refs[(size_t)earlier[i]].f->type;
        while (j0 < cur.size() && refs[(size_t)cur[j0]].f->type < type) ++j0;
        for (size_t j = j0; j < cur.size() && refs[(size_t)cur[j]].f->type == type; ++j)
            if (may_link(refs[(size_t)earlier[i]], refs[(size_t)cur[j]])) link(refs, earlier[i], cur[j]);
    }
}

}  // namespace

void _qx_build_chains(qx_drawing* d, const qx_decoded_tile* const* tiles, int tile_count, int zoom,
                      int data_level, bool named_only) {
    std::vector<qx_feature_ref>& refs = d->refs;
    refs.clear();
    std::vector<std::vector<int>> candidates((size_t)(tile_count > 0 ? tile_count : 0));
    for (int t = 0; t < tile_count; ++t) {
        const qx_decoded_tile* tile = tiles[t];
        std::vector<int>& cand = candidates[(size_t)t];
        for (const qx_feature& f : tile->features) {
            if (named_only && !f.has_name) continue;
            if (f.point_count == 0) continue;
            refs.push_back(qx_feature_ref{tile, &f});
            if (f.mergeable) cand.push_back((int)refs.size() - 1);
        }
        std::stable_sort(cand.begin(), cand.end(),
                         [&](int a, int b) { return refs[(size_t)a].f->type < refs[(size_t)b].f->type; });
        link_within(refs, cand);
        for (int u = 0; u < t; ++u)
            if (blocks_touch(tiles[u], tile)) link_across(refs, candidates[(size_t)u], cand);
    }

    int n = (int)refs.size();
    // A ring of pieces has no head: cut it before the piece where the walk returns.
    for (int i = 0; i < n; ++i) {
        int p = refs[(size_t)i].prev;
        for (int steps = 0; p >= 0 && p != i && steps < n; ++steps) p = refs[(size_t)p].prev;
        if (p == i) {
            int before = refs[(size_t)i].prev;
            refs[(size_t)before].next = -1;
            refs[(size_t)i].prev = -1;
        }
    }

    int types = d->style ? d->style->type_num : 0;
    d->chains.assign((size_t)types, qx_type_chain{});
    for (int i = 0; i < n; ++i) {
        qx_feature_ref& r = refs[(size_t)i];
        if (r.prev >= 0 || r.f->type >= types) continue;
        int c = r.f->zoom_offset;
        if (data_level == 16 && c != 0 && zoom - 16 < c) continue;
        qx_type_chain& ch = d->chains[r.f->type];
        if (ch.tail >= 0) refs[(size_t)ch.tail].next_of_type = i;
        else ch.head = i;
        ch.tail = i;
    }
}
