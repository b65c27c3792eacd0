// Loading "citylist" and "regionlist": provinces, cities, regions and the whole country.
#include <string_view>
#include <vector>

#include "engine/base/qx_status.h"
#include "engine/data/qx_table_loaders.h"
#include "engine/base/qx_table_text.h"

namespace {

const int kIdMax = 65535;  // city ids travel in 16 bits in "border.dat"
// Every format fault in these two lists is reported with the file-read status.
const int kDamaged = QX_STATUS_FILE_READ;

// One city line (the country's line has the same fields).
struct _qx_city_line {
    // Views into the caller's text, valid only while that text lives, so names are copied into the
    // store before it goes away.
    std::string_view name, latin, province_name, province_latin;
    double longitude, latitude;
    int province, number, id;
};

// Needs at least ten fields; field 6 is parsed but discarded. The text fields are stored only
// after every number has parsed, because the comma expression sits last in the && chain.
bool _qx_parse_city_line(std::string_view line, _qx_city_line* out) {
    std::vector<std::string_view> f = _qx_text_fields(line);
    int unused;
    return f.size() >= 10 && _qx_text_double(f[4], &out->longitude) &&
           _qx_text_double(f[5], &out->latitude) && _qx_text_int(f[6], &unused) &&
           _qx_text_int(f[7], &out->province) && _qx_text_int(f[8], &out->number) &&
           _qx_text_int(f[9], &out->id) &&
           (out->name = f[0], out->latin = f[1], out->province_name = f[2],
            out->province_latin = f[3], true);
}

// Fields in file order: id, city id, file name, name, folder, number.
struct _qx_region_line {
    int id, city_id, number;
    std::string_view file_name, name, folder;
};

bool _qx_parse_region_line(std::string_view line, _qx_region_line* out) {
    std::vector<std::string_view> f = _qx_text_fields(line);
    return f.size() >= 6 && _qx_text_int(f[0], &out->id) && _qx_text_int(f[1], &out->city_id) &&
           _qx_text_int(f[5], &out->number) &&
           (out->file_name = f[2], out->name = f[3], out->folder = f[4], true);
}

// Lines after the fixed header lines; blank lines (a final newline, say) are skipped.
std::vector<std::string_view> _qx_body(const std::vector<std::string_view>& lines, size_t from) {
    // Keeps the lines from index from onward that hold at least one field.
    std::vector<std::string_view> body;
    for (size_t i = from; i < lines.size(); ++i)
        if (!_qx_text_fields(lines[i]).empty()) body.push_back(lines[i]);
    return body;
}

// Works in two passes. The first parses and range-checks every line and finds the largest ids, so
// the tables can be sized once. For example, ids 1, 5 and 3 give a six-slot city table whose slots
// 0, 2 and 4 stay unused (id −1).
int _qx_fill_cities(const std::vector<std::string_view>& city_lines, _qx_name_store* store,
                    qx_resource_tables* t) {
    // First pass: the largest province index and city id, every value in range.
    std::vector<_qx_city_line> parsed(city_lines.size());
    int max_province = 0, max_id = 0;
    for (size_t i = 0; i < city_lines.size(); ++i) {
        _qx_city_line& c = parsed[i];
        if (!_qx_parse_city_line(city_lines[i], &c) || c.id < 1 || c.id > kIdMax ||
            c.province < 1 || c.province > kIdMax)
            return kDamaged;
        if (c.province > max_province) max_province = c.province;
        if (c.id > max_id) max_id = c.id;
    }
    // Second pass: the tables, cities chained per province in file order.
    t->cities.assign((size_t)max_id + 1, qx_city{-1, nullptr, nullptr, 0, 0, -1, 0, -1, 0, 0});
    t->provinces.assign((size_t)max_province + 1, qx_province{nullptr, nullptr, -1});
    // Tail of each province's chain, so each city is appended in file order without walking the
    // chain.
    std::vector<int> last_city((size_t)max_province + 1, -1);
    for (const _qx_city_line& c : parsed) {
        qx_city& city = t->cities[(size_t)c.id];
        if (city.id != -1) return kDamaged;  // the same id twice
        qx_province& province = t->provinces[(size_t)c.province];
        // A province takes its names from the first city line with its index; names given for that
        // index on later lines are ignored.
        if (!province.name) {
            province.name = store->add(c.province_name);
            province.latin = store->add(c.province_latin);
            if (!province.name || !province.latin) return kDamaged;
        }
        city = qx_city{c.id,
                       store->add(c.name),
                       store->add(c.latin),
                       c.longitude,
                       c.latitude,
                       -1,
                       0,
                       -1,
                       c.province,
                       c.number};
        // A null from the store is treated as damage, here and for every name below.
        if (!city.name || !city.latin) return kDamaged;
        int& last = last_city[(size_t)c.province];
        if (last == -1)
            province.first_city = c.id;
        else
            t->cities[(size_t)last].next_city = c.id;
        last = c.id;
    }
    return QX_STATUS_OK;
}

// The first line is the country's own region; its field 1 must be a number and is discarded. The
// remaining lines must carry ids 0, 1, 2 and so on in order, so a region's id equals its table
// index.
int _qx_fill_regions(const std::vector<std::string_view>& lines, _qx_name_store* store,
                     qx_resource_tables* t) {
    if (lines.empty()) return kDamaged;
    std::vector<std::string_view> f = _qx_text_fields(lines[0]);
    int unused;
    if (f.size() < 6 || !_qx_text_int(f[0], &t->country.region_id) ||
        !_qx_text_int(f[1], &unused) || !_qx_text_int(f[5], &t->country.number))
        return kDamaged;
    t->country.region_file = store->add(f[2]);
    t->country.region_name = store->add(f[3]);
    if (!t->country.region_file || !t->country.region_name) return kDamaged;

    std::vector<std::string_view> body = _qx_body(lines, 1);
    t->regions.reserve(body.size());
    // Sized from the city table, so this must run after _qx_fill_cities.
    std::vector<int> last_region(t->cities.size(), -1);
    for (const std::string_view& line : body) {
        _qx_region_line r;
        // An id out of sequence, such as 5 on the fourth body line, counts as damage.
        if (!_qx_parse_region_line(line, &r) || r.id != (int)t->regions.size()) return kDamaged;
        qx_region region{
            r.id, store->add(r.name), store->add(r.file_name), store->add(r.folder), r.number,
            -1,   r.city_id};
        if (!region.name || !region.file_name || !region.folder) return kDamaged;
        t->regions.push_back(region);
        // A region names a city that the list does not hold: kept, but no city lists it.
        if (r.city_id < 1 || (size_t)r.city_id >= t->cities.size() ||
            t->cities[(size_t)r.city_id].id == -1)
            continue;
        qx_city& city = t->cities[(size_t)r.city_id];
        int& last = last_region[(size_t)r.city_id];
        if (last == -1)
            city.first_region = r.id;
        else
            t->regions[(size_t)last].next_region = r.id;
        last = r.id;
        // Counts the regions chained to the city.
        ++city.region_count;
    }
    return QX_STATUS_OK;
}

}  // namespace

// The city list's first line gives the store size and its second line is skipped. Its third line
// is the country, and the cities follow; the region list is parsed after them.
int _qx_parse_city_and_region_lists(const std::vector<unsigned char>& city_bytes,
                                    const std::vector<unsigned char>& region_bytes,
                                    qx_resource_tables* t) {
    int status;
    // Owned copies, so the line and field views stay valid through both parses.
    std::string city_text(city_bytes.begin(), city_bytes.end());
    std::string region_text(region_bytes.begin(), region_bytes.end());
    std::vector<std::string_view> lines = _qx_text_lines(city_text);
    if (lines.size() < 3) return kDamaged;

    // Every kept name comes from these two files, so a larger store size is a damaged count.
    int store_size = 0;
    std::vector<std::string_view> first = _qx_text_fields(lines[0]);
    if (first.empty() || !_qx_text_int(first[0], &store_size) || store_size < 0 ||
        (size_t)store_size > city_bytes.size() + region_bytes.size())
        return kDamaged;
    // The store is sized once here and filled from offset 0.
    t->store.assign((size_t)store_size, '\0');
    _qx_name_store store{&t->store, 0};

    _qx_city_line country;
    if (!_qx_parse_city_line(lines[2], &country)) return kDamaged;
    t->country.name = store.add(country.name);
    t->country.latin = store.add(country.latin);
    // The country's folder is the fourth field of its line, where a city line carries its
    // province's Latin name.
    t->country.folder = store.add(country.province_latin);
    t->country.longitude = country.longitude;
    t->country.latitude = country.latitude;
    if (!t->country.name || !t->country.latin || !t->country.folder) return kDamaged;

    status = _qx_fill_cities(_qx_body(lines, 3), &store, t);
    if (status != QX_STATUS_OK) return status;
    // Regions go last because their chains index the city table.
    return _qx_fill_regions(_qx_text_lines(region_text), &store, t);
}
