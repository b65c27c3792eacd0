// Engine frame: start and stop, per-thread error code and render context.
#include "engine/base/qx_frame.h"

#include <cairo.h>
#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/base/qx_cache.h"
#include "engine/data/qx_cities.h"
#include "engine/data/qx_region_marks.h"
#include "engine/base/qx_status.h"

qx_engine_state g_qx_engine;

namespace {

qx_style_load_fn g_style_load = nullptr;
qx_style_unload_fn g_style_unload = nullptr;

thread_local int t_error = 0;

// Copies a folder path, dropping one trailing separator; false when missing or too long.
bool _qx_copy_folder(char* out, const char* path) {
    if (!path) return false;
    size_t n = strlen(path);
    if (n == 0 || n > QX_PATH_MAX - 1) return false;
    memcpy(out, path, n + 1);
    if (n > 1 && (out[n - 1] == '/' || out[n - 1] == '\\')) out[n - 1] = '\0';
    return true;
}

void _qx_context_release(qx_render_context* c) {
    if (c->release_drawing) c->release_drawing(c);
    c->drawing = nullptr;
    if (c->tile_list && g_qx_caches.tile_lists) {
        std::lock_guard<std::mutex> guard(g_qx_caches.tile_lists->mutex);
        qx_lru_cache_return(g_qx_caches.tile_lists, c->tile_list_key);
    }
    c->tile_list = nullptr;
    if (c->cr) cairo_destroy(c->cr);
    if (c->surface) cairo_surface_destroy(c->surface);
    c->cr = nullptr;
    c->surface = nullptr;
    for (qx_point_array& a : c->scratch) qx_point_array_reset(&a);
    qx_point_array_reset(&c->label_points);
    free(c->read_buffer);
    free(c->text_buffer);
}

void _qx_context_zero(qx_render_context* c) {
    memset(c, 0, sizeof(*c));
    for (qx_point_array& a : c->scratch) qx_point_array_reset(&a);
    qx_point_array_reset(&c->label_points);
}

// The thread's context. Freed at the thread's end through a pthread key rather than by a
// thread_local with a destructor: registering such a destructor takes the dynamic loader's lock,
// so a thread's first use would wait out whatever library another thread is loading (the GL
// driver, during the start).
thread_local qx_render_context* t_context = nullptr;

void _qx_context_free(void* p) {
    auto* c = static_cast<qx_render_context*>(p);
    _qx_context_release(c);
    free(c);
    t_context = nullptr;
}

// Null when the system has no key left: contexts then live until the process ends.
const pthread_key_t* _qx_context_key() {
    static pthread_key_t key;
    static const bool made = pthread_key_create(&key, _qx_context_free) == 0;
    return made ? &key : nullptr;
}

}  // namespace

void qx_set_style_hooks(qx_style_load_fn load, qx_style_unload_fn unload) {
    g_style_load = load;
    g_style_unload = unload;
}

int qx_get_error() { return t_error; }
void qx_set_error(int code) { t_error = code; }

int qx_init(const char* resource_folder, const char* data_folder, int tile_size) {
    qx_engine_state state{};
    if (!_qx_copy_folder(state.resource_folder, resource_folder) ||
        !_qx_copy_folder(state.data_folder, data_folder) || tile_size < 1)
        return QX_STATUS_BAD_ARGUMENT;
    if (g_qx_engine.initialised) qx_destroy();
    // Marks kept for another data folder say nothing of this one's files.
    _qx_region_marks_forget_all();
    g_qx_engine = state;
    if (qx_caches_create() != QX_STATUS_OK) return QX_STATUS_NO_MEMORY;
    g_qx_engine.tile_size = tile_size;
    if (qx_render_context* c = qx_render_context_get()) {
        _qx_context_release(c);
        _qx_context_zero(c);
    }
    g_qx_engine.initialised = true;
    // A bad style file must not leave the engine without its city and region
    // tables: both are loaded, and the first failure is reported.
    int status = _qx_resource_tables_load(g_qx_engine.resource_folder);
    if (g_style_load) {
        int style_status = g_style_load(g_qx_engine.resource_folder);
        if (status == QX_STATUS_OK) status = style_status;
    }
    return status;
}

void qx_destroy() {
    _qx_region_marks_forget_all();
    _qx_resource_tables_free();
    if (g_style_unload) g_style_unload();
    g_qx_engine = qx_engine_state{};
}

qx_render_context* qx_render_context_get() {
    if (!t_context) {
        qx_render_context* c = (qx_render_context*)calloc(1, sizeof(qx_render_context));
        if (!c) return nullptr;
        _qx_context_zero(c);
        if (const pthread_key_t* key = _qx_context_key()) pthread_setspecific(*key, c);
        t_context = c;
    }
    return t_context;
}

int qx_render_context_init(unsigned char* pixels, int shift, bool draw) {
    if (shift < 0 || shift > 16) return QX_STATUS_BAD_ARGUMENT;
    qx_render_context* c = qx_render_context_get();
    if (!c) return QX_STATUS_NO_MEMORY;
    _qx_context_release(c);
    _qx_context_zero(c);
    int tile = g_qx_engine.tile_size;
    c->shift = shift;
    c->unit = 1 << shift;
    c->scale = (float)tile / (float)c->unit;
    c->scaled = c->unit != tile;
    if (draw) {
        if (!pixels || tile < 1) return QX_STATUS_BAD_ARGUMENT;
        c->pixels = pixels;
        int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, tile);
        c->surface =
            cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, tile, tile, stride);
        if (cairo_surface_status(c->surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(c->surface);
            c->surface = nullptr;
            return QX_STATUS_NO_MEMORY;
        }
        c->cr = cairo_create(c->surface);
        cairo_set_antialias(c->cr, CAIRO_ANTIALIAS_FAST);
    }
    c->width = c->height = tile;
    c->clip_min_x = c->clip_min_y = -tile / 2;
    c->clip_max_x = c->clip_max_y = tile + tile / 2;
    return QX_STATUS_OK;
}

void qx_render_context_destroy() {
    if (!t_context) return;
    if (const pthread_key_t* key = _qx_context_key()) pthread_setspecific(*key, nullptr);
    _qx_context_free(t_context);
}

unsigned char* qx_context_read_buffer() {
    qx_render_context* c = qx_render_context_get();
    if (!c) return nullptr;
    if (!c->read_buffer) c->read_buffer = (unsigned char*)calloc(1, QX_READ_BUFFER_SIZE);
    return c->read_buffer;
}

char* qx_context_text_buffer() {
    qx_render_context* c = qx_render_context_get();
    if (!c) return nullptr;
    if (!c->text_buffer) c->text_buffer = (char*)calloc(1, QX_TEXT_BUFFER_SIZE);
    return c->text_buffer;
}

void qx_context_add_lost_data(int region_id, int offset, int length, int type) {
    qx_render_context* c = qx_render_context_get();
    if (!c || c->lost_count >= QX_LOST_DATA_MAX) return;
    c->lost[c->lost_count++] = _qx_lostdata{region_id, offset, length, type};
}

void qx_clear_render_results() {
    qx_render_context* c = qx_render_context_get();
    if (!c) return;
    if (c->clear_results) c->clear_results(c);
    qx_point_array_reset(&c->label_points);
}
