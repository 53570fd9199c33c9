#include "cameras.h"
#include "comparison.h"

namespace Kavrel::Test {
namespace {

TEST(Peer, SeesTheSimulatedCameraAsTheOtherEngineDoes) {
    CPeerCamera camera;
    COurMap ours(camera.GetOwnDescription(), camera);
    CComparison comparison(ours, camera, 50);
    // Its register holds neither its on nor its off value. Only the off value is false to us, as to other nodes that
    // read it; the other engine takes only the on value as true.
    comparison.Tolerate([](const std::string& name, std::string& our, const std::string& their) {
        if (name == "TestBoolean" && our == "RW: true" && their == "RW: false") {
            our = their;
        }
    });
    comparison.ExpectSame("at first");
    comparison.WriteEach();
}

TEST(Peer, SeesCamerasOfBothByteOrdersAsTheOtherEngineDoes) {
    for (const SCameraShape& shape : {SCameraShape{true, 4, 70}, SCameraShape{false, 3, 40}}) {
        SCOPED_TRACE(shape.isBigEndian ? "big-endian" : "little-endian");
        const SCamera description = DescribeCamera(shape);
        CPeerCamera camera(description.description);
        for (const auto& [address, bytes] : description.factoryValues) {
            camera.Write(bytes.data(), address, std::ssize(bytes));
        }
        COurMap ours(description.description, camera);
        CComparison comparison(ours, camera, 200);
        // A formula that reads a feature which is not available is not available either, as it cannot be computed.
        // The other engine reads the feature all the same.
        comparison.Tolerate([](const std::string& name, std::string& our, const std::string& their) {
            if (name.ends_with("Ratio") && our == "NA" && their.starts_with("RO: ")) {
                our = their;
            }
        });
        comparison.ExpectSame("at first");
        comparison.WriteEach();
    }
}

}  // namespace
}  // namespace Kavrel::Test
