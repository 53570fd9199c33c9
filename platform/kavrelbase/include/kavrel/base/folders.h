#pragma once

#include <kavrel/base/api.h>

namespace Kavrel {

enum eFolderType : int {
    /// The MP4 libraries: the environment variable KAVREL_LIBAV_DIR if it is set, else where the build found them.
    FolderType_Libav = 2,
};

/// A folder of the SDK in UTF-8, or the empty text for an unknown kind. Valid until the environment changes.
KAVREL_BASE_API const char* getKavrelFolderPath(eFolderType type);

}  // namespace Kavrel
