// Environment variables, and references to them in a path. All texts are UTF-8.
#pragma once

#include <string>

namespace Kavrel {

constexpr int kExpansionFailed = -1;

/// False, with `value` untouched, if the variable is not set.
bool GetEnvironmentVariableUtf8(const char* name, std::string& value);
/// The same for a name that may be empty.
bool LookupEnvironmentVariable(const char* name, std::string& value);

/// Replaces $(NAME) and %NAME% by the variable's value, or by nothing if it is not set, and returns how many there
/// were. "$$" becomes "$", and a "%" without a partner is doubled. If memory runs out, the text stays as it was and the
/// result is kExpansionFailed.
int ExpandEnvironmentReferences(std::string& text);

}  // namespace Kavrel
