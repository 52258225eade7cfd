// The setting of the unit lifecycle tests: cards whose parts carry patch records of every command and moment, mode
// notes, exchange lists and messages, the special part types of the database update, a hub of kind 12 and a core
// controller; a console device that records what a unit's transitions tell it and answers the id checks; project
// services with one device link; and a recorder of the named steps of the transitions.
#pragma once

#include "IOUnitAudioTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Project/PXProjectMessages.h"

#include <functional>
#include <string>

namespace unitlifetest {

using namespace iounitaudiotest;

inline constexpr uint32_t LifeCardType = 7101;
inline constexpr uint32_t LifeCardBType = 7102;
inline constexpr uint32_t LifePeerType = 7103;
inline constexpr uint32_t LifeHubType = 7104;
inline constexpr uint32_t LifeCoreType = 7105;
inline constexpr uint32_t LifeKeysType = 7106;
inline constexpr uint32_t LifeFaderType = 7107;
inline constexpr uint32_t LifeStoreConnType = 7111;
inline constexpr uint32_t LifeSettingsType = 7112;
inline constexpr uint32_t LifeRememberType = 7113;
inline constexpr uint32_t LifeModeType = 7114;
inline constexpr uint32_t LifeDisconnectType = 7115;
inline constexpr uint32_t LifeSRCType = 7116;
inline constexpr uint32_t LifeOddType = 7117;
inline constexpr uint32_t LifeTwiceType = 7118;
inline constexpr uint32_t LifeSubUnitType = 7119;
inline constexpr uint32_t LifeMissingType = 7120;
inline constexpr uint32_t LifeExchangeOldType = 7121;
inline constexpr uint32_t LifeExchangeNewType = 7122;
inline constexpr uint32_t LifeNoSignal0Type = 8568;
inline constexpr uint32_t LifeMaxLevelsType = 2661;
inline constexpr uint32_t LifeUncoveredType = 6383;

inline constexpr uint32_t LifeVersionA = 0x0A020000;
inline constexpr uint32_t LifeVersionB = 0x0A030000;

inline const char* const LifeMaster = "<HARDWARE><INFO Version=\"0x0A020000\"/><include>io.xml</include>"
                                      "<include>iochan.xml</include><include>iounitaudio.xml</include>"
                                      "<include>unitlife.xml</include></HARDWARE>";
inline const char* const LifeMasterB = "<HARDWARE><INFO Version=\"0x0A030000\"/><include>io.xml</include>"
                                       "<include>iochan.xml</include><include>iounitaudio.xml</include>"
                                       "<include>unitlife.xml</include></HARDWARE>";

// A patch record: type, old and new value, versions, moment and buffer id.
inline std::string LifePatch(int Id, const char* Type, const char* Old, const char* New, const char* Time,
                             const char* Buffer, const char* From = "0", const char* To = "0xFFFFFFFF") {
    return std::string("<PATCH ID=\"") + std::to_string(Id) + "\" type=\"" + Type + "\" OldValue=\"" + Old +
           "\" NewValue=\"" + New + "\" FromRev=\"" + From + "\" ToRev=\"" + To + "\" Time=\"" + Time +
           "\" BufferID=\"" + Buffer + "\"/>";
}

// A card of the class: modes 0 (block 0, bits 1) and 1 (blocks 0 and 1, bits 3); block 0 with the ports 1-4, the
// inputs "Ch A" (offset 0), "Ch B" and "Ch C" (group 2) and what Extra adds; block 1 with the notes.
inline std::string LifePart(uint32_t Type, const char* Name, const std::string& Patches, const std::string& Extra = {},
                            const char* Class = "$IOCard", const std::string& Block1 = {}) {
    return "<PART typeid=\"" + std::to_string(Type) + "\" name=\"" + Name + "\" defaultlabel=\"L" +
           std::to_string(Type) + "\" class=\"" + Class + "\">" + Patches +
           "<PARTMODE ID=\"0\" NAME=\"A\" ACTIVEFCTBLOCKS=\"0\"/><PARTMODE ID=\"1\" NAME=\"B\" "
           "ACTIVEFCTBLOCKS=\"0,1\"/>"
           "<FUNCTIONBLOCK ID=\"0\" NAME=\"Base\">"
           "<INTERFACE PortID=\"1\" Name=\"P1\" Type=\"LIFELINK\"/><INTERFACE PortID=\"2\" Name=\"P2\" "
           "Type=\"LIFELINK\"/>"
           "<INTERFACE PortID=\"3\" Name=\"P3\" Type=\"LIFELINK\"/><INTERFACE PortID=\"4\" Name=\"P4\" "
           "Type=\"LIFELINK\"/>"
           "<INTERFACE PortID=\"255\" Name=\"P255\" Type=\"LIFELINK\"/>"
           "<SIGNAL SignalID=\"1\" Type=\"$Analog\" Output=\"$Input\">"
           "<CHANNEL Name=\"Ch A\" Offset=\"0\" Range=\"1\" Type=\"$Three\" Format=\"$Mono\"/>"
           "<CHANNEL Name=\"Ch B\" Offset=\"1\" Range=\"1\" Type=\"$Three\" Format=\"$Mono\" chgroup=\"2\"/>"
           "<CHANNEL Name=\"Ch C\" Offset=\"2\" Range=\"1\" Type=\"$Three\" Format=\"$Mono\" chgroup=\"2\"/>"
           "</SIGNAL>" +
           Extra + "</FUNCTIONBLOCK><FUNCTIONBLOCK ID=\"1\" NAME=\"Wide\">" + Block1 + "</FUNCTIONBLOCK></PART>";
}

// The definitions of version A, or of version B (the parts' mode notes of version B, the card's second input
// signal, and without the part of 7119).
inline std::string LifeParts(bool VersionB = false) {
    const std::string Notes =
        "<MESSAGE Version=\"0x0A030000\" Action=\"1\" Severity=\"2\">Check $Label</MESSAGE>"
        "<MESSAGE Version=\"0x0A030000\" Action=\"1\" Severity=\"3\">Sum $CALC(2+3) $Missing</MESSAGE>"
        "<MESSAGE Version=\"0x0A030000\" Action=\"0\" Severity=\"1\">New unit $Label</MESSAGE>"
        "<MESSAGE Version=\"0x0A010000\" Action=\"1\" Severity=\"1\">Old note</MESSAGE>";
    std::string Parts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="LifeCard" Value="7101"/>
    <DEFINE type="PartType" Name="LifeCardB" Value="7102"/>
    <DEFINE type="PartType" Name="LifePeer" Value="7103"/>
    <DEFINE type="PartType" Name="LifeHub" Value="7104"/>
    <DEFINE type="PartType" Name="LifeCore" Value="7105"/>
    <DEFINE type="PartType" Name="LifeFader" Value="7107"/>
    <DEFINE type="PartType" Name="LifeStoreConn" Value="7111"/>
    <DEFINE type="PartType" Name="LifeSettings" Value="7112"/>
    <DEFINE type="PartType" Name="LifeRemember" Value="7113"/>
    <DEFINE type="PartType" Name="LifeMode" Value="7114"/>
    <DEFINE type="PartType" Name="LifeDisconnect" Value="7115"/>
    <DEFINE type="PartType" Name="LifeSRC" Value="7116"/>
    <DEFINE type="PartType" Name="LifeOdd" Value="7117"/>
    <DEFINE type="PartType" Name="LifeTwice" Value="7118"/>
    <DEFINE type="PartType" Name="LifeSubUnit" Value="7119"/>
    <DEFINE type="PartType" Name="LifeMissing" Value="7120"/>
    <DEFINE type="PartType" Name="LifeExchangeOld" Value="7121"/>
    <DEFINE type="PartType" Name="LifeExchangeNew" Value="7122"/>
    <DEFINE type="PartType" Name="LifeNoSignal0" Value="8568"/>
    <DEFINE type="PartType" Name="LifeMaxLevels" Value="2661"/>
    <DEFINE type="PartType" Name="LifeUncovered" Value="6383"/>
    <DEFINE type="UnitClassType" Name="LifeHubClass" Value="12"/>
    <DEFINE type="UnitClassType" Name="LifeOwnedClass" Value="7"/>
    <DEFINE type="UnitClassType" Name="LifeKeyClass" Value="2"/>
    <DEFINE type="resource" Name="Controller_Domain" Value="401"/>
    <DEFINE type="resource" Name="PORTID_DIFF_PFADER_ASSOC" Value="402"/>
  </DEFINES>
  <RELATIONS>
    <RELATION key="LIFELINK" terms="LIFELINK"/>
    <RELATION key="DEVICELINK_PARTTYPES_MODESWITCH" terms="7101"/>
  </RELATIONS>
  <STRINGLIST NAME="English"><STRING NAME="EXCHANGE_WARN_MSG_7101_TO_7102">Mind the wires. </STRING></STRINGLIST>
  <PARTLIST>)";
    Parts += LifePart(LifeCardType, "Life Card", "",
                      VersionB ? "<SIGNAL SignalID=\"2\" Type=\"$Analog\" Output=\"$Input\"><CHANNEL Name=\"Ch D\" "
                                 "Offset=\"0\" Range=\"1\" Type=\"$Three\" Format=\"$Mono\"/></SIGNAL>"
                               : "",
                      "$IOCard", VersionB ? Notes : std::string());
    // The exchange target keeps the card's interface names and channels only from 7121; it names channel 1 of the
    // input (an offset of 1) to be set anew after an exchange from the card.
    Parts +=
        LifePart(LifeCardBType, "Life Card B", "",
                 "<RELATION key=\"CompatibleUnitsListForInterfaceNames\" terms=\"7121\"/>"
                 "<RELATION key=\"CompatibleUnitsListForAudioChannels\" terms=\"7121\"/>"
                 "<RELATION key=\"EXCHANGE_7101_REINIT_AUDIO\" terms=\"1\"/>"
                 "<LOGIC LogicID=\"1\" Type=\"$In\" name=\"Door\"/><LOGIC LogicID=\"2\" Type=\"$In\" name=\"Bell\"/>"
                 "<MESSAGE Version=\"0x0A030000\" Action=\"0\" Severity=\"1\">New unit $Label</MESSAGE>");
    Parts += LifePart(LifePeerType, "Life Peer", "");
    Parts += LifePart(LifeHubType, "Life Hub", "", "", "$LifeHubClass");
    Parts += LifePart(LifeCoreType, "Life Core", "",
                      "<DEFINES><RESOURCE Name=\"Controller_Domain\" Value=\"3\"/></DEFINES>");
    Parts += LifePart(LifeStoreConnType, "Store Conn",
                      LifePatch(1, "2", "1", "0", "1", "10") + LifePatch(2, "3", "0", "0", "0", "10"));
    Parts +=
        LifePart(LifeSettingsType, "Settings",
                 LifePatch(1, "4", "0x00010000", "0", "1", "11") + LifePatch(2, "5", "0x00010000", "0", "0", "11"));
    Parts += LifePart(LifeRememberType, "Remember",
                      LifePatch(1, "8", "2", "0", "1", "12") + LifePatch(2, "9", "2", "3", "0", "12"));
    Parts += LifePart(LifeModeType, "Mode", LifePatch(1, "1", "1", "3", "1", "0"));
    Parts += LifePart(LifeDisconnectType, "Disconnect", LifePatch(1, "6", "0", "4", "1", "0"));
    Parts += LifePart(LifeSRCType, "Group SRC", LifePatch(1, "7", "0x00020000", "1", "1", "0"));
    // Type 1 at moment 3 for every step; type 1 at moment 0x10003 (the moment 3 as 16 bits) to mode 7; a version
    // range that ends below all bits; a record of moment 2; the types 0, 10 and -1; restores of a buffer id nothing
    // stored.
    Parts += LifePart(LifeOddType, "Odd",
                      LifePatch(1, "1", "1", "3", "3", "0") + LifePatch(2, "1", "3", "7", "0x10003", "0") +
                          LifePatch(3, "1", "7", "15", "3", "0", "0", "0x0A020000") +
                          LifePatch(4, "1", "1", "31", "2", "0") + LifePatch(5, "0", "0", "0", "3", "0") +
                          LifePatch(6, "10", "0", "0", "3", "0") + LifePatch(7, "-1", "0", "0", "3", "0") +
                          LifePatch(8, "3", "0", "0", "3", "99") + LifePatch(9, "5", "0x00010000", "0", "3", "99") +
                          LifePatch(10, "9", "1", "1", "3", "99"));
    Parts += LifePart(LifeTwiceType, "Twice",
                      LifePatch(1, "2", "1", "0", "1", "20") + LifePatch(2, "2", "2", "0", "1", "20") +
                          LifePatch(3, "3", "0", "0", "0", "20"));
    if (!VersionB)
        Parts += LifePart(LifeSubUnitType, "Sub Unit", "");
    // Records naming a sub-unit, a port and a channel the unit lacks.
    Parts += LifePart(LifeMissingType, "Missing",
                      LifePatch(1, "6", "0", "0x00050001", "1", "0") + LifePatch(2, "2", "1", "0", "1", "40") +
                          LifePatch(3, "3", "0", "9", "0", "40") + LifePatch(4, "4", "0x00070000", "0", "1", "41") +
                          LifePatch(5, "8", "99", "0", "1", "42") + LifePatch(6, "6", "0", "77", "1", "0"));
    // The old part keeps the wire of port 1 and takes it off; the new part puts it back.
    Parts += LifePart(LifeExchangeOldType, "Exchange Old",
                      LifePatch(1, "2", "1", "0", "3", "30") + LifePatch(2, "6", "0", "1", "3", "0"));
    Parts += LifePart(LifeFaderType, "Life Fader", "<CONFIG strips=\"4\" stripwidth=\"40\"/>",
                      "<KEY ID=\"1\" type=\"$Lit\" name=\"K1\"/><KEY ID=\"2\" type=\"$Lit\" name=\"K2\"/>", "$Panel");
    Parts +=
        LifePart(LifeExchangeNewType, "Exchange New",
                 LifePatch(1, "3", "0", "0", "2", "30") + LifePatch(2, "1", "1", "3", "2", "0", "0", "0x0A030000"));
    Parts += LifePart(LifeNoSignal0Type, "No Signal 0", "");
    Parts += LifePart(LifeMaxLevelsType, "Max Levels", "");
    Parts += LifePart(LifeUncoveredType, "Uncovered", "");
    Parts += "</PARTLIST></HARDWARE>";
    return Parts;
}

// A device link between two units with a type and a value per end.
class TLifeLink : public IDeviceLink {
public:
    int32_t GetLinkType() override { return Type; }
    IIOUnit* GetLinkEndUnit(bool Target) override { return Target ? TargetUnit : SourceUnit; }
    int32_t GetLinkEndValue(bool Target) override { return Target ? TargetValue : SourceValue; }
    void SetLinkEndValue(bool Target, int32_t Value) override { (Target ? TargetValue : SourceValue) = Value; }
    int32_t Type = 3;
    IIOUnit* SourceUnit = nullptr;
    IIOUnit* TargetUnit = nullptr;
    int32_t SourceValue = 0;
    int32_t TargetValue = 0;
};

// The project services of the tests: the one link (when it has ends) and its removal.
class TLifeServices : public IUnitProjectServices {
public:
    bool CheckInterfaceRule(const UnicodeString&, IIOUnit*, Hwinfo_ns::IUnitPortManager*, uint32_t) override {
        return true;
    }
    bool RemoveUnitLinks(IIOUnit* Unit) override {
        RemovedFor.push_back(Unit);
        return false;
    }
    IDeviceLink* FindUnitDeviceLink(IIOUnit* Unit) override {
        return Present && (Link.SourceUnit == Unit || Link.TargetUnit == Unit) ? &Link : nullptr;
    }
    IIOUnit* GetDeviceLinkPartner(IDeviceLink*, IIOUnit* Unit) override {
        return Link.SourceUnit == Unit ? Link.TargetUnit : Link.SourceUnit;
    }
    bool RemoveDeviceLink(IDeviceLink*) override {
        Present = false;
        return true;
    }
    TLifeLink Link;
    bool Present = true;
    std::vector<IIOUnit*> RemovedFor;
};

// The console of these tests: the audio device with its units found by id, the answers of the id checks, the
// ordinal of the default labels, a property "XDRedundancy", and a record of what the units tell it.
class TLifeDevice : public TAudioDevice {
public:
    explicit TLifeDevice(IBlockObject* Parent) : TAudioDevice(Parent) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"XDRedundancy", Redundancy, ttypUInt8)};
        AddProperties(Props);
    }
    IIOUnit* FindRegisteredUnit(uint16_t ID) override { return GetIOUnitByID(ID); }
    uint8_t GetDeviceID() override { return 1; }
    Vaqutil_ns::IVAQSyncObject* GetIOUnitListLock() override { return Units->GetBlockObject(); }
    bool CanAllocLogicProviderIDs(uint16_t Count, uint32_t) override {
        Asked.push_back("logic " + std::to_string(Count));
        return Count <= FreeLogic;
    }
    bool CanAllocPotProviderIDs(uint16_t Count, uint32_t) override {
        Asked.push_back("pot " + std::to_string(Count));
        return Count <= FreePots;
    }
    int32_t GetFittingState() override { return FittingState; }
    void ResetFittingState() override {
        if (FittingState == 3 || FittingState == 4)
            FittingState = 0;
    }
    bool DeleteIOUnit(IIOUnit* Unit) override {
        auto* Object = dynamic_cast<IBlockObject*>(Unit->GetUnitPXObject());
        if (Object == nullptr || Units->GetIndexOf(Object) < 0)
            return false;
        Units->Delete(Object);
        return true;
    }
    void BeginUnitUpdate(IIOUnit*) override { Calls.push_back("begin"); }
    void EndUnitUpdate(IIOUnit*) override { Calls.push_back("end"); }
    void RefreshAfterUnitInit(IIOUnit*) override { Calls.push_back("refresh"); }
    void UnitClassChanged(IIOUnit*, int32_t Old, int32_t New) override {
        Calls.push_back("class " + std::to_string(Old) + "->" + std::to_string(New));
    }
    void UnitModeChanged(IIOUnit*) override { Calls.push_back("mode"); }
    uint32_t GetPartOrdinal(IIOUnit*, uint32_t& Count) override {
        Count = OrdinalCount;
        return Ordinal;
    }
    void ReleaseUnitHolds(IIOUnit*) override { Calls.push_back("release holds"); }
    void ReleaseUnitID(IIOUnit* Unit) override {
        Calls.push_back("release id " + std::to_string(Unit->GetUnitBlockID()));
    }
    void UnitIDsChanged(uint32_t First, uint32_t Second) override {
        Calls.push_back("ids " + std::to_string(First) + "," + std::to_string(Second));
    }
    uint8_t Redundancy = 1;
    uint16_t FreeLogic = 1000;
    uint16_t FreePots = 1000;
    int32_t FittingState = 0;
    uint32_t Ordinal = 0;
    uint32_t OrdinalCount = 0;
    std::vector<std::string> Asked;
    std::vector<std::string> Calls;
};

// Answers every message with "yes" and keeps the texts shown.
class TLifeMsgHost : public TChannelMsgHost {
public:
    int ShowModal(Vaqinfo_ns::TVAQMsgForm& Form) override {
        Texts.push_back(Form.LabelText());
        return TChannelMsgHost::ShowModal(Form);
    }
    // Whether a text shown holds the fragment (compared without white space, which the layout moves).
    bool Showed(std::u16string_view Fragment) const {
        auto Squeezed = [](std::u16string Text) {
            std::erase_if(Text, [](char16_t C) { return C == u' ' || C == u'\n' || C == u'\r'; });
            return Text;
        };
        const std::u16string Wanted = Squeezed(std::u16string(Fragment));
        for (const UnicodeString& Text : Texts)
            if (Squeezed(Text).find(Wanted) != std::u16string::npos)
                return true;
        return false;
    }
    std::vector<UnicodeString> Texts;
};

// The audio tests' project with a list of result messages.
class TLifeProject : public TAudioTestProject {
public:
    TVAQResultInfos* GetResultInfoList() override { return &Results; }
    TVAQResultInfos Results;
};

class UnitLifeTest : public pxtest::PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        Hwinfo_ns::RegisterHWInfoTypes();
        for (const char* Name : ChannelRecordClasses) {
            const TVAQClassID* ID = FindPXClassID(Name);
            GetClassBroker()->Unregister(ID);
            GetClassBroker()->Register(ID, &TChannelRecordDouble::Create, "iounitaudiotest::TChannelRecordDouble");
            Replaced.push_back(ID);
        }
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Import(false));
        SetHWDBPort(GetProcessHWDBPort());
        SetDefaultModeBit(0);
        RegisterProjectManagerMessages();
        WasShowing = Vaqinfo_ns::InfoFormatter().MessageDisplay();
        Vaqinfo_ns::SetMsgFormHost(&Host);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
        PreviousServices = GetUnitProjectServices();
        SetUnitProjectServices(&Services);
        if (const TVAQClassID* Key = FindPXClassID("TKey"); !GetClassBroker()->IsRegistered(Key)) {
            GetClassBroker()->Register(Key, &iotest::TTestChannel::Create, "TKey");
            Replaced.push_back(Key);
        }
        Project = std::make_unique<TLifeProject>();
        Device = new TLifeDevice(Project.get());
    }
    void TearDown() override {
        TIOUnit::SetStepHook(nullptr);
        delete Device;
        Device = nullptr;
        Project.reset();
        SetUnitProjectServices(PreviousServices);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(WasShowing);
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        SetDefaultModeBit(0);
        SetHWDBPort(&HWDB);
        Hardware.reset();
        for (const TVAQClassID* ID : Replaced)
            GetClassBroker()->Unregister(ID);
        PXRootTest::TearDown();
    }
    // Imports version A or B of the definitions as the active data set.
    bool Import(bool VersionB) {
        const std::string Parts = LifeParts(VersionB);
        const vaqtest::THWImportRun Run =
            Hardware->Run(Hardware->WriteDefinitions({{"master.xml", VersionB ? LifeMasterB : LifeMaster},
                                                      {"io.xml", iotest::IOParts},
                                                      {"iochan.xml", ChannelParts},
                                                      {"iounitaudio.xml", AudioParts},
                                                      {"unitlife.xml", Parts.c_str()}}));
        for (const std::string& Message : Run.Messages)
            ADD_FAILURE() << Message;
        return Run.State == Hwinfo_ns::hisOk;
    }
    // A unit of the part in mode bits 1 with its channels and interface map built.
    TIOUnit* Unit(uint32_t ID, uint32_t Type, uint32_t ModeBits = 1) {
        TIOUnit* Made = Device->AddUnit(ID, Type);
        Made->SetModeBitsRaw(ModeBits);
        Made->InitInterfaceMap();
        Made->InitAudio(Made->GetPartInfo(), 0, 0);
        return Made;
    }
    // Records the names of the transitions' steps (and throws at the one named, when one is).
    void RecordSteps(std::u16string Throwing = {}) {
        TIOUnit::SetStepHook([this, Throwing](TIOUnit&, std::u16string_view Step) {
            Steps.emplace_back(Step);
            if (!Throwing.empty() && Step == Throwing)
                throw std::runtime_error("step failed");
        });
    }
    static TIOChannel* Channel(TIOUnit* Unit, uint32_t Offset) { return Unit->FindChannelBySignal(1, Offset); }
    static IIOUnit* At(TIOUnit* Unit, uint16_t Port) { return Unit->GetConnectedUnit(Port); }
    TLifeProject& Proj() { return *Project; }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::unique_ptr<TLifeProject> Project;
    TLifeDevice* Device = nullptr;
    TLifeMsgHost Host;
    TLifeServices Services;
    IUnitProjectServices* PreviousServices = nullptr;
    bool WasShowing = false;
    std::vector<std::u16string> Steps;
    std::vector<const TVAQClassID*> Replaced;
};

} // namespace unitlifetest
