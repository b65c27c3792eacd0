// The program in a desktop window: the window shows the application's window with the map in
// it, closing it ends the program, leaving it for another program and coming back are the
// application's background and foreground, Ctrl with the arrows walks the fixed position.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/device/location_provider.h"
#include "kit/window/input_event.h"

namespace kit {
class DesktopWindow;
class Window;
class ScriptedLocationProvider;
struct DeviceProfile;
}  // namespace kit
class AppDelegate;

// One step of the fixed position towards north (Up), south, west or east: about 50 metres.
constexpr double kPositionStepMetres = 50;
std::optional<kit::LocationFix> steppedPosition(const kit::LocationFix& from, kit::InputKey key);

// The texts of the visible labels, fields and text views, top to bottom then left to right, one
// a line, written to the file (through a temporary file, so a reader never sees half of it).
bool writeVisibleTexts(kit::Window& window, const std::string& path);

// Opens the window for the delegate's application and wires it: frames are the window with the
// map drawn in (and their texts go to `textsFile` when one is named), `onClose` runs when the
// person closes it, and the position steps reach the location provider. Null (with the reason)
// when no window can be opened.
std::shared_ptr<kit::DesktopWindow> openDesktopSession(const std::shared_ptr<AppDelegate>& delegate,
                                                       const kit::DeviceProfile& profile,
                                                       std::shared_ptr<kit::ScriptedLocationProvider> location,
                                                       const std::string& textsFile,
                                                       std::function<void()> onClose, std::string& error);
