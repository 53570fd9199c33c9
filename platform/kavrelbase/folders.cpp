#include <kavrel/base/folders.h>

#include <cstdlib>

namespace Kavrel {

const char* getKavrelFolderPath(eFolderType type) {
    if (type != FolderType_Libav) {
        return "";
    }
    // Code is loaded from this folder, so a privileged process must not take it from its caller.
    const char* folder = secure_getenv("KAVREL_LIBAV_DIR");
    return folder != nullptr && *folder != '\0' ? folder : KAVREL_DEFAULT_LIBAV_DIR;
}

}  // namespace Kavrel
