/*
 * Measures pixel format conversions against OpenCV, libyuv, a plain memcpy or the converter itself
 * under other conditions. Each Add function registers rows whose prepare step builds one or more
 * SJob objects, which hold a source frame, its converted result and the converter. The closures
 * for the two sides share those jobs, so the buffers live as long as either side needs them. When
 * the run is over, SummarisePairs replaces the rows of the full input and output matrix with two.
 */
#include <kavrel/utility.h>

#include <benchmark/benchmark.h>

#include <libyuv.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <thread>

#include "comparison.h"
#include "support/buffers.h"
#include "support/pixeltypes.h"

namespace Kavrel::Bench {
namespace {

constexpr int kWidth = 2448;
constexpr int kHeight = 2048;
/// 20 megapixels, the largest frame here.
constexpr int kLargeWidth = 5472;
constexpr int kLargeHeight = 3648;

CKavrelImage MakeRandomImage(EPixelType type, std::uint32_t width, std::uint32_t height) {
    // Four bytes for each pixel of the largest frame, 79,847,424 in all, generated on the first
    // call and then kept, so later frames cost no new random numbers.
    static const Test::Bytes noise = Test::RandomBytes(std::size_t{4} * kLargeWidth * kLargeHeight);
    CKavrelImage image;
    image.CopyImage(noise.data(), noise.size(), type, width, height, 0);
    return image;
}

/// A frame and its conversion. A peer works on the same two buffers, so that both sides meet the same caches.
struct SJob {
    SJob(EPixelType input, EPixelType output, std::uint32_t width = kWidth, std::uint32_t height = kHeight)
        : source(MakeRandomImage(input, width, height)) {
        converter.OutputPixelFormat = output;
        // This first conversion gives the destination its buffer and size. Peers write through
        // Out(), and PrepareAgainstCopy asks for the image size, before any timed conversion has
        // run.
        Convert();
    }

    void Convert() { converter.Convert(destination, source); }
    std::uint8_t* In() { return static_cast<std::uint8_t*>(source.GetBuffer()); }
    std::uint8_t* Out() { return static_cast<std::uint8_t*>(destination.GetBuffer()); }
    int Width() const { return static_cast<int>(source.GetWidth()); }
    int Height() const { return static_cast<int>(source.GetHeight()); }

    CImageFormatConverter converter;
    CKavrelImage source;
    CKavrelImage destination;
};

using Peer = std::function<void(SJob&)>;

Peer OpenCv(int inputType, int outputType, cv::ColorConversionCodes code) {
    return [=](SJob& job) {
        // These Mat headers wrap the job's memory without copying it. cvtColor keeps an output
        // that already has the right size and type, so outputType must match what the code
        // produces, or OpenCV would allocate a buffer of its own and leave the job's untouched.
        cv::Mat out(job.Height(), job.Width(), outputType, job.Out());
        cv::cvtColor(cv::Mat(job.Height(), job.Width(), inputType, job.In()), out, code);
    };
}

Peer LibYuv(int (*convert)(const uint8_t*, int, uint8_t*, int, int, int), int inputBytes, int outputBytes) {
    return [=](SJob& job) {
        // Strides are in bytes and assume rows without padding: 2448 pixels of 3 bytes give 7344.
        // This fits formats with a single packed plane; those with separate planes have functions
        // of their own below.
        convert(job.In(), job.Width() * inputBytes, job.Out(), job.Width() * outputBytes, job.Width(), job.Height());
    };
}

/// The two below take frames of even width and height.
void LibYuvFromSemiPlanar(SJob& job) {
    const int width = job.Width();
    const int height = job.Height();
    // The interleaved chroma plane starts right after width * height bytes of luma, at 5,013,504
    // for 2448 x 2048. Its stride is the full width, because each line holds width / 2 pairs of
    // two bytes.
    libyuv::NV12ToRGB24(job.In(), width, job.In() + std::ptrdiff_t{width} * height, width, job.Out(), 3 * width, width,
                        height);
}

void LibYuvTo420(SJob& job) {
    const int width = job.Width();
    const int height = job.Height();
    // The first chroma plane follows the luma and the second lies a quarter of the luma size
    // further on. For 2448 x 2048 they start at 5,013,504 and 6,266,880, and the frame ends at
    // 7,520,256.
    std::uint8_t* chroma = job.Out() + std::ptrdiff_t{width} * height;
    libyuv::RAWToJ420(job.In(), 3 * width, job.Out(), width, chroma, width / 2,
                      chroma + std::ptrdiff_t{width} * height / 4, width / 2, width, height);
}

SContenders PrepareGamma() {
    auto job = std::make_shared<SJob>(Mono8, Mono8);
    // The job's constructor has already converted once without these settings. The first pass with
    // gamma is therefore the untimed warming call in TimeOneCall, which keeps any one-off setup
    // off the clock.
    job->converter.MonoConversionMethod = MonoConversionMethod_Gamma;
    job->converter.Gamma = 0.45;
    return {[job] { job->Convert(); },
            [job, table = Test::RandomBytes(256)] {
                cv::Mat out(job->Height(), job->Width(), CV_8UC1, job->Out());
                // Random table entries serve as well as a real curve, since a lookup does the same
                // work whatever value it finds.
                cv::LUT(cv::Mat(job->Height(), job->Width(), CV_8UC1, job->In()), table, out);
            }};
}

/// Against a copy that moves as many bytes: it reads and writes half of source plus destination.
SContenders PrepareAgainstCopy(EPixelType input, EPixelType output, std::uint32_t width, std::uint32_t height) {
    auto job = std::make_shared<SJob>(input, output, width, height);
    // For BayerRG8 to BGR8 that is (1 + 3) / 2 = 2 bytes a pixel, or 10,027,008 for 2448 x 2048.
    // The copy reads that many and writes that many, which adds up to the 4 bytes a pixel that the
    // conversion touches.
    const std::size_t size = (job->source.GetImageSize() + job->destination.GetImageSize()) / 2;
    return {[job] { job->Convert(); },
            [from = Test::Bytes(size, 1), to = Test::Bytes(size)]() mutable {
                std::memcpy(to.data(), from.data(), to.size());
            }};
}

struct SPeerRow {
    std::string name;
    EPixelType input, output;
    std::string peerName;
    double ceiling;
    Peer peer;
};

// The libraries name layouts differently. OpenCV takes its Bayer letters from the second and third
// pixels of the second row, so its BG is the tile that starts with red, here BayerRG. In libyuv,
// RAW is R, G, B in memory, RGB24 is B, G, R and ARGB is B, G, R, A. The table must stay above the
// initialiser at the end of the file, which reads it during static initialisation.
const SPeerRow kPeerRows[] = {
    {"BayerRG8 to BGR8", BayerRG8, BGR8, "OpenCV", 0.4, OpenCv(CV_8UC1, CV_8UC3, cv::COLOR_BayerBG2BGR)},
    {"BayerRG8 to Mono8", BayerRG8, Mono8, "OpenCV", 0.4, OpenCv(CV_8UC1, CV_8UC1, cv::COLOR_BayerBG2GRAY)},
    {"BayerRG16 to RGB16", BayerRG16, RGB16, "OpenCV", 0.4, OpenCv(CV_16UC1, CV_16UC3, cv::COLOR_BayerBG2RGB)},
    {"RGB8 to YCbCr444 planar", RGB8, YCbCr444_8_Planar, "OpenCV, RGB to YCrCb", 0.75,
     OpenCv(CV_8UC3, CV_8UC3, cv::COLOR_RGB2YCrCb)},
    {"RGB8 to Mono8", RGB8, Mono8, "libyuv RAWToJ400", 1.0, LibYuv(libyuv::RAWToJ400, 3, 1)},
    {"4:2:0 semi-planar to BGR8", YCbCr420_8_YY_CbCr_Semiplanar, BGR8, "libyuv NV12ToRGB24", 1.0, LibYuvFromSemiPlanar},
    {"RGB8 to BGR8", RGB8, BGR8, "libyuv RAWToRGB24", 1.1, LibYuv(libyuv::RAWToRGB24, 3, 3)},
    {"Mono8 to BGRa8", Mono8, BGRa8, "libyuv J400ToARGB", 1.1, LibYuv(libyuv::J400ToARGB, 1, 4)},
    {"UYVY to BGRa8", YUV422_8_UYVY, BGRa8, "libyuv UYVYToARGB", 1.25, LibYuv(libyuv::UYVYToARGB, 2, 4)},
    {"RGB8 to YCbCr420 planar", RGB8, YCbCr420_8_Planar, "libyuv RAWToJ420", 1.5, LibYuvTo420},
};

SContenders PrepareAgainstPeer(const SPeerRow& row, std::uint32_t width, std::uint32_t height) {
    auto job = std::make_shared<SJob>(row.input, row.output, width, height);
    // The peer function is copied into the closure, which therefore does not depend on how long
    // the row lives.
    return {[job] { job->Convert(); }, [job, peer = row.peer] { peer(*job); }};
}

void AddPeerRows() {
    for (const SPeerRow& row : kPeerRows) {
        Compare({"conversion/" + row.name, row.peerName, row.ceiling,
                 [row] { return PrepareAgainstPeer(row, kWidth, kHeight); }});
    }
    Compare({"conversion/Mono8 to Mono8 with gamma", "OpenCV LUT", 1.1, PrepareGamma});
}

void AddAllPairs() {
    for (const Test::SNamedType& input : Test::kConverterInputs) {
        for (const Test::SNamedType& output : Test::kConverterOutputs) {
            // No ceiling is given, so it stays 0 and a pair can never be marked as missed; five
            // rounds instead of 25 keep the full matrix affordable.
            Compare({.name = "pair/" + std::string(input.name) + " to " + std::string(output.name),
                     .peer = "memcpy",
                     .prepare = [=] { return PrepareAgainstCopy(input.type, output.type, kWidth, kHeight); },
                     .rounds = 5});
        }
    }
}

/// After a whole run, two rows stand for all the pairs, each against its own copy.
void SummarisePairs(std::vector<SResult>& results) {
    const auto isPair = [](const SResult& result) { return result.name.starts_with("pair/"); };
    std::vector<SResult> pairs;
    std::copy_if(results.begin(), results.end(), std::back_inserter(pairs), isPair);
    // When a filter has left out some of the pairs, a median would not stand for them all, so the
    // rows that did run are printed one by one.
    if (pairs.size() != std::size(Test::kConverterInputs) * std::size(Test::kConverterOutputs)) {
        return;
    }
    std::sort(pairs.begin(), pairs.end(), [](auto& a, auto& b) { return a.Ratio() < b.Ratio(); });
    // These references point into the local copy, so changing results below does not invalidate
    // them.
    const SResult& median = pairs[pairs.size() / 2];
    const SResult& slowest = pairs.back();
    const auto nameOf = [](const SResult& pair) { return pair.name.substr(pair.name.find('/') + 1); };
    const SResult summary[] = {
        {"conversion/the median of all pairs", "memcpy", 2.5, median.ourSeconds, median.peerSeconds, nameOf(median)},
        {"conversion/the slowest of all pairs", "memcpy", 0, slowest.ourSeconds, slowest.peerSeconds, nameOf(slowest)},
    };
    // The summary takes the place of the first pair. Pairs are registered right after the other
    // conversion rows, so the two new rows continue that table under the same heading. Their names
    // begin with "conversion/", which is why the erase that follows spares them.
    results.insert(std::find_if(results.begin(), results.end(), isPair), std::begin(summary), std::end(summary));
    std::erase_if(results, isPair);
}

void AddSizes() {
    const std::pair<int, int> sizes[] = {
        {16, 16}, {640, 480}, {1280, 1024}, {1920, 1080}, {kWidth, kHeight}, {4096, 3000}, {kLargeWidth, kLargeHeight}};
    for (const auto& size : sizes) {
        // Small frames are repeated until about a million pixels are on the clock: 3906 times for
        // 16 x 16 and 3 times for 640 x 480. From 1280 x 1024 up the division gives 0, and the
        // minimum of 2 applies.
        Compare({.name = "BayerRG8 to BGR8 by size/" + std::to_string(size.first) + " x " + std::to_string(size.second),
                 .peer = "memcpy",
                 .prepare = [=] { return PrepareAgainstCopy(BayerRG8, BGR8, size.first, size.second); },
                 .repeats = std::max(2, 1000000 / (size.first * size.second))});
    }
}

/// As a viewer or an encoder would: converts, and then reads the result.
///
/// The peer converts the same frame in strips, each too small to be streamed. A strip takes one more source line, whose
/// output line is zero until the next strip overwrites it, so the bytes are those of the whole frame.
SContenders PrepareReadBack(std::uint32_t width, std::uint32_t height) {
    auto job = std::make_shared<SJob>(BayerRG8, BGR8, width, height);
    const auto convertAndRead = [job, width, height](std::uint32_t lines) {
        for (std::uint32_t y = 0; y < height; y += lines) {
            // With lines equal to height, as our side passes it, the minimum is the whole height
            // and the loop makes a single call.
            const std::uint32_t strip = std::min(lines + 1, height - y);
            job->converter.Convert(job->Out() + std::size_t{3} * width * y, std::size_t{3} * width * strip,
                                   job->In() + std::size_t{width} * y, std::size_t{width} * strip, BayerRG8, width,
                                   strip, 0, ImageOrientation_TopDown);
        }
        // Reads the output as 8-byte words, leaving out a remainder of fewer than 8 bytes.
        // DoNotOptimize uses the sum, without which the compiler could drop the reading
        // altogether.
        const auto* words = reinterpret_cast<const std::uint64_t*>(job->Out());
        const std::size_t count = job->destination.GetImageSize() / sizeof *words;
        benchmark::DoNotOptimize(std::accumulate(words, words + count, std::uint64_t{0}));
    };
    // At 640 x 480 a line of output is 1920 bytes, which allows 2184 lines. That exceeds the
    // height, so the peer converts this size in one call too.
    const std::uint32_t linesInStrip = std::max<std::uint32_t>(1, (std::uint32_t{4} << 20) / (3 * width));
    return {[=] { convertAndRead(height); }, [=] { convertAndRead(linesInStrip); }};
}

/// Below the threshold of streaming, both sides take the same path, so the ceiling leaves room for the noise of a run.
void AddReadBack() {
    const std::pair<int, int> sizes[] = {{640, 480}, {kWidth, kHeight}, {4096, 3000}, {kLargeWidth, kLargeHeight}};
    for (const auto& size : sizes) {
        Compare({.name = "BayerRG8 to BGR8 and a checksum/" + std::to_string(size.first) + " x " +
                         std::to_string(size.second),
                 .peer = "in strips of 4 MiB",
                 .ceiling = 1.1,
                 .prepare = [=] { return PrepareReadBack(size.first, size.second); },
                 .repeats = std::max(2, 1000000 / (size.first * size.second))});
    }
}

using Jobs = std::vector<std::shared_ptr<SJob>>;

Jobs MakeJobs(std::size_t count, EPixelType input, EPixelType output, std::uint32_t width, std::uint32_t height) {
    Jobs jobs(count);
    // Calls the factory once for each element, so every job has its own converter and buffers and
    // no two threads write to the same frame.
    std::generate(jobs.begin(), jobs.end(), [=] { return std::make_shared<SJob>(input, output, width, height); });
    return jobs;
}

/// Does `work` `frames` times on each of the first `threadCount` jobs, all at once, a thread for each.
void RunOnThreads(const Jobs& jobs, std::size_t threadCount, int frames, const Peer& work) {
    // A jthread joins when it is destroyed, so the function returns after the last frame is done.
    // The threads can therefore refer to work and to the jobs, and the measured time includes
    // starting and joining them. threadCount must not exceed the number of jobs.
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < threadCount; ++i) {
        threads.emplace_back([&job = *jobs[i], &work, frames] {
            for (int frame = 0; frame < frames; ++frame) {
                work(job);
            }
        });
    }
}

/// A ratio of 1 is perfect scaling.
void AddThreads(std::uint32_t width, std::uint32_t height, int frames) {
    const auto prepare = [=]() -> SContenders {
        const Jobs jobs = MakeJobs(8, BayerRG8, BGR8, width, height);
        // Our side does eight times the work of the peer, in the same time if scaling is perfect.
        // A ratio of 1.25 would mean 8 / 1.25 = 6.4 times the throughput of one thread.
        return {[=] { RunOnThreads(jobs, jobs.size(), frames, &SJob::Convert); },
                [=] { RunOnThreads(jobs, 1, frames, &SJob::Convert); }, std::to_string(frames) + " frames a thread"};
    };
    Compare({.name = "eight converters on eight threads/" + std::to_string(width) + " x " + std::to_string(height),
             .peer = "one on one thread",
             .prepare = prepare,
             .rounds = 9,
             .repeats = 1});
}

/// Outputs of more bytes than this may be streamed: the last-level cache of the host that the figures are from.
constexpr std::size_t kStreamingThreshold = std::size_t{32} << 20;

/// One thread and eight, each against its peer doing the same, at the sizes just below and just above the threshold
/// of streaming, and at 20 megapixels.
void AddStreaming() {
    constexpr std::uint32_t kStreamingWidth = 4096;
    for (const char* name : {"UYVY to BGRa8", "RGB8 to BGR8", "Mono8 to BGRa8", "BayerRG8 to BGR8"}) {
        // The result is dereferenced unchecked, so each name in the list above must match a row of
        // kPeerRows exactly.
        const SPeerRow& row = *std::find_if(std::begin(kPeerRows), std::end(kPeerRows),
                                            [name](const SPeerRow& candidate) { return candidate.name == name; });
        CImageFormatConverter converter;
        converter.OutputPixelFormat = row.output;
        // The most lines whose output does not exceed the threshold. At 3 bytes a pixel a line
        // takes 12,288 bytes, which gives 2730 lines or 33,546,240 bytes; one line more passes
        // 33,554,432.
        const auto below = static_cast<std::uint32_t>(
            kStreamingThreshold / converter.GetBufferSizeForConversion(row.input, kStreamingWidth, 1));
        const std::pair<std::uint32_t, std::uint32_t> sizes[] = {
            {kStreamingWidth, below}, {kStreamingWidth, below + 1}, {kLargeWidth, kLargeHeight}};
        for (const auto& [width, height] : sizes) {
            const std::string size = std::to_string(width) + " x " + std::to_string(height);
            Compare({.name = "streaming/" + row.name + ", " + size + ", one thread",
                     .peer = row.peerName,
                     .prepare = [=] { return PrepareAgainstPeer(row, width, height); },
                     .rounds = 9});
            Compare({.name = "streaming/" + row.name + ", " + size + ", eight threads",
                     .peer = row.peerName,
                     .prepare = [=]() -> SContenders {
                         // Both sides use the same eight jobs, so each thread of the peer works on
                         // the frames that a thread of ours has just used.
                         const Jobs jobs = MakeJobs(8, row.input, row.output, width, height);
                         return {[=] { RunOnThreads(jobs, jobs.size(), 4, &SJob::Convert); },
                                 [=, peer = row.peer] { RunOnThreads(jobs, jobs.size(), 4, peer); },
                                 "4 frames a thread"};
                     },
                     .rounds = 9,
                     .repeats = 1});
        }
    }
}

// Runs during static initialisation, so the rows exist before main starts the benchmarks. The
// order of the calls is the order of the rows, and SummarisePairs relies on the pairs following
// the peer rows.
[[maybe_unused]] const bool added = [] {
    AddPeerRows();
    AddAllPairs();
    AddSizes();
    AddReadBack();
    // Frame counts fall as sizes grow, so that a thread handles roughly 200 to 310 million pixels
    // in each of the three rows.
    AddThreads(640, 480, 1000);
    AddThreads(kWidth, kHeight, 50);
    AddThreads(kLargeWidth, kLargeHeight, 10);
    AddStreaming();
    return BeforePrinting(SummarisePairs);
}();

}  // namespace
}  // namespace Kavrel::Bench
