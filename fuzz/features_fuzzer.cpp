// Any bytes as feature text, for a camera of either sequencer generation.

#include "support.h"

using namespace Kavrel;
using namespace Kavrel::Fuzz;

namespace {

// Holds the nodes of both sequencer generations at once. The four commands merely write 1 to 4
// into Trigger, so loading or storing a set changes no other node here.
constexpr char kCamera[] = R"(<RegisterDescription ModelName="Camera" VendorName="Morvek">
  <Integer Name="DeviceSFNCVersionMajor"><Value>1</Value></Integer>
  <Integer Name="Width"><Streamable>Yes</Streamable><Value>64</Value><Min>16</Min><Max>4096</Max><Inc>16</Inc></Integer>
  <Float Name="Gain"><Streamable>Yes</Streamable><Value>1.5</Value></Float>
  <String Name="Label"><Streamable>Yes</Streamable><Value>left</Value></String>
  <Boolean Name="SequenceEnable"><Streamable>Yes</Streamable><Value>0</Value></Boolean>
  <Enumeration Name="SequencerConfigurationMode"><Streamable>Yes</Streamable>
    <EnumEntry Name="Off"><Value>0</Value></EnumEntry><EnumEntry Name="On"><Value>1</Value></EnumEntry><Value>0</Value>
  </Enumeration>
  <Integer Name="SequencerSetSelector"><Value>0</Value><Min>0</Min><Max>2</Max></Integer>
  <Integer Name="SequenceSetIndex"><Streamable>Yes</Streamable><Value>0</Value><Min>0</Min><Max>2</Max></Integer>
  <Integer Name="SequenceSetTotalNumber"><Value>3</Value><Min>1</Min><Max>3</Max></Integer>
  <Integer Name="Trigger"><Value>0</Value></Integer>
  <Command Name="SequencerSetLoad"><pValue>Trigger</pValue><CommandValue>1</CommandValue></Command>
  <Command Name="SequencerSetSave"><pValue>Trigger</pValue><CommandValue>2</CommandValue></Command>
  <Command Name="SequenceSetLoad"><pValue>Trigger</pValue><CommandValue>3</CommandValue></Command>
  <Command Name="SequenceSetStore"><pValue>Trigger</pValue><CommandValue>4</CommandValue></Command>
</RegisterDescription>)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
    for (const int generation : {1, 2}) {
        // A new map for each generation, so the second round does not start from what the first
        // one left.
        const auto camera = MakeNodeMap(kCamera);
        // Must precede the load: as the map has both sets of sequencer nodes, this number is all
        // that sets the two rounds apart.
        GenApi::CIntegerPtr(camera->GetNode("DeviceSFNCVersionMajor"))->SetValue(generation);
        // Passing the size keeps NUL bytes in the text. A refused text may already have changed
        // some nodes, and the check below covers that state too.
        Try([&] { CFeaturePersistence::LoadFromString(std::string(data, size), camera.get(), true); });

        // Whatever state that has left: what is saved of it must load again.
        GenICam::gcstring saved;
        if (Try([&] { CFeaturePersistence::SaveToString(saved, camera.get()); })) {
            // Deliberately outside Try: saving may be refused, but text that was saved must load,
            // so an exception here leaves the function and ends the run as a failure.
            CFeaturePersistence::LoadFromString(saved, camera.get(), true);
        }
    }
    return 0;
}
