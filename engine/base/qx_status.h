// Engine status codes: returned by engine operations or left in the calling thread's error code.
#pragma once

enum {
    QX_STATUS_OK = 0,
    QX_STATUS_NO_MEMORY = 1,
    QX_STATUS_REGION_ID_RANGE = 3,  // region id out of range when opening a region file
    QX_STATUS_REGION_MISSING = 4,   // region data file missing
    QX_STATUS_FILE_OPEN = 5,        // a file could not be opened or examined
    QX_STATUS_FILE_READ = 6,        // a file read failed or was short; a damaged resource table
    QX_STATUS_REGION_WRITE = 7,     // a region write was short
    QX_STATUS_FILE_SEEK = 8,        // a seek in a region file failed
    QX_STATUS_MAKE_FOLDER = 9,      // a folder could not be created
    QX_STATUS_FILE_EMPTY = 10,      // a resource file is empty
    QX_STATUS_BAD_ARGUMENT = 11,    // missing or too long path, bad region id, negative level shift
    QX_STATUS_TILE_NOT_INDEXED = 13,  // the tile is not in the region index
    QX_STATUS_TILE_NOT_DOWNLOADED = 14,
    QX_STATUS_TILE_DAMAGED = 15,       // check byte mismatch, bad counts, decoder failure
    QX_STATUS_BITS_END = 16,           // a bit reader ran past the end of its buffer
    QX_STATUS_POINT_FILTERED = 17,     // decoder-internal: a point skipped by the level filter
    QX_STATUS_UNKNOWN_TYPE = 18,       // decoder-internal: a feature of an unknown new type skipped
    QX_STATUS_NO_POINTS = 19,          // a feature without points
    QX_STATUS_ZOOM_OUT_OF_STYLE = 20,  // the zoom lies outside the style entry's zoom range
    QX_STATUS_CHECK_FOREIGN = 21,      // a region's ".chk" file does not belong to its data file
    QX_STATUS_NO_PLACE = 22,           // no place found near the point
    QX_STATUS_META_MALFORMED = 23,     // a downloaded region meta file is malformed
    QX_STATUS_STYLE_UNREADABLE = 24,   // the style file cannot be read or lacks an element
};
