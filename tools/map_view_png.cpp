// Draws the map view over a data folder, waits for the render threads to fill every
// visible tile and for the labels to settle, and writes the picture to PNG.
//   map_view_png RESOURCES DATA LONGITUDE LATITUDE ZOOM OUT.png [WIDTH HEIGHT] [--server HOST]
// RESOURCES is the engine resource folder, DATA the folder of the region files. With --server,
// data the map lacks is downloaded from the map-download server at HOST ("host:port") into
// DATA, which must then be a folder named "mapdata" (the Documents folder is its parent).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "context/skin_config_manage.h"
#include "context/skin_label_icon_source.h"
#include "engine/map_engine.h"
#include "engine/base/qx_frame.h"
#include "engine/base/qx_geometry.h"
#include "engine/draw/qx_style.h"
#include "kit/base/paths.h"
#include "kit/gfx/image.h"
#include "kit/gl/display_link.h"
#include "kit/gl/gl_display.h"
#include "kit/runloop/clock.h"
#include "kit/runloop/run_loop.h"
#include "mapdata/downloads/qx_map_download_service.h"
#include "context/server_url_list.h"
#include "render/base/geo_config.h"
#include "render/view/geo_map_view.h"
#include "render/tiles/geo_tile_thread_pool.h"
#include "render/labels/qx_label.h"
#include "tests/support/folder_map_engine_environment.h"

int main(int argc, char** argv) {
    std::string serverHost;
    if (argc >= 3 && !std::strcmp(argv[argc - 2], "--server")) {
        serverHost = argv[argc - 1];
        argc -= 2;
    }
    if (argc != 7 && argc != 9) {
        std::fprintf(stderr,
                     "usage: map_view_png RESOURCES DATA LONGITUDE LATITUDE ZOOM OUT.png [W H] "
                     "[--server HOST]\n");
        return 2;
    }
    const double lon = std::atof(argv[3]), lat = std::atof(argv[4]);
    const int zoom = std::atoi(argv[5]);
    const float width = argc == 9 ? std::atof(argv[7]) : 640,
                height = argc == 9 ? std::atof(argv[8]) : 1136;
    if (zoom < 5 || zoom > 18 || !(width > 0 && width <= 4096) || !(height > 0 && height <= 4096)) {
        std::fprintf(stderr, "map_view_png: zoom 5..18 and a size up to 4096 pixels\n");
        return 2;
    }
    auto* display = kit::GLDisplay::shared();
    if (!display || !display->hasFramebufferObjects()) {
        std::fprintf(stderr, "map_view_png: no OpenGL ES here\n");
        return 1;
    }
    applyRuntimeConfig();
    qx_style_install_hooks();
    std::shared_ptr<MapEngine> engine;
    std::shared_ptr<ServerUrlList> urls;
    std::string documents;
    if (serverHost.empty()) {
        if (int status = qx_init(argv[1], argv[2], 512); status != 0) {
            std::fprintf(stderr, "map_view_png: engine start failed with %d\n", status);
            return 1;
        }
    } else {
        const std::filesystem::path data = std::filesystem::absolute(argv[2]).lexically_normal();
        if (data.filename() != "mapdata" || !ServerUrlList::isValidHost(serverHost)) {
            std::fprintf(
                stderr,
                "map_view_png: --server needs a host:port and a DATA folder named mapdata\n");
            return 2;
        }
        auto environment = std::make_shared<testing_support::FolderMapEngineEnvironment>();
        environment->resources = argv[1];
        documents = data.parent_path().string();
        environment->documents = documents;
        engine = std::make_shared<MapEngine>(environment);  // starts the engine over DATA
        urls = std::make_shared<ServerUrlList>(
            [serverHost](std::string_view key) -> std::optional<std::string> {
                if (key == ServerUrlList::kDownloadHost.key) return serverHost;
                return std::nullopt;
            });
    }
    int64_t gx, gy;
    if (!qx_lonlat_to_global(lon, lat, &gx, &gy)) {
        std::fprintf(stderr, "map_view_png: position outside the map\n");
        return 2;
    }

    // Label icons and backgrounds come from the skin.
    SkinEnvironment skinEnvironment;
    skinEnvironment.makeNinePatch = SkinLabelIconSource::makeNinePatch;
    auto skin =
        SkinConfigManage::initWithFile(kit::Paths::resources() / "defaultSkin", skinEnvironment);
    std::unique_ptr<SkinLabelIconSource> labelIcons;
    if (skin) labelIcons = std::make_unique<SkinLabelIconSource>(*skin);
    qxLabel::setIconSource(labelIcons.get());

    // A virtual clock gives frames on demand; the render threads run in real time.
    kit::VirtualClock clock;
    int status = 0;
    {
        GeoMapView::Options options;
        options.startThreads = false;
        GeoMapView view(kit::Rect(0, 0, width, height), options);
        // With a server, missing data goes to the downloader, whose thread starts before the
        // render threads; its outcomes stop reaching the pool before the view goes.
        std::unique_ptr<qxMapDownloadService> downloader;
        std::shared_ptr<MapDownloadTaskForwarder> forwarder;
        if (engine) {
            GeoTileThreadPool* pool = view.tileThreadPool.get();
            forwarder = std::make_shared<MapDownloadTaskForwarder>(
                [pool] { pool->doDownloadSuccess(); }, [pool] { pool->doDownloadFailed(); });
            downloader =
                std::make_unique<qxMapDownloadService>(MapDataContext{urls, engine, documents});
            downloader->onDownloadDone = [] { kit::RunLoop::main().post([] {}); };
            pool->lostDataHandler = downloader->lostDataHandler(forwarder);
            downloader->startThread();
        }
        if (view.tileThreadPool) view.tileThreadPool->startAllThreads();
        auto downloads = [&] { return downloader ? downloader->downloadsDone() : 0ul; };
        // Mercator pixels at this zoom: x east and y north of the world's centre.
        const double tiles = std::ldexp(1.0, 24 - zoom), half = std::ldexp(1.0, zoom - 1);
        view.zoomLevel = zoom;
        view.renderMap(GeoUtil::handlePortrayMapRequest(
            {(gx / tiles - half) * 512, (half - gy / tiles) * 512}, zoom));
        view.fadingStartTime = clock.now() - 1;
        view.startAnimation();
        auto frame = [&] { clock.advance(kit::DisplayLink::kRefreshInterval); };
        frame();
        // Frames until a while passes with no new tile and no finished download.
        for (int i = 0; i < 200; ++i) {
            const unsigned long stored = view.tileThreadPool->tilesStored();
            const unsigned long done = downloads();
            if (!kit::RunLoop::main().runUntil(
                    [&] {
                        return view.tileThreadPool->tilesStored() > stored || downloads() > done;
                    },
                    3))
                break;
            frame();
        }
        // Labels take at most 8 new textures a frame and fade in; the loop pauses once they rest.
        for (int i = 0; i < 300 && !view.isPaused(); ++i) frame();
        frame();
        auto image = view.captureView();
        if (!image || !image->writePng(argv[6])) {
            std::fprintf(stderr, "map_view_png: cannot write %s\n", argv[6]);
            status = 1;
        } else {
            std::printf("map view (%lu tiles) written to %s\n", view.tileThreadPool->tilesStored(),
                        argv[6]);
        }
        if (downloader)
            std::printf("downloads from %s: %lu\n", serverHost.c_str(),
                        downloader->downloadsDone());
        if (forwarder) forwarder->detach();
        // The icon textures go while the view's context is current.
        if (skin) skin->mapIconPool().removeAllObjects();
        view.tileThreadPool->stopAllThreads();
    }
    qxLabel::setIconSource(nullptr);
    if (engine)
        engine.reset();  // stops the engine
    else
        qx_destroy();
    kit::RunLoop::main().discardAll();
    return status;
}
