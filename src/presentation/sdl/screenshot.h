#pragma once
// F12: the picture saved as two PNG files, at the screen's own size (320x200,
// or 640x480 for the title) and at the size the window shows it (its 4:3
// box, enlarged as the window enlarges it), in the screenshot folder
// (xdg_paths.h). The game's picture alone: never the pause's dimming.
#include <string>

#include "presentation/host/picture_fit.h"

namespace shootz {

struct Screenshot {
    bool saved = false;
    std::string folder;
    std::string nativeFile, windowFile;  // names within the folder
    std::string error;                   // why not, when not saved
};

// Saves the screen as it is now into `folder` (made when missing), named
// spronglehopper-YYYYMMDD-HHMMSS[-N].png and the same with -WIDTHxHEIGHT
// for `windowBox`'s size. Each file is written whole or not at all.
Screenshot saveScreenshot(const std::string& folder, PixelSize windowBox);

// What the window's title says about it.
std::string screenshotMessage(const Screenshot& shot);

}  // namespace shootz
