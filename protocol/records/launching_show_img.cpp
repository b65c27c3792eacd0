/*
 * Reads the launch image's address and display window from the pairs of an answer map, skipping
 * any pair whose value is not a string.
 */
#include "protocol/records/launching_show_img.h"

#include "context/auxiliary_func.h"
#include "context/context.h"
#include "protocol/xobject.h"

void LaunchingShowImg::parseLaunchingShowImg(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto text = xobject_cast<Xstring>(pair.xObject);
        if (!text) continue;
        switch (pair.key) {
        case 1: {
            // An absent or empty address leaves imgUrl as it was.
            if (!text->string || text->string->empty()) break;
            Context& context = Context::current();
            // Asks for 1536 by 2048 on an iPad, 640 by 1136 on screens taller than 480, and 640 by
            // 960 otherwise.
            int w = 640, h = 960;
            if (context.isIpad()) {
                w = 1536;
                h = 2048;
            } else if (context.screenHeight() > 480) {
                h = 1136;
            }
            imgUrl = AuxiliaryFunc::composeUrl(text->string, w, h);
            break;
        }
        case 2:
            startTime = text->string;
            break;
        case 3:
            endTime = text->string;
            break;
        default:
            break;
        }
    }
}
