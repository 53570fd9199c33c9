#pragma once

#include <cstdio>  // jpeglib.h needs it first

#include <jerror.h>
#include <jpeglib.h>

#include "codecs/jumpguard.h"

namespace Kavrel::Win {

/// Error handling for libjpeg that prints nothing, and fails the guarded step in place of ending the process.
struct SJpegErrors : jpeg_error_mgr, CJumpGuard {
    SJpegErrors() : jpeg_error_mgr() {
        jpeg_std_error(this);
        error_exit = [](j_common_ptr codec) { Of(codec).Fail(); };
        output_message = [](j_common_ptr) {};
    }

    template <class Codec>
    static SJpegErrors& Of(Codec* codec) {
        return *static_cast<SJpegErrors*>(codec->err);
    }
};

}  // namespace Kavrel::Win
