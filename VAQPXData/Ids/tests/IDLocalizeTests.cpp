// The data layer's passes over project objects: id localisation of logic, pot and audio ids over a small project whose
// ids were copied from device 3 into device 5.
#include "TestSupport/PXTestDoubles.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Passes/AnalysePass.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace idlocalizetests {

namespace {

using namespace pxtest;

struct TLogicProvider : ILogicProviderID {
    TLogicProvider(uint8_t Kind, uint16_t Base, uint16_t Offset, IPXObject* Owner = nullptr)
        : Kind(Kind), Base(Base), Offset(Offset), Owner(Owner) {}
    IPXObject* GetOwner() override { return Owner; }
    UnicodeString GetProviderText() override { return u"provider"; }
    uint8_t GetLogicKind() override { return Kind; }
    uint16_t GetLogicBase() override { return Base; }
    uint16_t GetLogicOffset() override { return Offset; }
    uint8_t Kind;
    uint16_t Base;
    uint16_t Offset;
    IPXObject* Owner;
};

struct TPotProvider : IPotProviderID {
    explicit TPotProvider(int32_t Kind) : Kind(Kind) {}
    UnicodeString GetText(bool, bool) override { return u"pot"; }
    bool GetPotKind(int32_t& Value) override {
        Value = Kind;
        return true;
    }
    int32_t Kind;
};

// Walks its children in order: what a device or holder streams as named blocks.
template <class TBase>
struct TWalking : TBase {
    using TBase::TBase;
    int16_t DoIOObject(TBlockFilter* Filter) override {
        for (IBlockObject* Child : Children)
            Filter->DoIONamedBO(u"Child", Child, 0);
        return Filter->GetResult();
    }
    std::vector<IBlockObject*> Children;
};

// A device whose allocation answers logic and pot providers by address.
struct TDevice : TWalking<TFakeDevice> {
    TDevice(IBlockObject* Parent, uint32_t ID) : TWalking<TFakeDevice>(Parent, ID) {}
    ILogicProviderID* GetLPIDByAddr(uint16_t Address) override {
        auto It = Logic.find(Address);
        return It != Logic.end() ? It->second : nullptr;
    }
    IPotProviderID* GetPPIDByAddr(uint16_t Address) override {
        auto It = Pots.find(Address);
        return It != Pots.end() ? It->second : nullptr;
    }
    std::map<uint16_t, ILogicProviderID*> Logic;
    std::map<uint16_t, IPotProviderID*> Pots;
};

struct TProject : TWalking<TTestProject> {
    IBaseDevice* GetDeviceByID(uint32_t ID) override {
        for (IBlockObject* Child : Children)
            if (Child->GetID() == ID)
                return dynamic_cast<IBaseDevice*>(Child);
        return nullptr;
    }
};

// A virtual mixer of the source device: the owner of the mixer-function providers lies below it.
struct TMixerNode : TWalking<TPXObject>, IVirtualMixer {
    TMixerNode(IBlockObject* Parent, uint32_t ID) : TWalking<TPXObject>(Parent, ID, false, 0) {}
    uint8_t GetMixerNumber() override { return 2; }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return this; }
};

// The target device's mixer 2, whose logic block starts at 200.
struct TTargetMixer : IVirtualMixer {
    uint8_t GetMixerNumber() override { return 2; }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return nullptr; }
    ILogicProviderID* GetFirstLogicProvider() override { return &First; }
    TLogicProvider First{10, 200, 0};
};

// A project object that streams its ids as values.
struct THolder : TWalking<TPXObject> {
    explicit THolder(IBlockObject* Parent) : TWalking<TPXObject>(Parent, 40, false, 0) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        for (TLogicID* ID : LogicIDs)
            Filter->DoIO(u"Logic", *ID, nullptr);
        for (TPotID* ID : PotIDs)
            Filter->DoIO(u"Pot", *ID, nullptr);
        Filter->DoIO(u"Audio", Audio, nullptr);
        return Filter->GetResult();
    }
    TLogicID* AddLogic(uint32_t Value) {
        Logic.emplace_back(std::make_unique<TLogicID>(this, nullptr, u"L"));
        Logic.back()->SetValue(Value);
        LogicIDs.push_back(Logic.back().get());
        return Logic.back().get();
    }
    TPotID* AddPot(uint32_t Value) {
        Pots.emplace_back(std::make_unique<TPotID>(this, static_cast<TValueRegister*>(nullptr)));
        Pots.back()->SetValue(Value);
        PotIDs.push_back(Pots.back().get());
        return Pots.back().get();
    }
    std::vector<std::unique_ptr<TLogicID>> Logic;
    std::vector<std::unique_ptr<TPotID>> Pots;
    std::vector<TLogicID*> LogicIDs;
    std::vector<TPotID*> PotIDs;
    TAudioID Audio{this, nullptr, u"Src"};
};

constexpr uint32_t Dev(uint32_t Number) {
    return Number << 24;
}

// Device 3 holds the providers; device 5 holds a copy of a holder whose ids still name device 3;
// a holder directly below the project lies in no device.
class IDLocalize : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        Owned = std::make_unique<TProject>();
        Source = new TDevice(&Project(), 3);
        Target = new TDevice(&Project(), 5);
        Project().Children = {Source, Target};
        Mixer = new TMixerNode(Source, 60);
        Source->Children.push_back(Mixer);
        MixerOwner = new TWalking<TPXObject>(Mixer, 61, false, 0);
        Mixer->Children.push_back(MixerOwner);
        Target->Mixers[2] = &TargetMixer;
        Source->Logic = {{10, &System}, {20, &Key}, {104, &MixerFct}, {35, &SystemHigh}};
        Source->Pots = {{7, &Balance}, {8, &Global}};
        Holder = new THolder(Target);
        Target->Children.push_back(Holder);
    }
    void TearDown() override {
        Owned.reset();
        PXTest::TearDown();
    }
    TProject& Project() { return *Owned; }

    // The providers outlive the tree that refers to them.
    TTargetMixer TargetMixer;
    TLogicProvider System{9, 0, 10};
    TLogicProvider Key{1, 20, 0};
    TLogicProvider SystemHigh{9, 0, 35};
    TLogicProvider MixerFct{10, 100, 4, nullptr};
    TPotProvider Balance{17};
    TPotProvider Global{5};
    std::unique_ptr<TProject> Owned;
    TDevice* Source = nullptr;
    TDevice* Target = nullptr;
    TMixerNode* Mixer = nullptr;
    TWalking<TPXObject>* MixerOwner = nullptr;
    THolder* Holder = nullptr;
};

TEST_F(IDLocalize, ThePassMovesSystemMixerAndBalanceIDsIntoTheOwnersDevice) {
    MixerFct.Owner = MixerOwner;
    TLogicID* System = Holder->AddLogic(Dev(3) | 10);
    TLogicID* KeyID = Holder->AddLogic(Dev(3) | 20);
    TLogicID* MixerID = Holder->AddLogic(Dev(3) | 0x00800000 | 104); // flank 2 stays
    TLogicID* Unknown = Holder->AddLogic(Dev(3) | 77);               // no provider: kind 31
    TLogicID* Empty = Holder->AddLogic(0);
    TPotID* BalancePot = Holder->AddPot(Dev(3) | 7);
    TPotID* GlobalPot = Holder->AddPot(Dev(3) | 8);
    Holder->Audio.SetValue(Dev(3) | 0x42);

    EXPECT_EQ(System->GetKind(), 9);
    EXPECT_EQ(Unknown->GetKind(), 31);
    EXPECT_EQ(BalancePot->GetKind(), 17);

    TBlockFilterIDLocalizer Pass;
    EXPECT_EQ(Pass.Write(u"PXObject", &Project()), bfrOK);

    EXPECT_EQ(System->GetValue(), Dev(5) | 10);
    EXPECT_EQ(KeyID->GetValue(), Dev(3) | 20);
    EXPECT_EQ(MixerID->GetValue(), Dev(5) | 0x00800000 | 204);
    EXPECT_EQ(Unknown->GetValue(), Dev(3) | 77);
    EXPECT_EQ(Empty->GetValue(), 0u);
    EXPECT_EQ(BalancePot->GetValue(), Dev(5) | 7);
    EXPECT_EQ(GlobalPot->GetValue(), Dev(3) | 8);
    EXPECT_EQ(Holder->Audio.GetValue(), Dev(3) | 0x42);

    // A second run finds nothing left to move: the ids now name device 5, which has no providers.
    EXPECT_FALSE(System->LocalizeID(nullptr));
    EXPECT_FALSE(BalancePot->LocalizeID(nullptr));
}

TEST_F(IDLocalize, TheModeFlagMovesOnlyAddressesBelow31) {
    TLogicID* Low = Holder->AddLogic(Dev(3) | 20); // any kind
    TLogicID* Edge = Holder->AddLogic(Dev(3) | 31);
    TLogicID* High = Holder->AddLogic(Dev(3) | 35); // a system function above the range
    TBlockFilterIDLocalizer Pass(bfsWriting, true);
    Pass.Write(u"PXObject", &Project());
    EXPECT_EQ(Low->GetValue(), Dev(5) | 20);
    EXPECT_EQ(Edge->GetValue(), Dev(3) | 31);
    EXPECT_EQ(High->GetValue(), Dev(3) | 35);
}

TEST_F(IDLocalize, WithoutAnOwnerDeviceOrMixerNothingMoves) {
    // A holder of the project itself lies in no device.
    auto* Global = new THolder(&Project());
    Project().Children.push_back(Global);
    TLogicID* System = Global->AddLogic(Dev(3) | 10);
    TPotID* BalancePot = Global->AddPot(Dev(3) | 7);
    // A mixer function whose provider lies in no mixer, and one whose target mixer is missing.
    TLogicID* Loose = Holder->AddLogic(Dev(3) | 104);
    TBlockFilterIDLocalizer Pass;
    Pass.Write(u"PXObject", &Project());
    EXPECT_EQ(System->GetValue(), Dev(3) | 10);
    EXPECT_EQ(BalancePot->GetValue(), Dev(3) | 7);
    EXPECT_EQ(Loose->GetValue(), Dev(3) | 104);

    MixerFct.Owner = MixerOwner;
    Target->Mixers.clear();
    EXPECT_FALSE(Loose->LocalizeID(nullptr));
    EXPECT_EQ(Loose->GetValue(), Dev(3) | 104);
}

} // namespace

} // namespace idlocalizetests
