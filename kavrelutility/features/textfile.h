// Text files, whose lines end in CR LF on disk and in LF in memory.
#pragma once

#include <optional>
#include <string>

namespace Kavrel {

/// Takes either line end. Nothing if the file cannot be opened, or read to its end.
std::optional<std::string> ReadTextFile(const char* fileName);

enum EWriteResult { WriteResult_Written, WriteResult_NotOpened, WriteResult_Failed };

/// After a failed write, a file holds what it held before, and a new one is gone, as far as the system allows.
EWriteResult WriteTextFile(const char* fileName, std::string_view text);

}  // namespace Kavrel
