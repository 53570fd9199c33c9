#include "video/environment.h"

#include <cstdlib>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>

namespace Kavrel {
namespace {

/// Takes a reference from the start of `rest`, if there is one, and returns its name.
std::optional<std::string> TakeReference(std::string_view& rest, std::string_view opening, char closing) {
    if (!rest.starts_with(opening)) {
        return std::nullopt;
    }
    const std::size_t end = rest.find(closing, opening.size());
    if (end == std::string_view::npos || end == opening.size()) {
        return std::nullopt;
    }
    std::string name(rest.substr(opening.size(), end - opening.size()));
    rest.remove_prefix(end + 1);
    return name;
}

/// Takes a character or a doubled sign from the start of `rest`, and returns what stands for it.
std::string_view TakeLiteral(std::string_view& rest) {
    const std::string_view literal = rest.starts_with('%') ? "%%" : rest.substr(0, 1);
    rest.remove_prefix(rest.starts_with("$$") || rest.starts_with("%%") ? 2 : 1);
    return literal;
}

/// A text too short for a reference keeps its "$" signs, and a doubled "%" counts as if it were one.
int ExpandShortText(std::string& text) {
    const std::size_t percent = text.find('%');
    if (percent == std::string::npos || text == "%%") {
        return 0;
    }
    text.insert(percent, 1, '%');
    return 1;
}

int ExpandLongText(std::string& text) {
    std::string expanded;
    int references = 0;
    for (std::string_view rest = text; !rest.empty();) {
        const auto name = rest.starts_with('%') ? TakeReference(rest, "%", '%') : TakeReference(rest, "$(", ')');
        if (!name) {
            expanded += TakeLiteral(rest);
            continue;
        }
        if (std::string value; LookupEnvironmentVariable(name->c_str(), value)) {
            expanded += value;
        }
        ++references;
    }
    text = std::move(expanded);
    return references;
}

}  // namespace

bool GetEnvironmentVariableUtf8(const char* name, std::string& value) {
    // The values say where code is loaded from, so a privileged process must not take them from its caller.
    const char* found = secure_getenv(name);
    if (found == nullptr) {
        return false;
    }
    value = found;
    return true;
}

bool LookupEnvironmentVariable(const char* name, std::string& value) {
    return *name != '\0' && GetEnvironmentVariableUtf8(name, value);
}

int ExpandEnvironmentReferences(std::string& text) {
    constexpr std::size_t kShortestReference = 3;
    try {
        return text.size() < kShortestReference ? ExpandShortText(text) : ExpandLongText(text);
    } catch (const std::exception&) {
        return kExpansionFailed;
    }
}

}  // namespace Kavrel
