// An application that calls Kavrel Utility only. It prints where KavrelBase was loaded from.

#include <kavrel/utility.h>

#include <fstream>
#include <iostream>
#include <string>

namespace {

// Each line of the maps file ends with the path of the mapped file, so the text from the first
// slash on is the path. Empty if no line names the library.
std::string FindBaseLibrary() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("libKavrelBase") != std::string::npos) {
            return line.substr(line.find('/'));
        }
    }
    return {};
}

}  // namespace

int main() {
    if (!FindBaseLibrary().empty()) {
        std::cerr << "KavrelBase was loaded before its first use\n";
        return 1;
    }
    const unsigned char cell[] = {10, 20, 30, 40};
    Kavrel::CKavrelImage image;
    Kavrel::CImageFormatConverter converter;
    converter.OutputPixelFormat = Kavrel::RGB8;
    converter.Convert(image, cell, sizeof cell, Kavrel::BayerRG8, 2, 2, 0, Kavrel::ImageOrientation_TopDown);
    try {
        image.GetPlane(1);
    } catch (const GenICam::InvalidArgumentException&) {
        // Printed only if GetPlane threw, so the output stays empty otherwise.
        std::cout << FindBaseLibrary() << '\n';
    }
    // Data[1] is green. The cell has the green samples 20 and 30, whose mean is 25.
    return image.GetPixelData(0, 0).Data[1] == 25 ? 0 : 1;
}
