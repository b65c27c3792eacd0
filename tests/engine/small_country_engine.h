// An engine started over the small test country's resource tables in a fresh folder.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/qx_frame.h"
#include "tests/support/resource_builder.h"
#include "tests/support/temp_dir.h"

struct SmallCountryEngine {
    testing_support::TempDir dir;
    explicit SmallCountryEngine(const testing_support::ResourceBuilder& country =
                                    testing_support::ResourceBuilder::smallCountry()) {
        country.write(dir / "res");
        qx_set_style_hooks(nullptr, nullptr);  // the tables alone; drawing tests install styles
        status = qx_init((dir / "res").c_str(), (dir / "data").c_str(), 512);
    }
    ~SmallCountryEngine() { qx_destroy(); }
    int status;
};
