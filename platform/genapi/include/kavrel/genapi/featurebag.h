#pragma once

#include <kavrel/genapi/interfaces.h>

#include <iosfwd>

namespace GenApi {

/// The values of a node map's features, as a list of names and texts. It works on any implementation of the
/// interfaces, and holds the map's lock while it does. A bag belongs to one thread at a time.
class KAVREL_API CFeatureBag {
public:
    /// Takes every streamable feature that can be read and written at present, and returns the number of entries.
    ///
    /// A feature with a streamable selector is taken once for each value of the selector, which is put back afterwards.
    /// No further feature is begun once there are `maxEntries`, unless that is negative. `featureFilter`, unless null,
    /// names the features to take. What a node throws goes to the caller, and the bag is then as it was.
    std::int64_t StoreToBag(INodeMap* nodeMap, int maxEntries = -1, const gcstring_vector* featureFilter = nullptr);

    /// Writes the entries in order, going on after one that fails, and returns whether none failed. Each failure adds a
    /// text that begins with the feature's name to `errors`, unless that is null.
    ///
    /// Without `verify`, limits are not checked, and a feature that is missing or not writable is passed over.
    /// If a selector is not written, neither are the features that it selects.
    bool LoadFromBag(INodeMap* nodeMap, bool verify = true, gcstring_vector* errors = nullptr) const;

    struct SEntry {
        gcstring name;
        gcstring value;
    };

private:
    friend std::ostream& operator<<(std::ostream& out, const CFeatureBag& bag);
    friend std::istream& operator>>(std::istream& in, CFeatureBag& bag);

    std::vector<SEntry> m_entries;
    gcstring m_info;
};

/// Writes a header and a line of name, tab and value for each entry. Nothing is escaped, so an entry that would not
/// read back as itself, such as a value with a line feed, fails the stream.
KAVREL_API std::ostream& operator<<(std::ostream& out, const CFeatureBag& bag);

/// Replaces the entries with those up to the end of the stream. Throws RuntimeException if the header is missing;
/// a damaged entry fails the stream.
KAVREL_API std::istream& operator>>(std::istream& in, CFeatureBag& bag);

}  // namespace GenApi
