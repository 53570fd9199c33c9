/*
 * Compares saving and loading PNG and JPEG files with OpenCV, in time and, for saving, also in
 * file size. CompareFiles registers a save row and a load row for each format; preparing either
 * builds an SFileJob, which draws a synthetic picture and writes it once from each side into a
 * temporary folder. Saving then overwrites those files, while loading reads the one that our side
 * wrote.
 */
#include <kavrel/utility.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <filesystem>
#include <memory>

#include "comparison.h"
#include "support/files.h"

namespace Kavrel::Bench {
namespace {

constexpr int kWidth = 2448;
constexpr int kHeight = 2048;
constexpr double kTimeCeiling = 1.25;
constexpr double kSizeCeiling = 1.1;

/// Soft shades, sharp-edged parts, and the noise of a sensor.
cv::Mat MakePicture(int channels) {
    // The fixed seed gives the same picture in every run, so file sizes can be compared between
    // runs.
    cv::RNG random(1);
    cv::Mat shades(16, 20, CV_8UC(channels));
    random.fill(shades, cv::RNG::UNIFORM, 30, 220);
    cv::Mat picture;
    // Enlarging 20 x 16 random shades to the full frame spreads each over about 122 pixels, which
    // makes smooth gradients.
    cv::resize(shades, picture, {kWidth, kHeight}, 0, 0, cv::INTER_CUBIC);

    for (int part = 0; part < 200; ++part) {
        const cv::Point centre{random.uniform(0, kWidth), random.uniform(0, kHeight)};
        const cv::Scalar color{random.uniform(0.0, 255.0), random.uniform(0.0, 255.0), random.uniform(0.0, 255.0)};
        cv::circle(picture, centre, random.uniform(5, 80), color, cv::FILLED, cv::LINE_AA);
    }

    // Signed samples keep the negative half of the noise. The addition then goes back to 8 bits
    // and saturates at 0 and 255 instead of wrapping around.
    cv::Mat noise(picture.size(), CV_16SC(channels));
    random.fill(noise, cv::RNG::NORMAL, 0, 2);
    cv::add(picture, noise, picture, cv::noArray(), picture.type());
    return picture;
}

/// A frame, and a file of it from each side.
struct SFileJob {
    SFileJob(EImageFileFormat fileFormat, EPixelType type)
        : format(fileFormat), picture(MakePicture(static_cast<int>(SamplesPerPixel(type)))) {
        // Both files must exist before the job is used: CompareSizes measures them, and the load
        // row reads ours.
        SaveOurs();
        SavePeers();
    }

    bool IsJpeg() const { return format == ImageFileFormat_Jpeg; }
    // The extension matters to the peer, because cv::imwrite chooses its encoder by it.
    std::string Path(const std::string& side) const { return folder / (side + (IsJpeg() ? ".jpg" : ".png")); }

    void SaveOurs() {
        CImagePersistence::Save(format, Path("ours"), picture.data, picture.total() * picture.elemSize(),
                                picture.channels() == 1 ? Mono8 : BGR8, kWidth, kHeight, 0, ImageOrientation_TopDown,
                                IsJpeg() ? &options : nullptr);
    }

    void SavePeers() const {
        // Hands OpenCV the quality that our options hold, so that both JPEG files are made at the
        // same setting.
        const std::vector<int> quality = {cv::IMWRITE_JPEG_QUALITY, options.GetQuality()};
        cv::imwrite(Path("peer"), picture, IsJpeg() ? quality : std::vector<int>());
    }

    std::string CompareSizes() const {
        const auto size = [&](const char* side) { return static_cast<double>(std::filesystem::file_size(Path(side))); };
        const double ratio = size("ours") / size("peer");
        // The remark carries its own verdict, since the ceiling of a row covers time alone: a
        // ratio of 1.2 prints "MISSED file 1.20 times as large, at most 1.1".
        return cv::format("%sfile %.2f times as large, at most %g", ratio > kSizeCeiling ? "MISSED " : "", ratio,
                          kSizeCeiling);
    }

    EImageFileFormat format;
    cv::Mat picture;
    CImagePersistenceOptions options;
    Test::CTempFolder folder;
};

bool CompareFiles(const std::string& name, EImageFileFormat format, EPixelType type) {
    const auto save = [=] {
        const auto job = std::make_shared<SFileJob>(format, type);
        return SContenders{[job] { job->SaveOurs(); }, [job] { job->SavePeers(); }, job->CompareSizes()};
    };
    // Both sides read the same file into a new image.
    const auto load = [=] {
        const auto job = std::make_shared<SFileJob>(format, type);
        return SContenders{[job] { CKavrelImage().Load(job->Path("ours")); },
                           [job] { cv::imread(job->Path("ours"), cv::IMREAD_UNCHANGED); }};
    };
    constexpr int kRounds = 9;
    // Compare returns true, so the && goes on to register the load row as well.
    return Compare({"files/save " + name, "OpenCV", kTimeCeiling, save, kRounds, 1}) &&
           Compare({"files/load " + name, "OpenCV", kTimeCeiling, load, kRounds, 1});
}

const bool kRows[] = {
    CompareFiles("Mono8 PNG", ImageFileFormat_Png, Mono8),
    CompareFiles("BGR8 PNG", ImageFileFormat_Png, BGR8),
    CompareFiles("Mono8 JPEG", ImageFileFormat_Jpeg, Mono8),
    CompareFiles("BGR8 JPEG", ImageFileFormat_Jpeg, BGR8),
};

}  // namespace
}  // namespace Kavrel::Bench
