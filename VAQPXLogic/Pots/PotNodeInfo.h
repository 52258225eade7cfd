// TPotNodeInfo: one node of the pot source tree: a group (kind 100 or more) or a pot (below 100, the pot's type) with
// a copy of its pot id. The rows own their nodes.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"

#include <cstdint>
#include <memory>

namespace Pxd_ns {

class IPXObject;
class TPotID;

// Node kinds of the groups; below the first a node is a pot of that type.
enum : int32_t {
    pnkNone = 0,
    pnkGroupBase = 100,
    pnkGlobal = 101,
    pnkDevices = 102,
    pnkDevice = 103,
    pnkSystem = 104,
    pnkModules = 105,
    pnkACIs = 106,
    pnkSoftPots = 107,
    pnkMixers = 108,
    pnkMixer = 109,
    pnkChannels = 110,
    pnkCleanFeeds = 111,
    pnkFaders = 114,
    pnkUpDown = 115,
};

// The longest label a node keeps.
inline constexpr size_t PotNodeLabelLimit = 255;

inline constexpr Bo_ns::TVAQClassID ClassID_PotNodeInfo{
    0x5C1E3A70, 0x2B8D, 0x4F61, {0x9A, 0x3E, 0x7D, 0x41, 0x0C, 0x25, 0x6B, 0x93}};

class TPotNodeInfo : public Bo_ns::IVAQClass, public Bo_ns::TVAQEditObject {
public:
    TPotNodeInfo(int32_t Kind, IPXObject* Object, const UnicodeString& Label);
    ~TPotNodeInfo() override;
    TPotNodeInfo(const TPotNodeInfo&) = delete;
    TPotNodeInfo& operator=(const TPotNodeInfo&) = delete;

    // A pot: a copy of the id (its owner and value), and the value.
    void SetPotID(const TPotID& ID);

    // Another node: kind, object, label and a copy of its pot id (true); false for any other class.
    bool Assign(Bo_ns::IVAQClass* Source) override;
    Bo_ns::IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }

    UnicodeString GetLabel() override { return FLabel; }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    // Another node of the same kind, object, label and pot id value.
    bool IsSame(Bo_ns::IVAQEditObject* Other) override;

    int32_t GetKind() const noexcept { return FKind; }
    bool IsLeaf() const noexcept { return FKind < pnkGroupBase; }
    IPXObject* GetObject() const noexcept { return FObject; }
    TPotID* GetPotID() const noexcept { return FPotID.get(); }
    uint32_t GetPotIDValue() const noexcept { return FPotIDValue; }

private:
    int32_t FKind;
    IPXObject* FObject; // not owned
    UnicodeString FLabel;
    std::unique_ptr<TPotID> FPotID;
    uint32_t FPotIDValue = 0;
};

// The number of nodes alive in the process.
uint32_t CountLivePotNodes() noexcept;

} // namespace Pxd_ns
