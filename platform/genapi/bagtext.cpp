// The text of a feature bag.
#include <kavrel/genapi/featurebag.h>

#include <istream>

#include "errors.h"

namespace GenApi {
namespace {

constexpr std::string_view kBagGuid = "{05D8C294-F295-4dfb-9D01-096BD04049F4}";
/// Marks a related format, which is recognised only to be refused.
constexpr std::string_view kBaggerGuid = "{4709CB3C-7322-4460-84C3-DA11DDA09939}";
constexpr std::string_view kVersion = "3.1.0";
/// Holds the first line, a name, or a comment, with its terminator.
constexpr std::size_t kLineBufferSize = 1024;

bool ReadsBack(const CFeatureBag::SEntry& entry) {
    const std::string& name = entry.name.str();
    return name.size() < kLineBufferSize && !name.starts_with('#') && name.find_first_of("\t\n") == std::string::npos &&
           entry.value.str().find('\n') == std::string::npos;
}

std::istream& SkipCommentLines(std::istream& in) {
    while (!in.eof() && in.peek() == '#') {
        in.ignore(kLineBufferSize, '\n');
    }
    return in;
}

/// Fails the stream if the text does not fit the line buffer.
std::string ReadUpTo(std::istream& in, char delimiter) {
    char buffer[kLineBufferSize] = {};
    in.getline(buffer, sizeof buffer, delimiter);
    return buffer;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const CFeatureBag& bag) {
    out << "# " << kBagGuid << '\n';
    if (!bag.m_info.empty()) {
        // A comment that is too long, or has a second line, would be read as an entry.
        const std::string_view info = std::string_view(bag.m_info).substr(0, kLineBufferSize - sizeof "# ");
        out << "# GenApi persistence file (version " << kVersion << ")\n# " << info.substr(0, info.find('\n')) << '\n';
    }
    for (const CFeatureBag::SEntry& entry : bag.m_entries) {
        if (!ReadsBack(entry)) {
            out.setstate(std::ios::failbit);
        }
        out << entry.name.c_str() << '\t' << entry.value.c_str() << '\n';
    }
    return out;
}

std::istream& operator>>(std::istream& in, CFeatureBag& bag) {
    if (in.eof()) {
        Throw(Error::kStreamAtEnd);
    }
    bag.m_entries.clear();
    const std::string header = ReadUpTo(in, '\n');
    if (header.find(kBagGuid) == std::string::npos) {
        Throw(header.find(kBaggerGuid) != std::string::npos ? Error::kBaggerStream : Error::kNoFeatureStream);
    }
    while (!SkipCommentLines(in).eof()) {
        std::string name = ReadUpTo(in, '\t');
        std::string value;
        if (!std::getline(in, value)) {
            break;
        }
        bag.m_entries.push_back({std::move(name), std::move(value)});
    }
    return in;
}

}  // namespace GenApi
