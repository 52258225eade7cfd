// Tests of a device's id export texts, encoder bus names, fader encoders, the guard of "SendLogicControl", the
// compaction of its logic ids and its queries over units, file resources and override values.
#include "VAQPXData/Project/tests/Devices/DeviceIDTestSupport.h"

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Logic/Logic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace deviceidexporttests {

namespace {

using namespace deviceidtest;

using DeviceIDExports = DeviceIDTest;

// The index of the first line that contains the text, or -1.
int IndexOfLine(const std::vector<UnicodeString>& Lines, const char16_t* Text) {
    for (size_t I = 0; I < Lines.size(); ++I)
        if (std::u16string_view(Lines[I].c_str(), Lines[I].size()).find(Text) != std::u16string_view::npos)
            return static_cast<int>(I);
    return -1;
}

// ---- encoder buses

TEST_F(DeviceIDExports, EncoderBusNamesAndTheirUndoSteps) {
    AddConsole(5);
    auto& Names = Device->GetEncoderBusNames();
    EXPECT_EQ(Device->GetEncoderBusName(0), u"(not selected)");
    EXPECT_EQ(Device->GetEncoderBusName(5), u"Encoder bus 5");
    struct TCase {
        uint32_t Bus;
        const char16_t* Text;
        const char16_t* Shown;
        uint32_t Entries;
    };
    const TCase Cases[] = {
        {5, u"Main", u"Main", 1},
        {5, u"Sub", u"Sub", 1},
        {5, u"", u"Encoder bus 5", 0},
        {5, u"", u"Encoder bus 5", 0}, // deleting a name that is not there
        {7, u"ABCDEFGHIJKLMNOPQRST", u"ABCDEFGHIJKLMNOP", 1},
        {0, u"Zero", u"(not selected)", 2}, // bus 0 keeps its name but never shows it
        {4000000000u, u"Far", u"Far", 3},
    };
    IUndoManager* Undo = Root->GetUndoManager();
    for (const TCase& Case : Cases) {
        Undo->BeginEdit();
        EXPECT_TRUE(Device->SetEncoderBusName(Case.Bus, Case.Text));
        EXPECT_NE(LastStepCaptions().find(u"Edit Encoder Bus Name"), std::u16string::npos)
            << UnicodeString(Case.Text).ToUtf8();
        Undo->EndEdit(u"Edit");
        EXPECT_EQ(Device->GetEncoderBusName(Case.Bus), Case.Shown) << UnicodeString(Case.Text).ToUtf8();
        EXPECT_EQ(Names.Size(), Case.Entries) << UnicodeString(Case.Text).ToUtf8();
    }
    EXPECT_EQ(Device->GetEncoderBusName(4000000000u), u"Far");
    EXPECT_EQ(Device->GetEncoderBusName(4000000001u), u"Encoder bus 4000000001");
    // The undo step brings the deleted name back.
    Undo->BeginEdit();
    Device->SetEncoderBusName(7, u"");
    Undo->EndEdit(u"Delete");
    EXPECT_EQ(Device->GetEncoderBusName(7), u"Encoder bus 7");
    EXPECT_TRUE(Undo->Undo());
    EXPECT_EQ(Device->GetEncoderBusName(7), u"ABCDEFGHIJKLMNOP");
}

TEST_F(DeviceIDExports, EncoderBusEntriesFromAFileWithDuplicatesAndEmptyTexts) {
    AddConsole(5);
    auto& Names = Device->GetEncoderBusNames();
    const std::pair<uint32_t, const char16_t*> Stored[] = {{3, u"First"}, {3, u"Second"}, {9, u""}, {0, u"Nil"}};
    for (auto [Bus, Text] : Stored) {
        TIBString<uint32_t, 16> Entry{UnicodeString(Text)};
        Entry.SetIndex(Bus);
        Names.Insert(InvalidIndex, Entry);
    }
    EXPECT_EQ(Device->GetEncoderBusName(3), u"First");
    EXPECT_EQ(Device->GetEncoderBusName(9), u"");
    EXPECT_EQ(Device->GetEncoderBusName(0), u"(not selected)");
    // A new name goes to the first entry of the key; deleting takes the first one away.
    Device->SetEncoderBusName(3, u"Third");
    EXPECT_EQ(Device->GetEncoderBusName(3), u"Third");
    Device->SetEncoderBusName(3, u"");
    EXPECT_EQ(Device->GetEncoderBusName(3), u"Second");
    EXPECT_EQ(Names.Size(), 3u);
}

// ---- fader encoders

TEST_F(DeviceIDExports, FaderEncoderIsMadeOnceWithoutAnUndoStep) {
    AddConsole(5);
    TPXObjectVec* Encoders = Device->GetFaderEncoders();
    EXPECT_EQ(Device->GetOrCreateFaderEncoder(0), nullptr);
    IUndoManager* Undo = Root->GetUndoManager();
    Undo->BeginEdit();
    IEncoder* First = Device->GetOrCreateFaderEncoder(3);
    IEncoder* Again = Device->GetOrCreateFaderEncoder(3);
    EXPECT_EQ(Undo->CountSavedObjects(false), 0u);
    Undo->EndEdit(u"Encoders");
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(First, Again);
    EXPECT_EQ(Encoders->Size(), 1u);
    EXPECT_EQ(Encoders->GetByIndex(0)->GetID(), 3u);
    EXPECT_NE(Device->GetOrCreateFaderEncoder(4), First);
    EXPECT_EQ(Encoders->Size(), 2u);
}

// ---- logic senders

TEST_F(DeviceIDExports, SendLogicControlIsSwitchedOnOnlyWhileASenderIsFree) {
    Constants.Values[u"MAX_LOGIC_SENDERS"] = 2;
    TBaseDevice* A = AddDevice(13, 5);
    TBaseDevice* B = AddDevice(13, 6);
    TBaseDevice* C = AddDevice(13, 7);
    EXPECT_EQ(A->SetPropValue(u"SendLogicControl", uint8_t{1}), 1);
    EXPECT_EQ(B->SetPropValue(u"SendLogicControl", uint8_t{1}), 1);
    EXPECT_EQ(Root->GetFreeLogicSenders(), 0);
    C->SetPropValue(u"SendLogicControl", uint8_t{1});
    EXPECT_EQ(C->GetPropValue<uint8_t>(u"SendLogicControl"), 0);
    EXPECT_EQ(Host.Shown, 0);
    // Off is always taken; then the third may send.
    EXPECT_EQ(A->SetPropValue(u"SendLogicControl", uint8_t{0}), 1);
    EXPECT_EQ(A->GetPropValue<uint8_t>(u"SendLogicControl"), 0);
    C->SetPropValue(u"SendLogicControl", uint8_t{1});
    EXPECT_EQ(C->GetPropValue<uint8_t>(u"SendLogicControl"), 1);
    // More senders than allowed (a smaller limit read later): a negative count refuses too.
    Constants.Values[u"MAX_LOGIC_SENDERS"] = 1;
    EXPECT_EQ(Root->GetFreeLogicSenders(), -1);
    A->SetPropValue(u"SendLogicControl", uint8_t{1});
    EXPECT_EQ(A->GetPropValue<uint8_t>(u"SendLogicControl"), 0);
    EXPECT_EQ(B->SetPropValue(u"SendLogicControl", uint8_t{0}), 1);
}

// ---- logic ids

TEST_F(DeviceIDExports, CompressLogicIDsUsesTheDeviceLimitAndTheFlag) {
    // A device without a logic section of its own: its first block starts at 1.
    Device = AddDevice(10, 5);
    Constants.Values[u"MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 10;
    TIdOwner* Sources = Owner(Device);
    TLogicProviderID* Low = Sources->Block(6, 3);
    TLogicProviderID* High = Sources->Block(6, 2);
    High->SetBase(20, false, false);
    ASSERT_EQ(Low->GetLogicBase(), 1);
    // Mode 0 moves the block past the limit below it.
    EXPECT_EQ(Device->CompressLogicIDs(false), 1);
    EXPECT_LT(High->GetLogicBase() + High->GetLogicCount(), 11);
    // Mode 1 closes the gap.
    High->SetBase(8, false, false);
    EXPECT_GE(Device->CompressLogicIDs(true), 1);
    EXPECT_EQ(High->GetLogicBase(), 4);
}

TEST_F(DeviceIDExports, LogicProvidingForwardsToTheLogicSectionOrAnswersNothing) {
    TBaseDevice* Plain = AddDevice(10, 9);
    EXPECT_EQ(Plain->GetLogicProviderCount(0), 0u);
    EXPECT_EQ(Plain->GetLogicProvider(0, 0), nullptr);
    AddConsole(5);
    auto* Logic = Device->GetLogic() != nullptr ? dynamic_cast<ILogic*>(Device->GetLogic()) : nullptr;
    ASSERT_NE(Logic, nullptr);
    ILogicIDProviding* Section = Logic->AsLogicIDProviding();
    for (uint32_t Selector : {0u, 1u, 7u}) {
        EXPECT_EQ(Device->GetLogicProviderCount(Selector), Section->GetLogicProviderCount(Selector));
        EXPECT_EQ(Device->GetLogicProvider(0, Selector), Section->GetLogicProvider(0, Selector));
    }
}

TEST_F(DeviceIDExports, ProvidedLogicIDsComeFromTheLogicSectionsProviderOperation) {
    TBaseDevice* Plain = AddDevice(10, 9);
    EXPECT_EQ(Plain->GetProvidedLogicID(9, 0), 0u);
    AddConsole(5);
    TLogic* Logic = dynamic_cast<TLogic*>(Device->GetLogic());
    ASSERT_NE(Logic, nullptr);
    // The pair goes to the section's provider operation as it comes: (3, 0) is the fourth system function,
    // "Device Running", which a key's colour editor offers as the device's lamp source; the number after the
    // system functions is the channel-off source, any other selector the section's system provider, and a number
    // past the sources names nothing.
    struct TCase {
        uint32_t Kind;
        uint32_t Index;
        ILogicProviderID* Expected;
    };
    const uint32_t Fcts = Device->GetLogicProviderCount(0) - 1;
    const TCase Cases[] = {{3, 0, Logic->GetSystemFctProvider(3)},
                           {0, 0, Logic->GetSystemFctProvider(0)},
                           {Fcts, 0, &Logic->GetChannelOffProvider()},
                           {Fcts + 1, 0, nullptr},
                           {1000, 0, nullptr}};
    for (const TCase& Case : Cases) {
        const uint32_t Expected = Case.Expected != nullptr ? Case.Expected->GetLogicID() : 0;
        EXPECT_EQ(Device->GetProvidedLogicID(Case.Kind, Case.Index), Expected) << Case.Kind << "/" << Case.Index;
        if (Case.Expected != nullptr) {
            EXPECT_EQ(Expected >> 24, 5u);
            EXPECT_NE(Expected & 0xFFFF, 0u);
        }
    }
}

// ---- exports

TEST_F(DeviceIDExports, ExportsWriteLogicAudioAndPotSectionsInOrder) {
    AddConsole(5);
    Device->SetPropValue(u"Name", UnicodeString(u"Studio"));
    Device->ExportIDs(nullptr);
    Device->ExportIDs2(nullptr);
    std::vector<UnicodeString> Short;
    Device->ExportIDs(&Short);
    const int Logic = IndexOfLine(Short, u"[Logic.Studio]");
    const int Audio = IndexOfLine(Short, u"[Audio.Studio]");
    const int Pots = IndexOfLine(Short, u"[Potentiometer.Studio]");
    EXPECT_GE(Logic, 0);
    EXPECT_GT(Audio, Logic);
    EXPECT_GT(Pots, Audio);
    EXPECT_EQ(IndexOfLine(Short, u"[Channels."), -1);
    // Without mixers the detailed form has no channel section either.
    std::vector<UnicodeString> Detailed;
    Device->ExportIDs2(&Detailed);
    EXPECT_GT(IndexOfLine(Detailed, u"[Audio.Studio]"), IndexOfLine(Detailed, u"[Logic.Studio]"));
    EXPECT_GT(IndexOfLine(Detailed, u"[Potentiometer.Studio]"), IndexOfLine(Detailed, u"[Audio.Studio]"));
    EXPECT_EQ(IndexOfLine(Detailed, u"[Channels."), -1);
}

TEST_F(DeviceIDExports, DetailedExportListsEachMixersChannelsInOrder) {
    AddConsole(5);
    Device->SetPropValue(u"Name", UnicodeString(u"Studio"));
    TIdMixer* First = AddMixer(1, u"Main");
    First->AddChannel(3, u"Mic 1", 0x03000011, 0x03000012, 0x03400011);
    First->AddChannel(0x1F4, u"", 0, 0, 0);
    AddMixer(2, u""); // no channels
    std::vector<UnicodeString> Lines;
    Device->ExportIDs2(&Lines);
    const int Pots = IndexOfLine(Lines, u"[Potentiometer.");
    const int Main = IndexOfLine(Lines, u"[Channels.Studio.Main]");
    ASSERT_GT(Main, Pots);
    EXPECT_EQ(Lines[Main], u"\n\n[Channels.Studio.Main]");
    ASSERT_GE(Lines.size(), static_cast<size_t>(Main) + 6);
    EXPECT_EQ(Lines[Main + 1], u"; ID = Name; FaderStartLogic; PFL Logic; Input AudioID");
    EXPECT_EQ(Lines[Main + 2], u"0x0003=Mic 1;0x03000011;0x03000012;0x03400011");
    // Unnamed objects under their default labels (the shown number is the block id plus 1).
    EXPECT_EQ(Lines[Main + 3], u"0x01f4=(FCh 501);0x00000000;0x00000000;0x00000000");
    // The mixer without channels writes its two header lines and ends the text.
    EXPECT_EQ(Lines[Main + 4], u"\n\n[Channels.Studio.(VMixer 3)]");
    EXPECT_EQ(Lines[Main + 5], u"; ID = Name; FaderStartLogic; PFL Logic; Input AudioID");
    EXPECT_EQ(Lines.size(), static_cast<size_t>(Main) + 6);
}

TEST_F(DeviceIDExports, ExportWritesOddLabelsAsTheyAre) {
    AddConsole(5);
    const UnicodeString Long(4096, u'x');
    const UnicodeString Odd[] = {u"", u"A]B=C", u"line\nbreak", u"../up/../x", UnicodeString(u"\xD800lone"), Long};
    uint8_t Number = 1;
    std::vector<TIdMixer*> Mixers;
    for (const UnicodeString& Label : Odd) {
        Mixers.push_back(AddMixer(Number++, Label));
        Mixers.back()->AddChannel(1, Label, 1, 2, 3);
    }
    std::vector<UnicodeString> Lines;
    Device->ExportIDs2(&Lines);
    // Each label as the object keeps it (a label object may cut a long one), nothing escaped or dropped.
    for (TIdMixer* Mixer : Mixers) {
        const UnicodeString Label = Mixer->GetLabel();
        const UnicodeString Header = u"\n\n[Channels." + Device->GetName() + u"." + Label + u"]";
        EXPECT_NE(std::find(Lines.begin(), Lines.end(), Header), Lines.end()) << Label.ToUtf8();
        const UnicodeString Channel =
            u"0x0001=" + Mixer->Channels[0]->GetLabel() + u";0x00000001;0x00000002;0x00000003";
        EXPECT_NE(std::find(Lines.begin(), Lines.end(), Channel), Lines.end()) << Label.ToUtf8();
    }
    EXPECT_NE(Mixers[1]->GetLabel().find(u"]"), UnicodeString::npos);
    EXPECT_NE(Mixers[2]->GetLabel().find(u"\n"), UnicodeString::npos);
}

// ---- queries over units

// Two parts: one with a wide screen, one without.
vaqtest::THWDefinitions IdExportParts() {
    return {{"master.xml", "<HARDWARE><INFO Version=\"0x0A020000\"/><DEFINES>"
                           "<DEFINE type=\"resource\" Name=\"WIDESCREEN\" Value=\"1\"/>"
                           "<DEFINE type=\"PartType\" Name=\"PWide\" Value=\"20\"/>"
                           "<DEFINE type=\"PartType\" Name=\"PNarrow\" Value=\"21\"/></DEFINES><PARTLIST>" +
                               DevicePart(20, {{"WIDESCREEN", 1}}) + DevicePart(21, {{"WIDESCREEN", 0}}) +
                               "</PARTLIST></HARDWARE>"}};
}

TEST_F(DeviceIDExports, WidescreenAnswerFollowsTheUnits) {
    vaqtest::THWDBSandbox Sandbox;
    ASSERT_TRUE(Sandbox.Import(IdExportParts()));
    SetHWDBPort(GetProcessHWDBPort());
    AddConsole(5);
    ASSERT_NE(AddIdUnit(1, 21), nullptr);
    EXPECT_FALSE(Device->UsesWidescreenUnit());
    ASSERT_NE(AddIdUnit(2, 20), nullptr);
    EXPECT_TRUE(Device->UsesWidescreenUnit());
    EXPECT_TRUE(Device->HasWideScreen());
    EXPECT_TRUE(Device->DeleteIOUnit(2));
    EXPECT_FALSE(Device->UsesWidescreenUnit());
    // The answer is kept until the units change or the database is updated.
    ASSERT_NE(AddIdUnit(3, 20), nullptr);
    EXPECT_TRUE(Device->UsesWidescreenUnit());
    Device->SetWidescreenMarker(0);
    EXPECT_FALSE(Device->UsesWidescreenUnit());
    EXPECT_TRUE(Device->BeforeHWInfoUpdate(1, 2));
    EXPECT_TRUE(Device->UsesWidescreenUnit());
    Device->DelUnits();
    EXPECT_FALSE(Device->UsesWidescreenUnit());
    SetHWDBPort(&HWDB);
}

TEST_F(DeviceIDExports, UnitResourcesAndTheUnitListForTheWizard) {
    AddConsole(5);
    TIdUnit* First = AddIdUnit(4, 30);
    TIdUnit* Second = AddIdUnit(2, 31);
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    First->Resources = 2;
    Second->Resources = 3;
    Second->GetLabelObject()->SetText(u"Stage");
    TObjectsList Items;
    EXPECT_EQ(Device->CountUnitResources(17, &Items), 5u);
    EXPECT_EQ(Items.size(), 5u);
    EXPECT_EQ(Device->CountUnitResources(17, nullptr), 5u);
    ASSERT_EQ(First->Calls.size(), 2u);
    EXPECT_EQ(First->Calls[0].Selector, 17u);
    EXPECT_EQ(First->Calls[0].A, 0);
    EXPECT_EQ(First->Calls[0].B, 3);

    TObjectsList Units(nullptr, u"WizDevUnits");
    Units.push_back(TListObject(99, u"before", 0));
    TBaseDevice::ListUnitsWithLabels(nullptr, Units);
    EXPECT_EQ(Units.size(), 1u);
    TBaseDevice::ListUnitsWithLabels(Device, Units);
    ASSERT_EQ(Units.size(), 3u);
    EXPECT_EQ(Units[1].id, 4u);
    EXPECT_EQ(Units[1].tag, 30u);
    EXPECT_EQ(Units[1].GetEditObject(), First->AsEditObject());
    EXPECT_EQ(Units[2].id, 2u);
    EXPECT_EQ(Units[2].GetName(), u"Stage");
    EXPECT_EQ(Units[2].tag, 31u);
}

// ---- file resources

// A value that refers to a file item, held by an object (or by nothing).
class TFileReference : public IRegisteredValue {
public:
    explicit TFileReference(IBlockObject* Holder) : Holder(Holder) {}
    IBlockObject* GetOwner() override { return Holder; }
    int32_t GetIDInRegister() override { return 0; }
    void Register() override {}
    void Unregister() override {}
    TValueRegister* GetRegister() override { return nullptr; }
    IBlockObject* GetParent() override { return Holder; }
    bool SetParent(IBlockObject*) override { return false; }
    IBlockObject* Holder;
};

// A provider of a file item (its id the owner's block id) whose references are the given values.
class TFileItemProvider : public TItemIDProvider {
public:
    TFileItemProvider(IBlockObject* Owner, IItemRegister* Register)
        : TItemIDProvider(Owner, nullptr, Register, FindNamedIDScheme(u"FileItem", 130), nullptr) {
        TItemIDProvider::Register();
    }
    ~TFileItemProvider() override { Unregister(); }
    void ListReferences(TValueRegister* Destination, IItemIDRefFilter*) override {
        Destination->clear();
        for (TFileReference& Reference : References)
            Destination->insert(&Reference);
    }
    std::vector<TFileReference> References;
};

// A project object that holds a reference.
class TFileUser : public TPXObject {
public:
    TFileUser(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
};

TEST_F(DeviceIDExports, FileResourcesOfTheDevice) {
    AddConsole(5);
    TBaseDevice* Other = AddDevice(13, 6);
    ASSERT_NE(FindNamedIDScheme(u"FileItem", 130), nullptr);
    EXPECT_FALSE(Device->UsesFileResources());
    // A file item referred to by nothing that holds it and by an object of the other device.
    TFileUser Holder(Root.get(), 700);
    TFileUser User(Other, 701);
    TFileItemProvider File(&Holder, Root->AsIR());
    File.References = {TFileReference(nullptr), TFileReference(&User)};
    EXPECT_FALSE(Device->UsesFileResources());
    EXPECT_TRUE(Other->UsesFileResources());
    // A provider of id 1000 makes every device use file resources.
    TFileUser AnyHolder(Root.get(), 1000);
    TFileItemProvider Any(&AnyHolder, Root->AsIR());
    ASSERT_EQ(Any.GetID(), 1000u);
    EXPECT_TRUE(Device->UsesFileResources());
}

// ---- override values

// An element of the override container: its id the CRC of its label, its "Value".
class TIdOverride : public TPXObject, public IOverrideValue {
public:
    TIdOverride(uint32_t Key, int32_t Stored) : TPXObject(nullptr, Key, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"Value", Value, ttypInt32)};
        AddProperties(Props);
        // The declaration sets the member to the type's default.
        Value = Stored;
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    IPXObject* AsPXObject() override { return this; }
    int32_t Value = 0;
};
// The same without the interface.
class TIdNotOverride : public TPXObject {
public:
    explicit TIdNotOverride(uint32_t Key) : TPXObject(nullptr, Key, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"Value", Value, ttypInt32)};
        AddProperties(Props);
        Value = 77;
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    int32_t Value = 0;
};

TEST_F(DeviceIDExports, OverrideValuesAreFoundByTheCrcOfTheNameAsGiven) {
    AddConsole(5);
    TPXObjectVec* Overrides = Device->GetOverrideValues();
    Overrides->InsertElem(InvalidIndex, new TIdOverride(0xE3374ED2, 48), true);
    Overrides->InsertElem(InvalidIndex, new TIdOverride(0x6C286427, -3), true);
    Overrides->InsertElem(InvalidIndex, new TIdNotOverride(0x92F20347), true);
    // An element whose id is not the CRC of anything asked.
    Overrides->InsertElem(InvalidIndex, new TIdOverride(0x12345678, 5), true);
    struct TCase {
        const char16_t* Name;
        bool Found;
        int32_t Value;
    };
    const TCase Cases[] = {{u"RESOURCE.MAX_FADERS", true, 48},
                           {u"MAX_X", true, -3},
                           {u"Max_X", false, 1234}, // an element without the interface
                           {u"max_x", false, 1234},
                           {u"", false, 1234}};
    for (const TCase& Case : Cases) {
        int32_t Value = 1234;
        EXPECT_EQ(Device->GetOverrideValue(Case.Name, Value), Case.Found) << UnicodeString(Case.Name).ToUtf8();
        EXPECT_EQ(Value, Case.Value) << UnicodeString(Case.Name).ToUtf8();
    }
}

} // namespace

} // namespace deviceidexporttests
