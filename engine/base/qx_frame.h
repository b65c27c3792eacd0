// Engine frame: process-wide state, start and stop, per-thread error code and render context.
#pragma once

#include <cstdint>

#include "engine/base/qx_point_array.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

enum { QX_PATH_MAX = 256 };  // each folder path has at most 255 characters

struct qx_engine_state {
    char resource_folder[QX_PATH_MAX];
    char data_folder[QX_PATH_MAX];
    int tile_size;
    bool initialised;
};
extern qx_engine_state g_qx_engine;

// Style loading belongs to the style module; qx_init calls the loader registered here (before the
// resource tables) and qx_destroy the unloader. Without a loader no style is read.
typedef int (*qx_style_load_fn)(const char* resource_folder);
typedef void (*qx_style_unload_fn)();
void qx_set_style_hooks(qx_style_load_fn load, qx_style_unload_fn unload);

// 0, QX_STATUS_BAD_ARGUMENT for a missing or too long path, or the load step's code.
int qx_init(const char* resource_folder, const char* data_folder, int tile_size);
// Frees the resource tables and styles; the caches stay.
void qx_destroy();

// The calling thread's error code (zero when first touched).
int qx_get_error();
void qx_set_error(int code);

// One missing or damaged piece of a region, as handed to the downloader.
struct _qx_lostdata {
    int32_t region_id;
    int32_t offset;  // absolute file offset; 0 with length 0: the whole file or meta is missing
    int32_t length;
    int32_t type;  // 0 missing, 1 damaged and to be fetched again
};

enum { QX_LOST_DATA_MAX = 100, QX_TILE_REGION_MAX = 32 };

struct qx_render_context;
typedef void (*qx_context_hook)(qx_render_context* context);

struct qx_render_context {
    int shift;    // level shift, always 8 in the engine
    int unit;     // tile extent in engine units
    float scale;  // tile size / unit
    bool scaled;

    unsigned char* pixels;  // the caller's buffer when drawing
    cairo_surface_t* surface;
    cairo_t* cr;

    int width, height;                                   // the drawing extent
    int clip_min_x, clip_min_y, clip_max_x, clip_max_y;  // half a tile of margin on every side

    // The current tile and its boxes in engine units (grown by 16 units for the second).
    int tile_x, tile_y, tile_zoom;
    int32_t tile_box[4];
    int32_t tile_box_grown[4];
    int data_level, level_index, level_delta;
    const void* style_set;
    const void* style_entry;

    int region_ids[QX_TILE_REGION_MAX];
    int region_count;

    // The loaded tile list, held in the tile-list cache under tile_list_key.
    void* tile_list;
    int32_t tile_list_key[3];

    _qx_lostdata lost[QX_LOST_DATA_MAX];
    int lost_count;

    qx_point_array scratch[2];
    qx_point_array label_points;

    // Feature chains, labels, string pool and buildings belong to the drawing modules; they hang
    // their record here with the hooks that clear its results and release it.
    void* drawing;
    qx_context_hook clear_results;
    qx_context_hook release_drawing;

    unsigned char* read_buffer;  // 4096 bytes, on first use
    char* text_buffer;           // 1024 bytes, on first use
};

enum { QX_READ_BUFFER_SIZE = 4096, QX_TEXT_BUFFER_SIZE = 1024 };

// The calling thread's context, created zero-filled on first use; nullptr only without memory.
// A thread-exit hook frees it.
qx_render_context* qx_render_context_get();

// Zeroes the thread's context and sets it up; with `draw`, a cairo ARGB32 surface over `pixels`
// (tile size × tile size) and a context on it. 0, QX_STATUS_BAD_ARGUMENT or QX_STATUS_NO_MEMORY.
int qx_render_context_init(unsigned char* pixels, int shift, bool draw);
// Frees everything the thread's context holds and detaches it from the thread.
void qx_render_context_destroy();

// The thread's 4096-byte read buffer and 1024-byte text buffer, allocated on first use.
unsigned char* qx_context_read_buffer();
char* qx_context_text_buffer();

// Records a missing piece in the thread's lost-data list; records beyond 100 are dropped.
void qx_context_add_lost_data(int region_id, int offset, int length, int type);
// Frees the calling thread's render results (labels, string pool, point pool); the context stays.
void qx_clear_render_results();
