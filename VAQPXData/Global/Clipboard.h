// TClipboard: the project's own clipboard of logic, audio and pot ids, a child of the extra data.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/ProjectContainers.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <cstdint>
#include <memory>

namespace Pxd_ns {

// The clipboard's three id vectors, each a child block of the clipboard bound to the project's value
// register of its kind (1 logic, 2 audio, 3 pot ids).
struct TClipboardData {
    explicit TClipboardData(Bo_ns::IBlockObject* Owner, IPXProject* Project);

    Bo_ns::TBVIVector<TLogicID> LogicIDs; // block ID 2, "LogicID"
    Bo_ns::TBVIVector<TAudioID> AudioIDs; // block ID 3, "AudioID"
    Bo_ns::TBVIVector<TPotID> PotIDs;     // block ID 4, "PotID"
};

// It declares no properties, its label is fixed and it accepts every reference, so that ids of any
// object can be copied into it.
class TClipboard : public TPXObject, public IClipboard {
public:
    static constexpr const char* ClassName = "Pxd_ns::TClipboard";
    // The label as the program has always shown it.
    static constexpr const char16_t Label[] = u"Cipboard";

    explicit TClipboard(Bo_ns::IBlockObject* Parent, uint32_t ID = 2);
    ~TClipboard() override;

    // An empty "Values" block, then, unless the filter streams values only, the vectors that hold
    // ids; an empty vector is not written, and one missing from a stream is read as empty.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetLabel() override { return Label; }
    UnicodeString GetTypeTag() override { return u"Clipboard"; }
    bool IsCompatibleRef(ILogicID*, ILogicID*) override { return true; }
    bool CanReference(ILogicID*, ILogicID*) override { return true; }
    bool CanBeReferenced() override { return true; }

    // IClipboard
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IBVBaseVector* GetLogicIDs() override { return &FData->LogicIDs; }
    Bo_ns::IBVBaseVector* GetAudioIDs() override { return &FData->AudioIDs; }
    Bo_ns::IBVBaseVector* GetPotIDs() override { return &FData->PotIDs; }
    bool ContainsAudioID(uint32_t Value) override;
    bool ContainsLogicID(uint32_t Value) override;
    // Walks each vector from its end and deletes, one at a time under the vector's exclusive lock,
    // the logic ids without address and the audio and pot ids of value 0.
    void RemoveUnassignedIDs() override;
    bool ContainsPotID(uint32_t Value);

    TClipboardData& Data() noexcept { return *FData; }

private:
    std::unique_ptr<TClipboardData> FData;
};

} // namespace Pxd_ns
