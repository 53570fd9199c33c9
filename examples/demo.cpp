// A walk through Kavrel Utility.

#include <kavrel/utility.h>

#include <cstdint>
#include <iostream>
#include <numeric>

using namespace Kavrel;

int main() try {
    CKavrelImage ramp = CKavrelImage::Create(Mono8, 16, 16);
    auto* pixels = static_cast<std::uint8_t*>(ramp.GetBuffer());
    std::iota(pixels, pixels + ramp.GetImageSize(), 0);

    const CKavrelImage area = ramp.GetAoi(4, 2, 8, 8);
    std::cout << "The area starts with the value " << area.GetPixelData(0, 0).Data[0] << ".\n";
} catch (const GenICam::GenericException& error) {
    std::cerr << error.what() << '\n';
    return 1;
}
