// TLogic: the logic container of a console device: its containers of logic objects, its Lua script, the logic
// sources of its system functions and the counts other parts ask about its logic.
#pragma once

#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Pxd_ns {

class TLogicProviderID;
class TScriptLUA;

// The device makes it as its child 7. It offers the 29 system functions (kind 9) on a 30-address block
// (function n at base + n; the block's last address is unused) and the channel-off source (kind 25) on
// a block of its own; the block of the system functions is not itself registered, its base is the
// read-only property "SystemFctsProviderID". The registered providers are listed in the display order
// of the system functions (20 "48 kHz" before 19 "44.1 kHz"), the channel-off source last.
class TLogic : public TPXObject, public Bo_ns::TTreeObject, public ILogic, public ILogicIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TLogic";
    static constexpr uint32_t ChildID = 7;
    static constexpr uint32_t ScriptID = 11;
    static constexpr uint8_t SystemFctKind = 9;
    static constexpr uint8_t ChannelOffKind = 25;
    static constexpr uint16_t SystemBlockSize = 30;
    static constexpr uint32_t SystemFctCount = 29;
    static constexpr uint32_t RegisteredCount = SystemFctCount + 1;

    explicit TLogic(Bo_ns::IBlockObject* Parent);
    ~TLogic() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with "SystemFctsProviderID"; unless the filter streams values only, the eight containers
    // and "ScriptLUA". A read stops at the first container that fails.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetName() override { return u"Logic"; }
    bool IsTaggableClass() override { return false; }
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;
    // Removes every logic id of the project that names a system function or the channel-off source of
    // the device; the number of providers cleared.
    uint32_t ClearProvidedReferences();

    // ---- project tree: functions, detectors, delays, clock logics, selector logics, pot controls, the
    // script (in the service mode or when it has a text), the control links
    uint32_t GetTreeChildCount() override;
    Bo_ns::IBlockObject* GetTreeChild(uint32_t Index) override;
    // Whether the script node is shown.
    bool IsScriptShown();

    // ---- ILogic
    IPXObject* AsPXObject() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    Bo_ns::IBOBaseVector* GetLogicFcts() override { return &FLogicFcts; }
    Bo_ns::IBOBaseVector* GetLevelDetects() override { return &FLevelDetects; }
    Bo_ns::IBOBaseVector* GetLogicDelays() override { return &FLogicDelays; }
    Bo_ns::IBOBaseVector* GetScripts() override { return &FScripts; }
    Bo_ns::IBOBaseVector* GetSelectorLogics() override { return &FSelectorLogics; }
    Bo_ns::IBOBaseVector* GetClockLogics() override { return &FClockLogics; }
    Bo_ns::IBOBaseVector* GetPotControls() override { return &FPotControls; }
    Bo_ns::IBOBaseVector* GetControlLinks() override { return &FControlLinks; }
    uint32_t CountLogicFctSources() override;
    void CountLogicFctSlots(uint32_t& Count, bool& PriorizationAllowed, bool& AnyPriority) override;
    uint32_t CountLevelDetectOutputs() override;
    ILevelDetect* GetLevelDetectByOutput(uint32_t Output, bool& SecondHalf) override;
    uint32_t CountSingleLevelDetects() override;
    ILevelDetect* GetSingleLevelDetect(uint32_t Index) override;

    // ---- ILogicIDProviding: with a selector the system block whatever the index; else the list entry
    // (0 to 28), the channel-off source (29), none beyond
    uint32_t GetLogicProviderCount(uint32_t Selector) override;
    ILogicProviderID* GetLogicProvider(uint32_t Index, uint32_t Selector) override;

    TScriptLUA& GetScript() noexcept { return *FScript; }
    TLogicProviderID& GetSystemProvider() noexcept { return *FSystem; }
    TLogicProviderID& GetChannelOffProvider() noexcept { return *FChannelOff; }
    // The provider of the system function with the number (0 to 28), or null.
    TLogicProviderID* GetSystemFctProvider(uint32_t Number) noexcept;

private:
    // The element at the index as a project object, or null.
    static IPXObject* ElementAt(TPXObjectVec& Vector, uint32_t Index);
    static bool HasTwoOutputs(IPXObject* Detector);

    // Containers in the table order; destroyed from the last to the first.
    TPXObjectVec FLogicFcts;
    TPXObjectVec FLevelDetects;
    TPXObjectVec FLogicDelays;
    TPXObjectVec FScripts;
    TPXObjectVec FSelectorLogics;
    TPXObjectVec FClockLogics;
    TPXObjectVec FPotControls;
    TPXObjectVec FControlLinks;
    TScriptLUA* FScript; // owned child
    std::unique_ptr<TLogicProviderID> FSystem;
    std::array<std::unique_ptr<TLogicProviderID>, SystemFctCount> FFunctions;
    std::unique_ptr<TLogicProviderID> FChannelOff;
    // The registered providers in display order.
    std::array<TLogicProviderID*, RegisteredCount> FRegistered{};
};

} // namespace Pxd_ns
