// Any sequence of image, converter and calibration calls, with wild types, sizes and paddings.

#include <fuzzer/FuzzedDataProvider.h>
#include <kavrel/internal/pixeltypetable.h>

#include <algorithm>
#include <list>
#include <vector>

#include "support.h"

using namespace Kavrel;
using namespace Kavrel::Fuzz;

namespace {

// Turns the input bytes into a series of calls on two images and one converter. Their state
// carries over from call to call, so a later call meets whatever an earlier one left, even one
// that threw.
class CCaller {
public:
    CCaller(const std::uint8_t* data, std::size_t size) : m_input(data, size) {}

    void Run() {
        // An exhausted provider hands out the lowest value of a range again and again, so going on
        // would only repeat one call.
        for (int call = 0; call < 40 && m_input.remaining_bytes() != 0; ++call) {
            // Both arguments may be the same image, which also tries copying an image onto itself.
            Try([&] { Call(Image(), Image()); });
        }
    }

private:
    static constexpr std::size_t kMaxBytes = 1 << 16;

    CKavrelImage& Image() { return m_images[m_input.ConsumeBool()]; }
    EImageOrientation Orientation() { return static_cast<EImageOrientation>(m_input.ConsumeIntegralInRange(0, 2)); }

    EPixelType Type() {
        // The upper bound is inclusive: an index equal to the table's size stands for an arbitrary
        // 32-bit value in place of a known type.
        const auto index = m_input.ConsumeIntegralInRange<std::size_t>(0, kPixelTypes.size());
        return index < kPixelTypes.size() ? kPixelTypes[index].type
                                          : EPixelType{m_input.ConsumeIntegral<std::int32_t>()};
    }

    /// Mostly small, and sometimes anything.
    template <class Number = std::uint32_t>
    Number Size() {
        // Bytes below 240 give 0 to 159, for example 200 gives 40. The other 16 of the 256 values
        // draw a full number.
        const auto small = m_input.ConsumeIntegral<std::uint8_t>();
        return small < 240 ? small % 160 : m_input.ConsumeIntegral<Number>();
    }

    /// Memory of exactly the size asked for, if that is reasonable, or else of another.
    std::vector<std::uint8_t>& Memory(std::size_t wanted) {
        // With a block of exactly the wanted size, a memory checker notices the first byte touched
        // beyond it. Other blocks stay below 64 KiB, whatever was wanted.
        return m_memory.emplace_back(wanted <= kMaxBytes && m_input.ConsumeBool() ? wanted : Size() % kMaxBytes, 0x5A);
    }

    void Call(CKavrelImage& image, const CKavrelImage& other) {
        const EPixelType type = Type();
        const std::uint32_t width = Size(), height = Size();
        const auto padding = Size<std::size_t>();
        // Sizes that are merely large would take long, and show nothing that small ones do not.
        const auto otherFits = [&](std::size_t newPadding) {
            // A small image can still ask for a huge result through its padding, so the result is
            // bounded as well: 64 * 65536 bytes, or 4 MiB, reckoned as RGB16 with 6 bytes a pixel.
            return other.GetImageSize() <= kMaxBytes &&
                   ComputeBufferSize(RGB16, other.GetWidth(), other.GetHeight(), newPadding) <= 64 * kMaxBytes;
        };

        switch (m_input.ConsumeIntegralInRange(0, 12)) {
        case 0: {
            auto& memory = Memory(ComputeBufferSize(type, width, height, padding));
            return image.AttachUserBuffer(memory.data(), memory.size(), type, width, height, padding, Orientation());
        }
        case 1: {
            // The first half of the lines is surely there, also of an area.
            const std::size_t size = other.GetImageSize() / std::max(other.GetHeight(), 1U) * (other.GetHeight() / 2);
            return image.CopyImage(other.GetBuffer(), size, type, width, height, padding);
        }
        case 2:
            if (ComputeBufferSize(type, width, height, padding) <= kMaxBytes) {
                image.Reset(type, width, height, padding, Orientation());
            }
            return;
        case 3:
            return image.CopyImage(other);
        case 4:
            return otherFits(padding) ? image.CopyImage(other, padding) : void();
        case 5:
            image = other.GetAoi(Size(), Size(), width, height);
            return;
        case 6:
            // Plane numbers run from 0 to 3, one more than the three planes of an RGB image.
            image = other.GetPlane(width % 4);
            return;
        case 7:
            return image.ChangePixelType(type);
        case 8:
            // Counts back from the last pixel. In an image 64 wide, a width of 0 gives column 63,
            // while 64 wraps to 4294967295 and lies far outside.
            other.GetPixelData(other.GetWidth() - 1 - width, other.GetHeight() - 1 - height);
            return;
        case 9:
            return Configure(type, padding);
        case 10: {
            // Up to 7 bytes less than needed: 100 bytes and a width of 10 ask for 98. If the need
            // is smaller than the cut, the difference wraps and Memory picks another size.
            auto& memory = Memory(m_converter.GetBufferSizeForConversion(other) - width % 8);
            return m_converter.Convert(memory.data(), memory.size(), other);
        }
        case 11:
            // The converter applies its own padding, set by an earlier Configure, so that one is
            // checked and not this call's.
            if (otherFits(m_converter.OutputPaddingX.GetValue())) {
                CKavrelBitmapImage().CopyImage(other);
                m_converter.Convert(image, other);
            }
            return;
        default:
            return otherFits(0) ? SaveAndCalibrate(other) : void();
        }
    }

    void Configure(EPixelType type, std::size_t padding) {
        m_converter.InconvertibleEdgeHandling.SetIntValue(m_input.ConsumeIntegralInRange(1, 3));
        m_converter.OutputOrientation.SetIntValue(m_input.ConsumeIntegralInRange(1, 3));
        m_converter.OutputBitAlignment.SetIntValue(m_input.ConsumeBool());
        m_converter.MonoConversionMethod.SetIntValue(m_input.ConsumeIntegralInRange(1, 2));
        // These three values can lie outside what the converter accepts. Each has its own Try, so
        // a refusal does not keep the later settings from being made.
        Try([&] { m_converter.Gamma = m_input.ConsumeFloatingPointInRange(-200.0, 200.0); });
        Try([&] { m_converter.AdditionalLeftShift = m_input.ConsumeIntegralInRange(-17, 17); });
        Try([&] { m_converter.OutputPaddingX = static_cast<std::int64_t>(padding); });
        m_converter.OutputPixelFormat = type;
    }

    void SaveAndCalibrate(const CKavrelImage& image) {
        std::vector<double> coefficients;
        double error = 0;
        flatfield::CalculateFlatfieldCoefficients(image, coefficients, error);
        // Encodes in full but leaves no file behind. An exception from the calibration above skips
        // this step.
        image.Save(static_cast<EImageFileFormat>(m_input.ConsumeIntegralInRange(-1, 5)), "/dev/null");
    }

    FuzzedDataProvider m_input;
    // Blocks are never removed, and being declared before m_images they also outlive the images
    // attached to them.
    std::list<std::vector<std::uint8_t>> m_memory;
    CKavrelImage m_images[2];
    CImageFormatConverter m_converter;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CCaller(data, size).Run();
    return 0;
}
