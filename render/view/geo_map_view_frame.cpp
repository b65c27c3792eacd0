// The frame loop: one frame draws the tile records it has (the previous tile level under the
// current one while that fades in), buildings, the declared label, shape and pin passes and the
// scale bar, hands the missing tiles to the render threads and pauses when nothing moves.
#include <atomic>
#include <cmath>

#include "kit/gl/gl_context.h"
#include "render/base/geo_config.h"
#include "render/view/geo_map_view.h"
#include "render/tiles/geo_tile_thread_pool.h"
#include "render/labels/qx_scale_view.h"
#include "render/tiles/qx_tile_info.h"

namespace {

// Event ids passed to executeEventListeners when a turn or tilt animation ends.
constexpr int32_t kEventZRotationEnd = 6;
constexpr int32_t kEventXRotationEnd = 7;

// Corner coordinates in the same order as the four strip vertices built in drawTexturedQuad.
const GLbyte kTexCoords[8] = {0, 0, 0, 1, 1, 0, 1, 1};

// A tile whose record is already in tileInfos, with its column and row offset from the centre
// tile.
struct PresentTile {
    GeoTile tile;
    std::shared_ptr<qxTileInfo> info;
    int32_t x, y;
};

// The alpha byte is ignored. Callers set the colour after their clear, so it takes effect at the
// next clear.
void setClearColor(uint32_t argb) {
    glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                 (argb & 0xFF) / 255.0f, 1.0f);
}

}  // namespace

// Draws a square of the given side centred on (cx, cy) from client arrays. It needs the vertex and
// texture-coordinate arrays enabled and no array buffer bound.
void GeoMapView::drawTexturedQuad(GLuint tex, float cx, float cy, float side) {
    const float h = side / 2;
    const GLfloat v[8] = {cx - h, cy - h, cx - h, cy + h, cx + h, cy - h, cx + h, cy + h};
    glBindTexture(GL_TEXTURE_2D, tex);
    glVertexPointer(2, GL_FLOAT, 0, v);
    glTexCoordPointer(2, GL_BYTE, 0, kTexCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Returns the first and last column and row offsets, relative to the centre tile, that reach into
// the region mapMode allows around the screen centre at scale D. Tile centres sit at whole
// multiples of the tile size from the offset, hence the half-tile terms. Example: D=1, no offset,
// XL=XR=1.5 tiles gives columns -1 to 1.
GeoMapView::TileSpan GeoMapView::visibleTileSpan(float D) const {
    const float TS = static_cast<float>(TILE_SIZE);
    const float XR = mapMode.displaySizeConvXR, XL = mapMode.displaySizeConvXL;
    const float YB = mapMode.displaySizeConvYB, YT = mapMode.displaySizeConvYT;
    const GeoXYFloat d = centerDelta;
    return {geoClampToInt32(std::floor((-D * d.x - XL) / (D * TS) + 0.5)),
            geoClampToInt32(std::ceil((XR - D * d.x) / (D * TS) - 0.5)),
            geoClampToInt32(std::floor((-D * d.y - YT) / (D * TS) + 0.5)),
            geoClampToInt32(std::ceil((YB - D * d.y) / (D * TS) - 0.5))};
}

void GeoMapView::requestVisibleTiles() {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    if (!centerXY || !tileThreadPool || !tileInfos) return;
    const int32_t z = centerXYZ.z;
    const auto [xmin, xmax, ymin, ymax] =
        visibleTileSpan(static_cast<float>(std::pow(2.0, static_cast<double>(zoomLevel) - z)));
    std::vector<GeoTile> tiles;
    for (auto& layer : mapLayers) {
        if (!layer->visible) continue;
        for (int32_t y = ymin; y <= ymax; ++y) {
            for (int32_t x = xmin; x <= xmax; ++x) {
                GeoTile tile = layer->createTile();
                // Screen rows grow downward while tile rows grow upward, hence centerXYZ.y - y.
                tile.xyz() = {GeoUtil::indexXMod(centerXYZ.x + x, z), centerXYZ.y - y, z};
                if (tileInfos->containsKey(tile)) continue;
                // The priority is the Manhattan distance from the centre tile.
                tile.setDistanceFromCenter(std::abs(x) + std::abs(y));
                // In the order a first frame, with nothing panned yet, asks for them.
                tiles.insert(tiles.begin(), std::move(tile));
            }
        }
    }
    if (!tiles.empty()) tileThreadPool->addRequestTiles(std::move(tiles));
}

void GeoMapView::resetEasingRecord() {
    EasingRecord& e = easingRecord;
    e.decelerateRate = DECELERATE_RATE;
    e.speed = 0;
    e.startMoveTime = 0;
    e.movedDistance = 0;
    e.direction = {0, 0};
    // drawFrame copies the listener first, because this clears it.
    e.listener.reset();
    e.targetPosition.reset();
    e.actionStop = false;
    e.isPanning = false;
}

void GeoMapView::zoomingStep(bool& zoomAnimating, bool& zoomJustDone, bool& moving,
                             bool& movingJustDone) {
    const double t = now();
    ZoomingRecord& z = zoomingRecord;
    // A timed zoom approaches the target level linearly at z.speed, then lands exactly on it and
    // clears the record. zoomViewTo may still decline a step.
    if (z.digitalZooming) {
        const double r = z.digitalZoomEndTime - t;
        double level = z.zoomToLevel;
        if (r > 0) {
            level -= r * z.speed;
            zoomAnimating = true;
        } else {
            zoomJustDone = true;
        }
        try {
            zoomViewTo(static_cast<float>(level), z.zoomCenterXY);
        } catch (const GeoException& e) {
            GeoLogger::warn(geoFormat("MapView drawFrame zoomView e.name:%s,e.reason:%s",
                                      e.name.c_str(), e.reason.c_str()));
        }
        if (t >= z.digitalZoomEndTime) zoomingRecord = ZoomingRecord{};
        return;
    }
    EasingRecord& e = easingRecord;
    // A fling runs only while it has speed.
    if (!(DECELERATE_RATE > 0 && e.speed > 0)) return;
    if (e.actionStop) {
        movingJustDone = true;
        resetEasingRecord();
        return;
    }
    // Speed decays as speed·rate^(elapsed/TIME_SCALE). The distance covered so far is
    // TIME_SCALE·(speed − v)/(−ln rate), and each frame moves the part not yet moved. Example:
    // rate 0.5, TIME_SCALE 1, speed 100: after one unit v is 50 and about 72.1 has been covered.
    double v = e.speed * std::pow(e.decelerateRate, (t - e.startMoveTime) / e.TIME_SCALE);
    const double lnRate = std::log(e.decelerateRate);
    double step = 0;
    if (v > e.CUTOFF_SPEED) {
        step = -(e.TIME_SCALE * (e.speed - v)) / lnRate - e.movedDistance;
        e.movedDistance += static_cast<float>(step);
        moving = true;
    } else {
        v = 0;
        movingJustDone = true;
        // Below the cutoff a pan moves the remaining distance up to the cutoff speed, while other
        // flings stop where they are.
        step = e.isPanning ? -(e.TIME_SCALE * (e.speed - e.CUTOFF_SPEED)) / lnRate - e.movedDistance
                           : 0;
    }
    moveViewX(static_cast<float>(e.direction.x * step), static_cast<float>(e.direction.y * step),
              e.isPanning ? 13.0f : zoomLevel);
    if (v <= 0) resetEasingRecord();
}

void GeoMapView::drawFrame() {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    // Keeps drawingFrame_ set for the whole call, early returns included.
    struct Drawing {
        std::atomic<bool>& flag;
        explicit Drawing(std::atomic<bool>& f) : flag(f) { flag = true; }
        ~Drawing() { flag = false; }
    } drawing(drawingFrame_);
    // Before the GL driver is in, the frame is only put off: the frame loop keeps asking. With
    // the driver found missing nothing will ever be drawn, and the loop rests.
    if (!finishGLSetUp(false)) {
        if (!loadedGL_) pauseView();
        return;
    }
    releaseRetiredTiles();
    // Without a centre the frame only clears to the background and pauses the loop.
    if (!centerXY) {
        setFramebuffer();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        setClearColor(BACKGROUND_COLOR);
        pauseView();
        presentFramebuffer();
        ++framesDrawn_;
        return;
    }
    // The animation steps may drop the listeners from their records.
    const auto easingListener = easingRecord.listener;
    const auto zoomingListener = zoomingRecord.listener;
    setFramebuffer();
    // With no drawable the frame is dropped without presenting or pausing.
    if (!drawable_) return;

    bool xRotating = false, xRotationJustDone = false, zRotating = false,
         zRotationJustDone = false, zoomAnimating = false, zoomJustDone = false, moving = false,
         movingJustDone = false, pinAnimating = false, stillAnimating = false;
    // Animations step before the matrices are built, so this frame already shows their new angles,
    // zoom and centre.
    whenXRotating(xRotating, xRotationJustDone);
    whenZRotating(zRotating, zRotationJustDone);
    zoomingStep(zoomAnimating, zoomJustDone, moving, movingJustDone);

    const float W = static_cast<float>(displaySize.x), H = static_cast<float>(displaySize.y);
    const float TS = static_cast<float>(TILE_SIZE);
    const int32_t z = centerXYZ.z;
    const double t = now();

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustumf(-W / 2, W / 2, -H / 2, H / 2, static_cast<float>(mapMode.nearZ),
               static_cast<float>(mapMode.farZ + 1));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(-W / 2, H / 2, -static_cast<float>(mapMode.middleZ));
    // The frustum and the 180-degree flip put the origin at the top left with y growing down, at
    // middleZ depth. The matrix pushed here is later used for the scale bar.
    glRotatef(180, 1, 0, 0);
    glPushMatrix();  // the screen matrix
    // Scale, tilt and turn about the screen centre: the same projection that positionToScreenXY
    // and screenXYToScreenXYConv compute by hand.
    const float s = mapMode.scale();
    glTranslatef(W / 2, H / 2, 0);
    glScalef(s, s, s);
    glRotatef(mapMode.xRotation(), 1, 0, 0);
    glRotatef(mapMode.zRotation(), 0, 0, 1);
    glTranslatef(-W / 2, -H / 2, 0);

    glClearStencil(0);
    glClearDepthf(1);
    // The depth buffer serves the buildings alone: it is cleared when the frame first draws one
    // (a clear of it costs about a sixth of a steady frame on the software driver).
    glClear(GL_COLOR_BUFFER_BIT);
    // drawBuildingsPreLayer clears the depth buffer the first time it is needed in this frame.
    depthCleared_ = false;
    setClearColor(BACKGROUND_COLOR);

    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4f(1, 1, 1, 1);
    glLineWidth(1);
    glPointSize(1);
    glDisable(GL_BLEND);

    // Missing tiles collect here and are sent after drawing, unless a zoom is animating.
    std::vector<GeoTile> requestTiles;
    // Only the first visible layer fills drawingTiles.
    drawingTiles.clear();
    // Scale from grid level to display. Example: zoom 12.5 on grid 13 gives about 0.707.
    const float D = static_cast<float>(std::pow(2.0, static_cast<double>(zoomLevel) - z));

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The label priority list is rebuilt each frame from the tiles present.
    if (clearPriorityLabels) clearPriorityLabels();

    bool firstVisible = true;
    bool getNew = true;
    bool drewTile = false;
    for (auto& layerPtr : mapLayers) {
        GeoMapLayer& layer = *layerPtr;
        if (!layer.visible) continue;
        const GeoXYFloat d = centerDelta;
        const auto [xmin, xmax, ymin, ymax] = visibleTileSpan(D);
        std::vector<PresentTile> present;
        std::vector<GeoXYZ> presentIndices;
        if (xmax < xmin || ymax < ymin) {
            layer.mainLayerDrawPercent = 0;
        } else {
            for (int32_t y = ymin; y <= ymax; ++y) {
                for (int32_t x = xmin; x <= xmax; ++x) {
                    GeoTile tile = layer.createTile();
                    tile.xyz() = {GeoUtil::indexXMod(centerXYZ.x + x, z), centerXYZ.y - y, z};
                    if (firstVisible) drawingTiles.push_back(tile.copy());
                    auto info = tileInfos->objectForKey(tile);
                    if (info && *info) {
                        if (addLabelsToPriorityLabels) addLabelsToPriorityLabels((*info)->labels());
                        presentIndices.push_back(tile.xyz());
                        present.push_back({std::move(tile), *info, x, y});
                    } else {
                        tile.setDistanceFromCenter(std::abs(x) + std::abs(y));
                        // The side the content last shifted towards goes last: what is being
                        // revealed is drawn first.
                        if (y * panDirection.y >= 1 || x * panDirection.x >= 1) {
                            requestTiles.push_back(std::move(tile));
                        } else {
                            requestTiles.insert(requestTiles.begin(), std::move(tile));
                        }
                    }
                }
            }
            // Share of the span that has records. Example: 6 of 9 gives about 0.67. The 64-bit
            // product avoids overflow when spans are clamped.
            layer.mainLayerDrawPercent =
                static_cast<float>(present.size()) /
                static_cast<float>((int64_t{xmax} - xmin + 1) * (int64_t{ymax} - ymin + 1));
        }

        glDisable(GL_DEPTH_TEST);
        // Tile textures are opaque and replace the fragment's colour, keeping its alpha: a tile
        // drawn at full alpha needs no blending, which would only read back every pixel it
        // covers to give the same picture. Only tiles still fading in blend.
        glDisable(GL_BLEND);
        // The fallback snapshot is drawn first, beneath this layer's current tiles.
        drawZoomLayer(layer, presentIndices, xmin, xmax, ymin, ymax, t);
        bool blending = false;

        glPushMatrix();
        glTranslatef(W / 2, H / 2, 0);
        // Scales the current grid about the screen centre by D.
        glScalef(D, D, 1);
        glTranslatef(-W / 2, -H / 2, 0);
        for (const PresentTile& p : present) {
            const GLuint tex = tileTextureOf(*p.info);
            // Tiles with no texture are logged and skipped, and do not count towards drewTile.
            if (tex == 0) {
                GeoLogger::warn(geoFormat("MapView drawFrame texture 0:%s",
                                          p.tile.description().c_str()));
                continue;
            }
            float alpha = 1;
            // Every tile shares one fade started by zoomViewTo. f is clamped to 1, with NaN caught
            // as well. Alpha runs from 30/255 up to 1. Example: halfway through, alpha is
            // (112.5+30)/255, about 0.56.
            if (FADE_DURATION > 0) {
                double f = (t - fadingStartTime) / FADE_DURATION;
                if (!(f <= 1)) f = 1;
                if (f < 1) stillAnimating = true;
                alpha = static_cast<float>((225 * f + 30) / 255);
            }
            if (alpha < 1 && !blending) {
                glEnable(GL_BLEND);
                blending = true;
            }
            glColor4f(1, 1, 1, alpha);
            const float cx = W / 2 + d.x + p.x * TS, cy = H / 2 + d.y + p.y * TS;
            drawTexturedQuad(tex, cx, cy, TS);
            drewTile = true;
            const float left = cx - TS / 2, top = cy - TS / 2;
            // Tiles whose top-left corner lies within one tile of the screen, in unscaled grid
            // units, are passed to the building pass.
            if (left >= -TS && left <= W + TS && top >= -TS && top <= H + TS) {
                drawnTiles.push_back(p.info);
            }
        }
        glEnable(GL_BLEND);
        glColor4f(1, 1, 1, 1);
        drawBuildingsPreLayer();
        // drawnTiles lasts for one layer only.
        drawnTiles.clear();

        // New labels are held back during a zoom animation. They are fetched when a touch has
        // rested more than 0.05 since the last move. During a move or touch they are fetched only
        // if a turn, tilt or zoom just ended or isZoom is set. In every other case they are
        // fetched.
        if (zoomAnimating) {
            getNew = false;
        } else if (touching && t - lastMoveTime > 0.05 && !touchBegin && !moving &&
                   !beginMoving) {
            getNew = true;
        } else if ((moving || touching) && !movingJustDone) {
            getNew = zRotationJustDone || isZoom || xRotationJustDone || zoomJustDone;
        } else {
            getNew = true;
        }
        // A true return keeps the loop running. isZoom stays set until a fetch happens.
        if (labelPass && labelPass(D, getNew, getNew)) stillAnimating = true;
        if (getNew) isZoom = false;
        glPopMatrix();
        glColor4f(1, 1, 1, 1);
        firstVisible = false;
    }
    glDisable(GL_BLEND);

    // beginMoving is cleared on its fifth frame: counts 0 to 3 step up, and 4 resets and clears. A
    // count of 5 or more only resets.
    if (beginMoving) {
        if (movingCount >= 5) {
            movingCount = 0;
        } else if (movingCount == 4) {
            movingCount = 0;
            beginMoving = false;
        } else {
            ++movingCount;
        }
    }
    executeEventListeners(kEventMapRefreshed, std::any());

    // Display-pixel Mercator coordinates of the screen's top-left corner. y adds H/2 because
    // Mercator y grows upward.
    const double topLeftX = static_cast<double>(D) * centerXY->x - W / 2;
    const double topLeftY = static_cast<double>(D) * centerXY->y + H / 2;
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    // Shapes draw untextured with blending on, and overlays draw textured with blending off. A
    // true return from overlaysPass keeps the loop awake.
    if (shapesPass) shapesPass(topLeftX, topLeftY);
    glColor4f(1, 1, 1, 1);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    if (overlaysPass) pinAnimating = overlaysPass(topLeftX, topLeftY);
    // The info window is never made visible, so nothing of it is drawn.

    glPopMatrix();
    // Back at the screen matrix: the scale bar is scaled but neither tilted nor turned.
    glPushMatrix();
    glTranslatef(W / 2, H / 2, 0);
    glScalef(s, s, s);
    glTranslatef(-W / 2, -H / 2, 0);
    if (scaleView) {
        const auto centre = getCenterPosition();
        scaleView->renderGLWithZoomLevel(zoomLevel,
                                         centre ? static_cast<float>(centre->lat()) : 0.0f, z);
    }
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);

    // The loop keeps running while anything animates, or while a touch holds labels back.
    if (zoomAnimating || moving || xRotating || zRotating || stillAnimating ||
        (!getNew && touching) || pinAnimating) {
        resumeView();
    } else {
        pauseView();
    }
    // Tiles skipped during a zoom animation are gathered again by the next frame.
    if (!zoomAnimating && !requestTiles.empty() && tileThreadPool) {
        tileThreadPool->addRequestTiles(std::move(requestTiles));
    }
    // Uses the listeners copied before the animation steps, since those steps may have cleared the
    // records.
    if (movingJustDone) {
        const auto p = getCenterPosition();
        if (easingListener && easingListener->callback() && p) easingListener->callback()(this, *p);
        if (p) sendMoveEndMsgWithParam(*p);
    }
    if (zoomJustDone) {
        if (zoomingListener && zoomingListener->callback()) {
            zoomingListener->callback()(this, zoomLevel);
        }
        executeEventListeners(kEventZoomEnd, zoomLevel);
    }
    // Fires only when the final step changed the angle. A target already reached on the previous
    // frame fires nothing.
    if (zRotationJustDone && mapMode.zRotation() != lastZRotation) {
        executeEventListeners(kEventZRotationEnd, mapMode.zRotation());
    }
    if (xRotationJustDone && mapMode.xRotation() != lastXRotation) {
        executeEventListeners(kEventXRotationEnd, mapMode.xRotation());
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    presentFramebuffer();
    ++framesDrawn_;
    if (drewTile) ++framesWithTiles_;

    // When a zoom animation stopped without finishing on its target, a fractional level is snapped
    // to the nearest whole level about the screen centre. Example: 12.4 becomes 12.
    if (lastZooming && !zoomAnimating && !zoomJustDone && zoomLevel != std::round(zoomLevel)) {
        zoomViewTo(std::round(zoomLevel), {W / 2, H / 2});
    }
    lastZooming = zoomAnimating;
}

void GeoMapView::drawZoomLayer(GeoMapLayer& layer, const std::vector<GeoXYZ>& present,
                               int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax,
                               double t) {
    // Draws the layer's snapshot grid from an earlier level, scaled to the current zoom. It does
    // nothing without a snapshot, or once the main grid is complete and the fade is over.
    if (!layer.centerXY) {
        layer.zoomLayerDrawPercent = 0;
        return;
    }
    const bool fadeOver = t - fadingStartTime >= FADE_DURATION;
    if (layer.mainLayerDrawPercent >= 1 && fadeOver) {
        layer.zoomLayerDrawPercent = 0;
        return;
    }
    const float W = static_cast<float>(displaySize.x), H = static_cast<float>(displaySize.y);
    const double TS = TILE_SIZE;
    const int32_t z = centerXYZ.z, lz = layer.centerXYZ.z;
    const GeoXYDouble lc = *layer.centerXY;
    const GeoXYFloat ld = layer.centerDelta;
    // k takes the current centre to the snapshot level, u and v are the snapshot centre's offset
    // from it, and tt scales the snapshot level to the display.
    const double k = std::pow(2.0, lz - z);
    const double tt = std::pow(2.0, static_cast<double>(zoomLevel) - lz);
    const double u = lc.x - k * centerXY->x, v = lc.y - k * centerXY->y;
    const double XR = mapMode.displaySizeConvXR, XL = mapMode.displaySizeConvXL;
    const double YB = mapMode.displaySizeConvYB, YT = mapMode.displaySizeConvYT;
    const int32_t x0 = geoClampToInt32(std::floor((-XL - tt * (u + ld.x)) / (tt * TS) + 0.5));
    const int32_t x1 = geoClampToInt32(std::ceil((XR - tt * (u + ld.x)) / (tt * TS) - 0.5));
    const int32_t y0 = geoClampToInt32(std::floor((-YT - tt * (ld.y - v)) / (tt * TS) + 0.5));
    const int32_t y1 = geoClampToInt32(std::ceil((YB - tt * (ld.y - v)) / (tt * TS) - 0.5));
    // The span is clipped to mapMode's grid limits, but the coverage share below still divides by
    // the unclipped span.
    const int32_t cx0 = std::max(x0, -mapMode.gridSizeConvXL);
    const int32_t cx1 = std::min(x1, mapMode.gridSizeConvXR);
    const int32_t cy0 = std::max(y0, -mapMode.gridSizeConvYT);
    const int32_t cy1 = std::min(y1, mapMode.gridSizeConvYB);
    if (cx1 < cx0 || cy1 < cy0) {
        layer.zoomLayerDrawPercent = 0;
        return;
    }
    glPushMatrix();
    glTranslatef(W / 2, H / 2, 0);
    glScalef(static_cast<float>(tt), static_cast<float>(tt), 1);
    // Moves the snapshot by its centre offset. v is subtracted because Mercator y grows upward.
    glTranslatef(static_cast<float>(u - W / 2), static_cast<float>(-H / 2 - v), 0);
    int64_t count = 0;
    for (int32_t y = cy0; y <= cy1; ++y) {
        for (int32_t x = cx0; x <= cx1; ++x) {
            GeoTile tile = layer.createTile();
            tile.xyz() = {GeoUtil::indexXMod(layer.centerXYZ.x + x, lz), layer.centerXYZ.y - y, lz};
            auto info = tileInfos->objectForKey(tile);
            const GLuint tex = info && *info ? tileTextureOf(**info) : 0;
            if (tex == 0) continue;
            // After the fade, a snapshot tile hidden by current tiles is skipped but still counted
            // as covered.
            if (fadeOver && GeoUtil::covered(tile.xyz(), present, z, centerXYZ.x + xmin,
                                              centerXYZ.y - ymax, centerXYZ.x + xmax,
                                              centerXYZ.y - ymin)) {
                ++count;
                continue;
            }
            drawTexturedQuad(tex, W / 2 + ld.x + x * static_cast<float>(TS),
                             H / 2 + ld.y + y * static_cast<float>(TS), static_cast<float>(TS));
            ++count;
        }
    }
    glPopMatrix();
    // Example: 4 of 8 span tiles drawn or covered gives 0.5, which zoomViewTo weighs against the
    // main grid.
    layer.zoomLayerDrawPercent = static_cast<float>(
        static_cast<double>(count) / ((int64_t{y1} - y0 + 1) * (int64_t{x1} - x0 + 1)));
}

void GeoMapView::drawBuildingsPreLayer() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    // Building indices run far past the four shared texture coordinates.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    // The depth buffer is cleared at most once a frame, and only when a drawn tile has building
    // points.
    if (!depthCleared_) {
        for (const auto& info : drawnTiles) {
            if (info->buildingPointNum() == 0) continue;
            glClear(GL_DEPTH_BUFFER_BIT);
            depthCleared_ = true;
            break;
        }
    }
    const GeoXYDouble centre{displaySize.x / 2.0, displaySize.y / 2.0};
    // The first pass with GL_LESS leaves the nearest building depth at each pixel. The GL_EQUAL
    // pass then redraws only those nearest fragments.
    for (const auto& info : drawnTiles) info->drawBuildingsAtCenter(centre, centerXYZ, centerDelta, 1);
    glDepthFunc(GL_EQUAL);
    // No stencil buffer: the stencil settings of the second pass have no effect.
    for (const auto& info : drawnTiles) info->drawBuildingsAtCenter(centre, centerXYZ, centerDelta, 1);
    // Unbinding lets later tile draws read their client-memory arrays rather than treat the
    // pointers as buffer offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    // Restores the texturing state that the next layer's tile quads need.
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glColor4f(1, 1, 1, 1);
}
