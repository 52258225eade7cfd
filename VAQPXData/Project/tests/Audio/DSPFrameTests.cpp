// The DSP frame's settings, stream and sync sources, and combined logics in a mixer's list.
#include "VAQPXData/Project/tests/PXRootTestSupport.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Audio/CombinedLogic.h"
#include "VAQPXData/Audio/DSPFrame.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Devices/BaseDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace dspframetests {

namespace {

using namespace pxtest;

std::vector<uint8_t> WriteFrameBytes(IBlockObject& Object, uint32_t Flags = 0) {
    Platform::TMemoryStream Stream;
    TBinaryFilter32 Filter(&Stream, bffNoStreamHeader | bffNoJobs | bffWideStrings | Flags, nullptr);
    EXPECT_LT(Filter.Write(u"BO", &Object), bfrFirstError);
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

int16_t ReadFrameBytes(IBlockObject& Object, const std::vector<uint8_t>& Bytes) {
    Platform::TMemoryStream Stream;
    Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    TBinaryFilter32 Filter(&Stream, bffNoStreamHeader | bffNoJobs | bffWideStrings, nullptr);
    return Filter.Read(u"BO", &Object, false);
}

// The object in the XML (true) or JSON text form.
std::string WriteFrameText(IBlockObject& Object, bool XML) {
    Platform::TMemoryStream Text;
    {
        std::unique_ptr<TBlockFilter> Writer;
        if (XML)
            Writer.reset(new TXMLFilter(&Text, bffNoJobs, nullptr));
        else
            Writer.reset(new TJSONFilter(&Text, bffNoJobs, nullptr));
        EXPECT_LT(Writer->Write(u"BO", &Object), bfrFirstError);
    }
    const auto* Data = static_cast<const char*>(Text.Memory());
    return std::string(Data, Data + Text.Size());
}

// The text with its ASCII letters only (the XML form is UTF-16; element names drop the dots).
std::string FrameLettersOf(const std::string& Text) {
    std::string Letters;
    for (char C : Text)
        if ((C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9'))
            Letters += C;
    return Letters;
}

int16_t ReadFrameText(IBlockObject& Object, const std::string& Text, bool XML) {
    Platform::TMemoryStream Stream;
    Stream.Write(Text.data(), static_cast<int64_t>(Text.size()));
    Stream.SetPosition(0);
    std::unique_ptr<TBlockFilter> Reader;
    if (XML)
        Reader.reset(new TXMLFilter(&Stream, bffNoJobs, nullptr));
    else
        Reader.reset(new TJSONFilter(&Stream, bffNoJobs, nullptr));
    return Reader->Read(u"BO", &Object, false);
}

// A unit of a hardware part.
class TFrameUnitDouble : public TFakeUnit {
public:
    TFrameUnitDouble(uint32_t ID, uint32_t Part) : TFakeUnit(nullptr, ID), FPart(Part) {}
    uint32_t GetPartNumber() override { return FPart; }

private:
    uint32_t FPart;
};

// A device with an optional CONTROLLER unit whose domain holds the units given.
class TFrameDeviceDouble : public TFakeDevice {
public:
    explicit TFrameDeviceDouble(IBlockObject* Parent) : TFakeDevice(Parent, 1) {}
    IIOUnit* GetUnitForResource(std::u16string_view Resource) override {
        ResourcesAsked.emplace_back(Resource);
        return Resource == u"CONTROLLER" ? Controller : nullptr;
    }
    bool ListDomainUnits(IIOUnit* PartUnit, std::u16string_view Resource, std::vector<IIOUnit*>& Units) override {
        DomainAsked = std::u16string(Resource);
        EXPECT_EQ(PartUnit, Controller);
        Units.insert(Units.end(), Domain.begin(), Domain.end());
        return !Domain.empty();
    }
    IIOUnit* Controller = nullptr;
    std::vector<IIOUnit*> Domain;
    std::vector<std::u16string> ResourcesAsked;
    std::u16string DomainAsked;
};

// The hardware database's items of each part and kind.
class TFrameHWDB : public TFakeHWDB {
public:
    bool ListPartItemNames(uint32_t PartNumber, uint32_t PartMode, int32_t Kind,
                           std::vector<UnicodeString>& Names) override {
        auto It = Items.find({PartNumber, Kind});
        if (It == Items.end())
            return false;
        for (const char16_t* Name : It->second)
            Names.emplace_back(Name);
        return true;
    }
    std::map<std::pair<uint32_t, int32_t>, std::vector<const char16_t*>> Items;
};

// A mixer with its number as block ID and a list of combined logics (child id 19).
class TLogicMixerDouble : public TPXObject, public IVirtualMixer {
public:
    TLogicMixerDouble(IBlockObject* Parent, uint32_t Number) : TPXObject(Parent, Number, false, 0) {
        Logics = new TPXObjectVec(FindPXClassID("TCombinedLogic"), this, 19, u"COMBINEDLOGIC", 0x80);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* Child = Logics;
        Filter->DoIONamedBO(u"&CombinedLogics", Child, 19);
        return Filter->GetResult();
    }
    uint8_t GetMixerNumber() override { return static_cast<uint8_t>(GetID()); }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return this; }
    TPXObjectVec* Logics = nullptr;
};

class DSPFrame : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        SetHWDBPort(&FrameHWDB);
        Project = std::make_unique<TTestProject>();
        Device = new TFrameDeviceDouble(Project.get());
        Frame = new TDSPFrame(Device, TBaseDevice::DSPFrameID);
    }
    void TearDown() override {
        delete Frame;
        delete Device;
        Project.reset();
        SetHWDBPort(&HWDB);
        PXRootTest::TearDown();
    }
    void DefineDeviceConst(std::u16string_view Key, int32_t Value) { Device->Overrides[OverrideKeyOf(Key)] = Value; }

    TFrameHWDB FrameHWDB;
    std::unique_ptr<TTestProject> Project;
    TFrameDeviceDouble* Device = nullptr;
    TDSPFrame* Frame = nullptr;
};

TEST_F(DSPFrame, ANewFrameNamesItselfAndStartsWithPowerSupplyUpperNibbleOne) {
    // The device's own member carries ID 6; the class factory's carries 0.
    TBaseDevice RealDevice(Project.get());
    auto* Member = dynamic_cast<TDSPFrame*>(RealDevice.GetDSPFrame());
    ASSERT_NE(Member, nullptr);
    EXPECT_EQ(Member->GetID(), 6u);
    TVAQClassInfo* Info = nullptr;
    std::unique_ptr<IVAQClass> Made(GetClassBroker()->Create(FindPXClassID("TDSPFrame"), nullptr, Info, 0));
    auto* Broker = dynamic_cast<TDSPFrame*>(Made.get());
    ASSERT_NE(Broker, nullptr);
    EXPECT_EQ(Broker->GetID(), 0u);

    for (TDSPFrame* Each : {Member, Broker, Frame}) {
        EXPECT_EQ(Each->GetValues().PowerSupply, 0x10);
        EXPECT_EQ(Each->GetValues().SyncOptions, 0);
        EXPECT_EQ(Each->GetFlag(), 1);
        EXPECT_EQ(Each->GetName(), u"DSP Frame I/O");
        EXPECT_EQ(Each->GetTreeChildCount(), 0u);
        EXPECT_EQ(Each->GetTreeChild(0), nullptr);
        IDSPFrame& Face = *Each;
        EXPECT_EQ(Face.AsPXObject(), static_cast<IPXObject*>(Each));
        EXPECT_EQ(Face.AsTreeObject(), static_cast<IBlockObject*>(Each));
    }
    TObjectsList Search;
    EXPECT_FALSE(Frame->ListSearchProps(Search));
    std::vector<std::u16string> Names;
    for (const TListObject& Entry : Search)
        Names.emplace_back(Entry.name);
    EXPECT_EQ(Names, (std::vector<std::u16string>{u"SyncSource1", u"SyncSource2", u"Sync44kHz"}));
}

TEST_F(DSPFrame, EachPropertyWritesItsOwnByteOrBit) {
    using TValues = TDSPFrame::TValues;
    struct TCase {
        const char16_t* Name;
        int32_t Value;
        std::function<void(TValues&)> Expect;
    };
    const TCase Cases[] = {
        {u"SyncSlot1", 200, [](TValues& V) { V.SyncSlot1 = 200; }},
        {u"SyncSource1", -5, [](TValues& V) { V.SyncSource1 = -5; }},
        {u"SyncSlot2", 7, [](TValues& V) { V.SyncSlot2 = 7; }},
        {u"SyncSource2", 0x12345678, [](TValues& V) { V.SyncSource2 = 0x12345678; }},
        {u"BNC1_WC_Phase0", 1, [](TValues& V) { V.SyncOptions = 0x01; }},
        {u"BNC2_WC_Phase0", 1, [](TValues& V) { V.SyncOptions = 0x02; }},
        {u"BNC1_WC_Termination", 1, [](TValues& V) { V.SyncOptions = 0x04; }},
        {u"BNC2_WC_Termination", 1, [](TValues& V) { V.SyncOptions = 0x08; }},
        {u"VariSpeed", 1, [](TValues& V) { V.SyncOptions = 0x10; }},
        {u"DisableVCXO", 1, [](TValues& V) { V.SyncOptions = 0x20; }},
        {u"Slot10Out", 1, [](TValues& V) { V.SyncOptions = 0x40; }},
        {u"Sync44kHz", 1, [](TValues& V) { V.SyncOptions = 0x80; }},
    };
    const auto Fields = [](const TValues& V) {
        return std::make_tuple(V.DSPFrameType, V.SyncOptions, V.SyncSlot1, V.SyncSource1, V.SyncSlot2, V.SyncSource2,
                               V.PowerSupply, V.PowerSupplyExtra, V.SyncOptions2);
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(UnicodeString(Case.Name).ToUtf8());
        TDSPFrame Fresh(nullptr, 0);
        TValues Expected = Fresh.GetValues();
        Case.Expect(Expected);
        ASSERT_TRUE(Fresh.HasProperty(Case.Name, false));
        EXPECT_GE(Fresh.SetPropValue<int32_t>(Case.Name, Case.Value), 0);
        EXPECT_EQ(Fields(Fresh.GetValues()), Fields(Expected));
        EXPECT_EQ(Fresh.GetPropValue<int32_t>(Case.Name), Case.Value);
    }
}

TEST_F(DSPFrame, TheValuesRoundTripByteExactInEveryFormat) {
    TDSPFrame::TValues& Values = Frame->GetValues();
    Values = {-7, 0xA5, 3, -1, 255, 0x7FFFFFFF, 0x3C, 0x81, 0xFE};
    const std::vector<uint8_t> Bytes = WriteFrameBytes(*Frame);
    TDSPFrame Copy(nullptr, 0);
    ASSERT_LT(ReadFrameBytes(Copy, Bytes), bfrFirstError);
    EXPECT_EQ(WriteFrameBytes(Copy), Bytes);
    EXPECT_EQ(Copy.GetValues().SyncSource2, 0x7FFFFFFF);
    EXPECT_EQ(Copy.GetValues().PowerSupply, 0x3C);

    for (bool XML : {true, false}) {
        SCOPED_TRACE(XML ? "XML" : "JSON");
        const std::string Text = WriteFrameText(*Frame, XML);
        // The values go by these names, in this order.
        const std::string Letters = FrameLettersOf(Text);
        size_t At = 0;
        for (const char* Name : {"Values", "DSPFrameType", "SyncOptions.Value", "SyncSlot1", "SyncSource1", "SyncSlot2",
                                 "SyncSource2", "PowerSupply.Value", "PowerSupplyExtra.Value", "SyncOptions2.Value"}) {
            const size_t Found = Letters.find(FrameLettersOf(Name), At);
            ASSERT_NE(Found, std::string::npos) << Name << "\n" << Letters;
            At = Found;
        }
        TDSPFrame FromText(nullptr, 0);
        ASSERT_LT(ReadFrameText(FromText, Text, XML), bfrFirstError);
        EXPECT_EQ(WriteFrameBytes(FromText), Bytes);
    }
}

TEST_F(DSPFrame, SyncSourcesAreTheDomainItemsThatNameDeviceConstants) {
    constexpr int32_t Kind = 12;
    TFrameUnitDouble Controller(1, 300);
    TFrameUnitDouble First(5, 401);
    TFrameUnitDouble Second(6, 402);
    FrameHWDB.Items[{401, Kind}] = {u"SYNC_WORDCLOCK", u"NOT_A_CONSTANT", u"SYNC_AES1"};
    FrameHWDB.Items[{402, Kind}] = {u"SYNC_AES1"};
    FrameHWDB.Items[{402, Kind + 1}] = {u"SYNC_OTHER_KIND"};
    DefineDeviceConst(u"SYNC_WORDCLOCK", 3);
    DefineDeviceConst(u"SYNC_AES1", 0);
    DefineDeviceConst(u"SYNC_OTHER_KIND", 9);

    // No controller, and a controller whose domain holds no units: nothing listed.
    TObjectsList List;
    EXPECT_FALSE(Frame->ListSyncSources(Kind, List));
    EXPECT_EQ(Device->ResourcesAsked, (std::vector<std::u16string>{u"CONTROLLER"}));
    Device->Controller = &Controller;
    EXPECT_FALSE(Frame->ListSyncSources(Kind, List));
    EXPECT_EQ(Device->DomainAsked, u"RESOURCE.CONTROLLER_DOMAIN");
    EXPECT_TRUE(List.empty());

    // One entry per item whose name is a constant, in unit order; an item two units offer comes twice.
    Device->Domain = {&First, &Second};
    ASSERT_TRUE(Frame->ListSyncSources(Kind, List));
    std::vector<std::pair<uint32_t, std::u16string>> Entries;
    for (const TListObject& Entry : List)
        Entries.emplace_back(Entry.id, Entry.name);
    EXPECT_EQ(Entries, (std::vector<std::pair<uint32_t, std::u16string>>{
                           {3, u"SYNC_WORDCLOCK"}, {0, u"SYNC_AES1"}, {0, u"SYNC_AES1"}}));

    // A frame outside a device lists nothing.
    TDSPFrame Loose(nullptr, 0);
    TObjectsList None;
    EXPECT_FALSE(Loose.ListSyncSources(Kind, None));
}

// Stored frames with odd "Values" blocks load without losing what they hold.
TEST_F(DSPFrame, OddValueBlocksLoad) {
    // Writes a "Values" block of its own making.
    class TFrameImage : public TBlockObject {
    public:
        explicit TFrameImage(std::function<void(TBlockFilter*)> Body)
            : TBlockObject(nullptr, 0, false, 0), FBody(std::move(Body)) {}
        int16_t DoIOObject(TBlockFilter* Filter) override { return StreamValuesBlock(Filter, FBody); }

    private:
        std::function<void(TBlockFilter*)> FBody;
    };
    struct TCase {
        const char* Name;
        std::function<void(TBlockFilter*)> Body;
        std::function<void(const TDSPFrame::TValues&)> Check;
    };
    const TCase Cases[] = {
        {"only the type",
         [](TBlockFilter* F) {
             int32_t Type = 4;
             F->DoIO(u"DSPFrameType", Type);
         },
         [](const TDSPFrame::TValues& V) {
             EXPECT_EQ(V.DSPFrameType, 4);
             EXPECT_EQ(V.PowerSupply, 0x10);
         }},
        {"slot 255 and source -1",
         [](TBlockFilter* F) {
             int32_t Type = 0, Source = -1;
             uint8_t Options = 0, Slot = 255;
             F->DoIO(u"DSPFrameType", Type);
             F->DoIO(u"SyncOptions.Value", Options);
             F->DoIO(u"SyncSlot1", Slot);
             F->DoIO(u"SyncSource1", Source);
         },
         [](const TDSPFrame::TValues& V) {
             EXPECT_EQ(V.SyncSlot1, 255);
             EXPECT_EQ(V.SyncSource1, -1);
         }},
        {"items after the last",
         [](TBlockFilter* F) {
             int32_t Type = 1, Source = 5;
             uint8_t Byte = 0x33, Extra = 7;
             F->DoIO(u"DSPFrameType", Type);
             F->DoIO(u"SyncOptions.Value", Byte);
             F->DoIO(u"SyncSlot1", Byte);
             F->DoIO(u"SyncSource1", Source);
             F->DoIO(u"SyncSlot2", Byte);
             F->DoIO(u"SyncSource2", Source);
             F->DoIO(u"PowerSupply.Value", Byte);
             F->DoIO(u"PowerSupplyExtra.Value", Byte);
             F->DoIO(u"SyncOptions2.Value", Byte);
             F->DoIO(u"Later1", Extra);
             F->DoIO(u"Later2", Source);
         },
         [](const TDSPFrame::TValues& V) {
             EXPECT_EQ(V.PowerSupply, 0x33);
             EXPECT_EQ(V.SyncOptions2, 0x33);
             EXPECT_EQ(V.SyncSource2, 5);
         }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TFrameImage Image(Case.Body);
        TDSPFrame Copy(nullptr, 0);
        EXPECT_LT(ReadFrameBytes(Copy, WriteFrameBytes(Image)), bfrFirstError);
        Case.Check(Copy.GetValues());
        EXPECT_EQ(Copy.GetPropValue<uint8_t>(u"SyncSlot1"), Copy.GetValues().SyncSlot1);
    }
}

// ---- combined logics

class CombinedLogic : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        Project = std::make_unique<TTestProject>();
        Mixer = new TLogicMixerDouble(Project.get(), 2);
    }
    void TearDown() override {
        delete Mixer;
        Project.reset();
        PXRootTest::TearDown();
    }
    TCombinedLogic* AddLogic(const char16_t* Label = nullptr) {
        auto* Logic = dynamic_cast<TCombinedLogic*>(Mixer->Logics->Add(InvalidIndex));
        if (Logic != nullptr && Label != nullptr)
            Logic->SetLabel(Label);
        return Logic;
    }

    std::unique_ptr<TTestProject> Project;
    TLogicMixerDouble* Mixer = nullptr;
};

TEST_F(CombinedLogic, InAMixersListItBelongsToThatMixerAndRefusesAnother) {
    TCombinedLogic* Logic = AddLogic(u"Mute all");
    ASSERT_NE(Logic, nullptr);
    EXPECT_EQ(Logic->GetMixer(), 2);
    EXPECT_EQ(Logic->GetMixerID(), 2);
    EXPECT_EQ(Logic->GetVirtualMixer(), static_cast<IVirtualMixer*>(Mixer));
    ICombinedLogic& Face = *Logic;
    EXPECT_EQ(Face.AsPXObject(), static_cast<IPXObject*>(Logic));

    const std::vector<uint8_t> Before = WriteFrameBytes(*Logic);
    for (uint8_t Number : {0, 1, 2, 3, 254, 255}) {
        EXPECT_FALSE(Logic->SetMixer(Number));
        EXPECT_EQ(Logic->GetMixer(), 2);
    }
    EXPECT_EQ(WriteFrameBytes(*Logic), Before);

    // Its number is an item id of the scheme "Combined Logic", registered with the project.
    IItemIDProvider* Provider = Logic->GetItemIDProvider();
    ASSERT_NE(Provider, nullptr);
    EXPECT_EQ(Provider->GetSchema(), FindNamedIDScheme(u"Combined Logic"));
    EXPECT_EQ(Logic->GetItemID(), Logic->GetID());
    Logic->SetNoItemID();
    EXPECT_EQ(Logic->GetItemID(), FindNamedIDScheme(u"Combined Logic")->DefaultID);
}

TEST_F(CombinedLogic, LabelRoundTripsAndAnUnlabelledOneShowsItsTag) {
    TCombinedLogic* Logic = AddLogic(u"Studio red light");
    const std::vector<uint8_t> Bytes = WriteFrameBytes(*Logic);
    TCombinedLogic* Copy = AddLogic();
    ASSERT_LT(ReadFrameBytes(*Copy, Bytes), bfrFirstError);
    EXPECT_EQ(Copy->GetOwnLabel().GetText(), u"Studio red light");
    EXPECT_EQ(Copy->GetPropValue<IVAQClass*>(u"Label"), static_cast<IVAQClass*>(&Copy->GetOwnLabel()));

    EXPECT_EQ(Logic->GetTypeTag(), u"CL");
    TCombinedLogic* Plain = AddLogic();
    Plain->SetID(3, 0);
    EXPECT_EQ(Plain->GetLabel(), u"(CL 3)");
}

// A combined logic outside a mixer's list (a device's list in a damaged file, a copy buffer) has no
// mixer and reads nothing of one.
TEST_F(CombinedLogic, OutsideAMixersListItHasNoMixer) {
    TFakeDevice Device(Project.get(), 1);
    TPXObjectVec DeviceList(FindPXClassID("TCombinedLogic"), &Device, 19, u"COMBINEDLOGIC", 0);
    auto* InDevice = dynamic_cast<TCombinedLogic*>(DeviceList.Add(InvalidIndex));
    TCombinedLogic Loose(nullptr);
    for (TCombinedLogic* Logic : {InDevice, &Loose}) {
        ASSERT_NE(Logic, nullptr);
        EXPECT_EQ(Logic->GetMixer(), TCombinedLogic::NoMixer);
        EXPECT_EQ(Logic->GetVirtualMixer(), nullptr);
        EXPECT_EQ(Logic->GetItemIDProvider(), nullptr);
        Logic->SetNoItemID();
        EXPECT_EQ(Logic->GetItemID(), Logic->GetID());
    }
    EXPECT_EQ(UnicodeString(Loose.GetElemName()), u"COMBINEDLOGIC");
    // Its label still loads.
    TCombinedLogic* InMixer = AddLogic(u"Kept");
    ASSERT_LT(ReadFrameBytes(*InDevice, WriteFrameBytes(*InMixer)), bfrFirstError);
    EXPECT_EQ(InDevice->GetOwnLabel().GetText(), u"Kept");
}

} // namespace

} // namespace dspframetests
