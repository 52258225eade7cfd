// The setting of the pot controller tests: a real project of two consoles (one with one mixer, one with two) whose
// devices and mixers offer pots of every type, the project's global pots, an application double and the constant
// "GLOBAL_POT_COUNT".
#pragma once

#include "VAQPXData/Project/tests/Mixer/VirtualMixerTestSupport.h"

#include "VAQPXData/Global/GlobalPot.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace potstest {

using namespace mixertest;

// A project object that asks for a pot: its class id (none: the plain project object's) and its parent.
class TTestTarget : public TPXObject {
public:
    TTestTarget(IBlockObject* Parent, const TVAQClassID* Class) : TPXObject(Parent, 0, false, 0) {
        if (Class != nullptr)
            SetClassInfo(Class);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
};

// The constants the project reads: "GLOBAL_POT_COUNT", else none.
class TConstants : public IConstantsTable {
public:
    int32_t Lookup(std::u16string_view Key, IPXObject*) override { return Key == u"GLOBAL_POT_COUNT" ? PotCount : 0; }
    int32_t PotCount = 4;
};

// Pot types by name.
enum : uint8_t {
    ptModule = 1,
    ptACI = 2,
    ptChannel = 3,
    ptCleanFeed = 4,
    ptGlobal = 5,
    ptSoftware = 6,
    ptSystemLeft = 16,
    ptSystemRight = 17,
    ptBalanceLeft = 18,
    ptBalanceRight = 19,
    ptMainEncoder = 20,
    ptOBEncoder = 21,
    ptUpDown = 23,
    ptLFader = 25,
};

class PotsTest : public VirtualMixerTest {
protected:
    void SetUp() override {
        VirtualMixerTest::SetUp();
        Previous = GetConstantsTable();
        SetConstantsTable(&Constants);
        Root.reset();
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        Platform::SetMainThread();
        App = std::make_unique<ectest::TAppDouble>();
        One = AddDevice(13, 64);
        Two = AddDevice(13, 65);
        ASSERT_NE(One->AddVirtualMixer(), nullptr);
        ASSERT_NE(Two->AddVirtualMixer(), nullptr);
        ASSERT_NE(Two->AddVirtualMixer(), nullptr);
        Device = One;
        dynamic_cast<IVAQEditObject*>(One)->SetLabel(u"Studio A");
        dynamic_cast<IVAQEditObject*>(Two)->SetLabel(u"Studio B");
    }
    void TearDown() override {
        Providers.clear();
        Targets.clear();
        App.reset();
        SetConstantsTable(Previous);
        VirtualMixerTest::TearDown();
    }

    // The mixer of the device as project object.
    static IPXObject* MixerOf(TBaseDevice* Of, uint8_t Number) {
        IVirtualMixer* Found = Of->GetVirtualMixer(Number);
        return Found != nullptr ? dynamic_cast<IPXObject*>(Found->AsMixerBlockObject()) : nullptr;
    }
    // A pot of the type offered by the owner in the device's address space; its pot id value.
    uint32_t AddPot(TBaseDevice* On, IPXObject* Owner, uint8_t Type) {
        Providers.push_back(std::make_unique<TPotProviderID>(Owner, Type, 1, true, dynamic_cast<IAllocProvider*>(On)));
        return Providers.back()->GetPotID();
    }
    // A pot of every type on the first device (the mixer's types by its mixer), channel pots on both mixers of the
    // second device.
    void AddEveryPot() {
        for (uint8_t Type : {ptSystemLeft, ptSystemRight, ptBalanceLeft, ptBalanceRight, ptACI, ptSoftware, ptUpDown})
            Values[Type] = AddPot(One, One, Type);
        for (uint8_t Type : {ptOBEncoder, ptMainEncoder, ptModule, ptChannel, ptCleanFeed, ptLFader})
            Values[Type] = AddPot(One, MixerOf(One, 0), Type);
        SecondChannels[0] = AddPot(Two, MixerOf(Two, 0), ptChannel);
        SecondChannels[1] = AddPot(Two, MixerOf(Two, 1), ptChannel);
    }
    IGlobalData* Global() { return dynamic_cast<IGlobalData*>(Root->GetGlobalData()); }
    // A project object asking for a pot below the parent.
    TTestTarget* Target(IBlockObject* Parent, const TVAQClassID* Class = nullptr) {
        Targets.push_back(std::make_unique<TTestTarget>(Parent, Class));
        return Targets.back().get();
    }
    IBlockObject* Block(IPXObject* Object) { return Object->AsBlockObject(); }

    TConstants Constants;
    IConstantsTable* Previous = nullptr;
    std::unique_ptr<ectest::TAppDouble> App;
    TBaseDevice* One = nullptr;
    TBaseDevice* Two = nullptr;
    std::map<uint8_t, uint32_t> Values;
    uint32_t SecondChannels[2] = {0, 0};
    std::vector<std::unique_ptr<TTestTarget>> Targets;
    std::vector<std::unique_ptr<TPotProviderID>> Providers;
};

} // namespace potstest
