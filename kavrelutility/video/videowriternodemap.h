#pragma once

#include <kavrel/internal/kavrelpowernodemap.h>

#include "core/embeddedxml.h"

namespace Kavrel {

/// The video writer's node map, and the nodes that a recording takes its settings from.
class CVideoWriterNodeMapPtr : public CKavrelPowerNodeMapPtr {
public:
    CVideoWriterNodeMapPtr() : CKavrelPowerNodeMapPtr(CreateNodeMapFromEmbeddedXml("VideoWriterParams")) {}

    CLazyNodePtr<GenApi::IInteger> WidthValue{*this, "WidthValue"};
    CLazyNodePtr<GenApi::IInteger> HeightValue{*this, "HeightValue"};
    CLazyNodePtr<GenApi::IInteger> EncoderBitrate{*this, "EncoderBitrate"};
    CLazyNodePtr<GenApi::IInteger> ThreadCountValue{*this, "ThreadCountValue"};
    CLazyNodePtr<GenApi::IFloat> PlaybackFrameRateValue{*this, "PlaybackFrameRateValue"};
};

}  // namespace Kavrel
