// Internal: the tile marks of regions built by this process, kept as their bytes are written, so
// counting a region being downloaded need not read its data file back.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/data/qx_region_file.h"

// A region just built into the data file (dev, ino): every tile of `layout` (which has the built
// bitmap) is missing. Replaces what was kept for the region.
void _qx_region_marks_built(const qx_open_region* layout, const std::vector<unsigned char>& bitmap,
                            dev_t dev, ino_t ino);
// `n` bytes were written at `offset` of the open region's data file: the marks of the tiles
// whose last byte they hold follow them. A file other than the kept one drops the region.
void _qx_region_marks_written(const qx_open_region* region, uint64_t offset,
                              const unsigned char* bytes, size_t n);
// Forgets the region: its file was removed, rebuilt or written uncertainly.
void _qx_region_marks_forget(int region_id);
// Forgets every region (the engine starts or stops).
void _qx_region_marks_forget_all();
// The marks of the open region's tiles in index order (1: missing) when they are kept for its
// data file; false when its file must be read.
bool _qx_region_marks_get(const qx_open_region* region, std::vector<unsigned char>* missing);
