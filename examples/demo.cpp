// A walk through the six jobs of Kavrel Utility. It writes its files into the folder that it is given.

#include <kavrel/utility.h>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

using namespace Kavrel;

namespace {

constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 480;

/// What a 12-bit colour camera would send of eight colour bars that fade downwards.
CKavrelImage MakeChart(std::uint32_t scroll = 0) {
    const auto sample = [scroll](std::uint32_t x, std::uint32_t y) {
        // Bit 0 stands for red, bit 1 for green and bit 2 for blue, to match the colour number of
        // a cell's sample.
        constexpr unsigned kBars[] = {0b111, 0b011, 0b110, 0b010, 0b101, 0b001, 0b100, 0b000};  // blue, green, red
        const unsigned colour = x % 2 + y % 2;  // In an RG cell: 0 is red, 1 green and 2 blue.
        // Bars are 80 pixels wide, and the last % 8 wraps a scrolled chart around. Column 100
        // without scroll lies in bar 800 / 640 = 1, which is 0b011: red and green are lit, blue is
        // dark.
        const bool lit = (kBars[(x + scroll) * 8 / kWidth % 8] >> colour & 1) != 0;
        // The lowest line still gets 4095 - 7 * 479 = 742, so the unsigned difference cannot wrap
        // and fits 12 bits.
        return lit ? 4095 - 7 * y : 0;
    };
    CKavrelImage chart = CKavrelImage::Create(BayerRG12p, kWidth, kHeight);
    auto* byte = static_cast<std::uint8_t*>(chart.GetBuffer());
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; x += 2) {
            // The first sample takes the low 12 bits: 0x123 and 0x456 make 0x456123, stored as the
            // bytes 0x23, 0x61, 0x45. Going by pairs needs an even width.
            const std::uint32_t pair = sample(x, y) | sample(x + 1, y) << 12;  // Two samples in three bytes.
            for (const int shift : {0, 8, 16}) {
                *byte++ = static_cast<std::uint8_t>(pair >> shift);
            }
        }
    }
    return chart;
}

void LookAtAnImage(const CKavrelImage& chart) {
    // Pixel (0, 0) of the area is (100, 200) of the chart, a red sample in a lit bar, where
    // MakeChart stored 4095 - 7 * 200 = 2695.
    const CKavrelImage area = chart.GetAoi(100, 200, 64, 64);  // Shares the chart's memory.
    std::cout << "Images:      a " << kWidth << " x " << kHeight << " BayerRG12p chart; its sample at (100, 200) is "
              << area.GetPixelData(0, 0).Data[0] << ".\n";
}

void Convert(CImageFormatConverter& converter, const IImage& chart) {
    converter.OutputPixelFormat = RGB8;
    // The setting stays in the caller's converter. SaveAndRestoreFeatures saves it later, so
    // Convert has to run first for the printed value to be this one.
    converter.InconvertibleEdgeHandling = InconvertibleEdgeHandling_Extend;
    CKavrelImage colour;
    converter.Convert(colour, chart);
    const SPixelData pixel = colour.GetPixelData(100, 200);
    std::cout << "Converter:   as RGB8, that pixel is " << pixel.Data[0] << ", " << pixel.Data[1] << ", "
              << pixel.Data[2] << ".\n";
}

void SaveFiles(const CKavrelImage& chart, const std::string& png, const std::string& tiff) {
    chart.Save(ImageFileFormat_Png, png);  // Converts to what the format can hold.
    chart.Save(ImageFileFormat_Tiff, tiff);
    CKavrelImage loaded;
    // The printed depth comes from the file as read back, so it tells what the TIFF kept and not
    // what the chart had.
    loaded.Load(tiff);
    std::cout << "Files:       wrote " << png << " and the " << BitDepth(loaded.GetPixelType()) << "-bit " << tiff
              << ".\n";
}

// Needs a writer that is already open for frames of kWidth x kHeight, and leaves it closed. As a
// template it serves both writer classes, which need no common base for it.
template <class Writer>
void Record(Writer& writer, const std::string& name) {
    constexpr std::uint32_t kFrames = 50;
    for (std::uint32_t frame = 0; frame < kFrames; ++frame) {
        // Each frame moves the bars by 4 pixels, 196 in all. The chart stays BayerRG12p, so the
        // AVI writer has to convert it to its own BGR8.
        writer.Add(MakeChart(4 * frame));
    }
    writer.Close();  // Unlike the destructor, this throws if the file cannot be completed.
    std::cout << "Video:       wrote " << kFrames << " frames to " << name << ".\n";
}

void RecordVideos(const std::string& avi, const std::string& mp4) {
    CAviWriter aviWriter;
    // Without compression options the frames are stored raw: 640 * 480 * 3 = 921600 bytes each,
    // about 46 MB for the 50 frames.
    aviWriter.Open(avi, 25.0, BGR8, kWidth, kHeight, ImageOrientation_BottomUp);
    Record(aviWriter, avi);

    // Asked before a CVideoWriter is made, and after the AVI is complete, so missing libraries
    // cost only the MP4.
    if (!CVideoWriter::IsSupported()) {
        std::cout << "Video:       no MP4, because the libav libraries are missing.\n";
        return;
    }
    CVideoWriter mp4Writer;
    mp4Writer.SetParameter(kWidth, kHeight, BayerRG12p, 25.0, 90);
    mp4Writer.Open(mp4);
    Record(mp4Writer, mp4);
}

/// Any node map will do: a camera's, or here the converter's.
void SaveAndRestoreFeatures(CImageFormatConverter& converter, const std::string& name) {
    CFeaturePersistence::Save(name, &converter.GetNodeMap());
    // A new converter has not seen Convert's settings, so what is printed below must have come
    // through the file.
    CImageFormatConverter restored;
    CFeaturePersistence::Load(name, &restored.GetNodeMap(), true);
    std::cout << "Features:    wrote " << name << "; read back, the edge handling is "
              << restored.InconvertibleEdgeHandling.ToString() << ".\n";
}

void Calibrate() {
    CKavrelImage wall = CKavrelImage::Create(Mono16, kWidth, kHeight);  // White, and half as bright in the corners.
    auto* sample = static_cast<std::uint16_t*>(wall.GetBuffer());
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            // The radius is 0 in the middle and 1 in the corner at (0, 0), so the brightness falls
            // from 60000 to 30000. Its square is a column part plus a row part, which makes the
            // brightness a product of the two, as one vector per axis can express. Dividing by 2.0
            // also keeps x - kWidth / 2 from wrapping below zero.
            const double radius =
                std::hypot(x - kWidth / 2.0, y - kHeight / 2.0) / std::hypot(kWidth / 2.0, kHeight / 2.0);
            *sample++ = static_cast<std::uint16_t>(60000 * std::exp2(-radius * radius));
        }
    }
    std::vector<double> x, y;
    double error = 0;
    if (flatfield::CalculateFlatfieldVectors(wall, x, y, error)) {
        std::cout << "Calibration: a corner that is half as bright gets the gain " << x[0] * y[0] << ".\n";
    }
}

}  // namespace

// The try block spans the whole function, so an SDK exception from any step skips the later steps
// and ends in exit code 1.
int main(int argc, char** argv) try {
    const std::string folder = argc > 1 ? argv[1] : ".";
    const CKavrelImage chart = MakeChart();
    CImageFormatConverter converter;

    LookAtAnImage(chart);
    Convert(converter, chart);
    SaveFiles(chart, folder + "/chart.png", folder + "/chart.tiff");
    RecordVideos(folder + "/chart.avi", folder + "/chart.mp4");
    SaveAndRestoreFeatures(converter, folder + "/converter.txt");
    Calibrate();
} catch (const GenICam::GenericException& error) {
    std::cerr << error.what() << '\n';
    return 1;
}
