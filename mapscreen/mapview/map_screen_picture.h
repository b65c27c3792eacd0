// A picture of the window with the map in it: the map is drawn with OpenGL, which the view
// renderer does not see, so the map's own picture stands in for it while the window is drawn.
#pragma once

#include <memory>

namespace kit {
class Image;
class Window;
}  // namespace kit
class MapView;

std::shared_ptr<kit::Image> renderWindowWithMap(kit::Window& window, MapView* map, float scale);
