#include "comparison.h"

namespace Kavrel::Test {
namespace {

TEST(Peer, SeesTheSimulatedCameraAsTheOtherEngineDoes) {
    CPeerCamera camera;
    COurMap ours(camera.GetOwnDescription(), camera);
    CComparison comparison(ours, camera, 50);
    // Its register holds neither its on nor its off value. Only the off value is false to us, as to other nodes that
    // read it; the other engine takes only the on value as true.
    comparison.Tolerate("TestBoolean", "RW: true", "RW: false");
    comparison.ExpectSame("at first");
    comparison.WriteEach();
}

}  // namespace
}  // namespace Kavrel::Test
