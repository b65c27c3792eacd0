// Loads the WebKit module the first time a web view asks for the engine, and not before.
#pragma once

namespace kit {

class WebEngine;

// Whether the engine may be used at all (the program turns it on where a display exists).
void setWebEngineEnabled(bool enabled);
// The one engine of the process, loaded on the first call; null when it is not enabled or cannot
// be loaded (no display, no module): then it says why once on standard error.
WebEngine* sharedWebEngine();

}  // namespace kit
