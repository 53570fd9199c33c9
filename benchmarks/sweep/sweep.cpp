// Holds this build's converter against another's, pair by pair. Two agents, each linked with one of the libraries,
// convert the same random frame in turns on the same cores, with AVX-512 and without, and the controller lists the
// pairs whose time moved by more than a share. Both agents are this program, so only the library differs.
//
//   sweep --ours AGENT --theirs AGENT [--size 2448x2048] [--rounds 7] [--share 0.05] [--threads 1] [--cpu N]
//         [--filter TEXT] [--out FILE]
//   sweep --serve    the agent: answers the controller's requests, a line each, on its standard input and output
#include <kavrel/utility.h>

#include <hwy/targets.h>

#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/pixeltypes.h"

namespace {

using namespace Kavrel;

// ---- The agent ----

/// Memory of its own for each frame, in huge pages where the system gives them. Small pages, from wherever they come,
/// change a pass over a frame by a tenth or more from one allocation to the next, most of all in a virtual machine.
class CFrameMemory {
public:
    explicit CFrameMemory(std::size_t size) : m_size((size + kHugePage - 1) / kHugePage * kHugePage) {
        void* mapping = mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED) {
            throw std::bad_alloc();
        }
        m_data = static_cast<std::uint8_t*>(mapping);
        madvise(m_data, m_size, MADV_HUGEPAGE);
    }
    ~CFrameMemory() { munmap(m_data, m_size); }
    CFrameMemory(const CFrameMemory&) = delete;
    CFrameMemory& operator=(const CFrameMemory&) = delete;

    std::uint8_t* data() const { return m_data; }

private:
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;
    std::size_t m_size;
    std::uint8_t* m_data;
};

/// The frame of a pair, and what converts it.
struct SFrame {
    EPixelType input;
    std::uint32_t width, height;
    std::size_t sourceSize, destinationSize;
};

struct SJob {
    explicit SJob(const SFrame& of) : frame(of), source(of.sourceSize), destination(of.destinationSize) {}

    void Convert() {
        converter.Convert(destination.data(), frame.destinationSize, source.data(), frame.sourceSize, frame.input,
                          frame.width, frame.height, 0, ImageOrientation_TopDown);
    }

    SFrame frame;
    CFrameMemory source, destination;
    CImageFormatConverter converter;
};

/// The same bytes in every agent, so that both convert the same frame.
const std::vector<std::uint8_t>& Noise(std::size_t size) {
    static std::vector<std::uint8_t> noise;
    if (noise.size() < size) {
        std::mt19937_64 random(1);
        noise.resize(size);
        std::generate(noise.begin(), noise.end(), [&random] { return static_cast<std::uint8_t>(random()); });
    }
    return noise;
}

class CAgent {
public:
    /// False if the library does not convert the pair.
    bool Prepare(EPixelType input, EPixelType output, std::uint32_t width, std::uint32_t height, unsigned threads) {
        m_jobs.clear();
        try {
            const std::vector<std::uint8_t>& noise = Noise(std::size_t{8} * width * height + 64);
            CKavrelImage image;
            image.CopyImage(noise.data(), noise.size(), input, width, height, 0);
            CImageFormatConverter converter;
            converter.OutputPixelFormat = output;
            const SFrame frame{input, width, height, image.GetImageSize(),
                               converter.GetBufferSizeForConversion(input, width, height)};
            for (unsigned i = 0; i < threads; ++i) {
                auto job = std::make_unique<SJob>(frame);
                std::memcpy(job->source.data(), image.GetBuffer(), frame.sourceSize);
                job->converter.OutputPixelFormat = output;
                job->Convert();
                m_jobs.push_back(std::move(job));
            }
        } catch (const std::exception&) {
            m_jobs.clear();
            return false;
        }
        return true;
    }

    /// Seconds a frame: one conversion warms the caches, `repeats` more are on the clock, all jobs at once.
    double Time(bool avx512, int repeats) {
        hwy::DisableTargets(avx512 ? 0 : HWY_AVX3 | HWY_AVX3_DL);
        const auto run = [repeats](SJob& job) {
            for (int i = 0; i < repeats; ++i) {
                job.Convert();
            }
        };
        for (auto& job : m_jobs) {
            job->Convert();
        }
        const auto start = std::chrono::steady_clock::now();
        if (m_jobs.size() == 1) {
            run(*m_jobs[0]);
        } else {
            std::vector<std::jthread> threads;
            for (auto& job : m_jobs) {
                threads.emplace_back([&run, &job] { run(*job); });
            }
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
    }

private:
    std::vector<std::unique_ptr<SJob>> m_jobs;
};

/// Requests: "pair INPUT OUTPUT WIDTH HEIGHT THREADS", answered 1 or 0; "time AVX512 REPEATS", answered in seconds.
int Serve() {
    CAgent agent;
    char line[256];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        unsigned long input = 0, output = 0;
        unsigned width = 0, height = 0, threads = 0;
        int avx512 = 0, repeats = 0;
        if (std::sscanf(line, "pair %lu %lu %u %u %u", &input, &output, &width, &height, &threads) == 5) {
            std::printf("%d\n", agent.Prepare(static_cast<EPixelType>(input), static_cast<EPixelType>(output), width,
                                              height, threads)
                                    ? 1
                                    : 0);
        } else if (std::sscanf(line, "time %d %d", &avx512, &repeats) == 2) {
            std::printf("%.9g\n", agent.Time(avx512 != 0, repeats));
        } else {
            return 2;
        }
        std::fflush(stdout);
    }
    return 0;
}

// ---- The controller ----

/// An agent started as a child, with a pipe each way.
class CChild {
public:
    explicit CChild(const std::string& program) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
            throw std::runtime_error("no pipe for " + program);
        }
        m_pid = fork();
        if (m_pid == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            close(toChild[1]);
            close(fromChild[0]);
            execl(program.c_str(), program.c_str(), "--serve", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        m_to = fdopen(toChild[1], "w");
        m_from = fdopen(fromChild[0], "r");
        m_name = program;
    }
    ~CChild() {
        std::fclose(m_to);
        std::fclose(m_from);
        waitpid(m_pid, nullptr, 0);
    }
    CChild(const CChild&) = delete;
    CChild& operator=(const CChild&) = delete;

    double Ask(const std::string& request) {
        std::fputs(request.c_str(), m_to);
        std::fflush(m_to);
        char line[64];
        if (std::fgets(line, sizeof line, m_from) == nullptr) {
            throw std::runtime_error(m_name + " stopped answering");
        }
        return std::strtod(line, nullptr);
    }

private:
    pid_t m_pid;
    std::FILE* m_to;
    std::FILE* m_from;
    std::string m_name;
};

struct SOptions {
    std::string ours, theirs, filter, out;
    std::uint32_t width = 2448, height = 2048;
    int rounds = 7;
    double share = 0.05;
    unsigned threads = 1;
    int cpu = -1;
};

SOptions ParseOptions(int argc, char** argv) {
    SOptions options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--ours") {
            options.ours = value;
        } else if (name == "--theirs") {
            options.theirs = value;
        } else if (name == "--size" && std::sscanf(value, "%ux%u", &options.width, &options.height) == 2) {
        } else if (name == "--rounds") {
            options.rounds = std::max(1, std::atoi(value));
        } else if (name == "--share") {
            options.share = std::atof(value);
        } else if (name == "--threads") {
            options.threads = static_cast<unsigned>(std::max(1, std::atoi(value)));
        } else if (name == "--cpu") {
            options.cpu = std::atoi(value);
        } else if (name == "--filter") {
            options.filter = value;
        } else if (name == "--out") {
            options.out = value;
        } else {
            throw std::invalid_argument("unknown option or value: " + name);
        }
    }
    if (options.ours.empty() || options.theirs.empty()) {
        throw std::invalid_argument("both --ours and --theirs name an agent");
    }
    return options;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct SPair {
    std::string name;
    /// Ours against theirs, with AVX-512 and without; and ours with AVX-512 against ours without.
    double withAvx512, withoutAvx512, avx512Gain;
};

constexpr const char* kTargets[] = {"with AVX-512", "without AVX-512"};

/// Times the pair in rounds; each round times both targets, ours and then theirs. The agents take strict turns: one
/// that followed itself would find more of its frame in the caches, which one warming pass does not undo.
SPair Sweep(const SOptions& options, CChild& ours, CChild& theirs, const std::string& name) {
    const int repeats =
        static_cast<int>(std::max<std::uint64_t>(2, 4000000 / (std::uint64_t{options.width} * options.height)));
    std::vector<double> times[2][2];  // [agent][target]
    for (int round = 0; round < options.rounds; ++round) {
        for (int step = 0; step < 2; ++step) {
            const int target = (round + step) % 2;
            const std::string request = "time " + std::to_string(1 - target) + " " + std::to_string(repeats) + "\n";
            times[0][target].push_back(ours.Ask(request));
            times[1][target].push_back(theirs.Ask(request));
        }
    }
    std::vector<double> ratios[2], gains;
    for (int round = 0; round < options.rounds; ++round) {
        for (int target = 0; target < 2; ++target) {
            ratios[target].push_back(times[0][target][round] / times[1][target][round]);
        }
        gains.push_back(times[0][0][round] / times[0][1][round]);
    }
    return {name, Median(ratios[0]), Median(ratios[1]), Median(gains)};
}

void PrintMoved(std::vector<SPair> pairs, int target, double share) {
    const auto ratio = [target](const SPair& pair) { return target == 0 ? pair.withAvx512 : pair.withoutAvx512; };
    std::sort(pairs.begin(), pairs.end(), [&](const SPair& a, const SPair& b) { return ratio(a) > ratio(b); });
    std::vector<double> all;
    std::transform(pairs.begin(), pairs.end(), std::back_inserter(all), ratio);
    const auto slower = std::count_if(all.begin(), all.end(), [=](double r) { return r > 1 + share; });
    const auto faster = std::count_if(all.begin(), all.end(), [=](double r) { return r < 1 - share; });
    std::printf("\n%s: %zu pairs, median ratio %.3f, %td slower and %td faster by more than %g %%\n", kTargets[target],
                pairs.size(), Median(all), slower, faster, 100 * share);
    for (const SPair& pair : pairs) {
        if (ratio(pair) > 1 + share || ratio(pair) < 1 - share) {
            std::printf("  %.3f  %s\n", ratio(pair), pair.name.c_str());
        }
    }
}

int Control(const SOptions& options) {
    if (options.cpu >= 0) {
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        CPU_SET(options.cpu, &cpus);
        sched_setaffinity(0, sizeof cpus, &cpus);
    }
    CChild ours(options.ours);
    CChild theirs(options.theirs);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(nullptr, std::fclose);
    if (!options.out.empty()) {
        out.reset(std::fopen(options.out.c_str(), "w"));
    }
    const std::string size = " " + std::to_string(options.width) + " " + std::to_string(options.height) + " " +
                             std::to_string(options.threads) + "\n";
    std::vector<SPair> pairs;
    std::vector<std::string> skipped;
    for (const Test::SNamedType& input : Test::kConverterInputs) {
        for (const Test::SNamedType& output : Test::kConverterOutputs) {
            const std::string name = std::string(input.name) + " to " + std::string(output.name);
            if (name.find(options.filter) == std::string::npos) {
                continue;
            }
            const std::string request = "pair " + std::to_string(input.type) + " " + std::to_string(output.type) + size;
            if (ours.Ask(request) == 0 || theirs.Ask(request) == 0) {
                skipped.push_back(name);
                continue;
            }
            pairs.push_back(Sweep(options, ours, theirs, name));
            if (out) {
                const SPair& pair = pairs.back();
                std::fprintf(out.get(), "%s\t%.4f\t%.4f\t%.4f\n", name.c_str(), pair.withAvx512, pair.withoutAvx512,
                             pair.avx512Gain);
            }
        }
    }
    std::printf("Ours over theirs, %u x %u, %u thread(s), the median of %d rounds; below 1, ours is faster.\n",
                options.width, options.height, options.threads, options.rounds);
    for (int target = 0; target < 2; ++target) {
        PrintMoved(pairs, target, options.share);
    }
    std::sort(pairs.begin(), pairs.end(), [](const SPair& a, const SPair& b) { return a.avx512Gain > b.avx512Gain; });
    const auto loses =
        std::count_if(pairs.begin(), pairs.end(), [](const SPair& pair) { return pair.avx512Gain > 1.1; });
    std::printf("\nOurs with AVX-512 over ours without: %td pairs above 1.10; the highest %.3f, %s\n", loses,
                pairs.empty() ? 0.0 : pairs[0].avx512Gain, pairs.empty() ? "" : pairs[0].name.c_str());
    for (const std::string& name : skipped) {
        std::printf("Not converted by both: %s\n", name.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--serve") == 0) {
        return Serve();
    }
    try {
        return Control(ParseOptions(argc, argv));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sweep: %s\n", error.what());
        return 2;
    }
}
