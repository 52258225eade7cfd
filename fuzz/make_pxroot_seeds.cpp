// Writes the seed inputs of the project-root fuzz target into a folder: an empty root, a root with location names and
// diary entries, a root whose extra data holds clipboard ids, result messages and an objects index, one with global
// logics, pots, labels and resources, one with a device of every kind, one with a talkback system of three members
// (whole and cut), one with control links, one with devices and units of other makers and device links, a project
// saved with the data set of its hardware-database version (whole, cut and damaged), one with user colour codes and
// fonts (whole and damaged), and a console whose fader channels, balance and global pots hold pot ids and pot provider
// bases across the address space (whole, cut and damaged).
#include "HWDB/Database/HWInfoDB.h"
#include "VAQData/Containers/HexUintIDs.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQPXData/Audio/FaderCh.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Devices/AudioSection.h"
#include "VAQPXData/Devices/CloneDevice.h"
#include "VAQPXData/Devices/CloneDeviceConfig.h"
#include "VAQPXData/Devices/ControlLink.h"
#include "VAQPXData/Devices/DeviceLinks.h"
#include "VAQPXData/Devices/ThirdPartyUnit.h"
#include "VAQPXData/Global/ColorCode.h"
#include "VAQPXData/Global/ColorPalette.h"
#include "VAQPXData/Global/FontInfo.h"
#include "VAQPXData/Global/GlobalPot.h"
#include "VAQPXData/Global/GlobalResource.h"
#include "VAQPXData/Global/TalkbackMatrix.h"
#include "VAQPXData/Global/TalkbackMember.h"
#include "VAQPXData/Global/TalkbackSystem.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Project/LocationName.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXHistory.h"
#include "VAQPXData/Project/ProjectData.h"
#include "fuzz/PXRootFuzz.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

void Save(const std::filesystem::path& Folder, const char* Name, const std::vector<uint8_t>& Bytes) {
    std::ofstream Out(Folder / Name, std::ios::binary);
    Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const pxrootfuzz::TRootClasses Classes;
    const std::filesystem::path Folder(argv[1]);
    std::filesystem::create_directories(Folder);
    {
        Pxd_ns::TPXProject Empty(nullptr, 3, nullptr);
        Empty.SetPropValue(u"ProjectID", UnicodeString(u"SEED"));
        Save(Folder, "valid-empty", pxrootfuzz::WriteFile(Empty));
    }
    Pxd_ns::TPXProject Filled(nullptr, 3, nullptr);
    Filled.SetPropValue(u"ProjectID", UnicodeString(u"FILL"));
    Filled.SetPropValue(u"Title", UnicodeString(u"Seed project"));
    Filled.SetPropValue(u"UserNote", UnicodeString(u"a note"));
    for (const char16_t* Name : {u"Studio A", u"Studio B", u"Rack 1"})
        if (auto* Location = dynamic_cast<Pxd_ns::TLocationName*>(Filled.GetLocationNames()->Add(Bo_ns::InvalidIndex)))
            Location->SetLabel(Name);
    Filled.AddHistoryMessage(u"Added the studios", false);
    Filled.AddHistoryMessage(u"Automatic fix", true);
    const std::vector<uint8_t> Valid = pxrootfuzz::WriteFile(Filled);
    Save(Folder, "valid-names-history", Valid);
    Save(Folder, "bad-truncated", std::vector<uint8_t>(Valid.begin(), Valid.begin() + Valid.size() / 2));
    std::vector<uint8_t> Flipped = Valid;
    for (size_t I = 40; I < Flipped.size(); I += 13)
        Flipped[I] ^= 0x5A;
    Save(Folder, "bad-flipped", Flipped);
    {
        // Global logics, pots, labels and a resource with subscribers; a logic and a pot outside their ranges.
        Pxd_ns::TPXProject Globals(nullptr, 3, nullptr);
        Pxd_ns::TGlobalData& Node = *Globals.GetGlobalDataObject();
        for (uint32_t Number : {1u, 7u, 200u})
            Node.GetOrAddGlobalLogic(Number);
        if (Bo_ns::IBlockObject* Far = Node.GetGlobalLogics()->Add(Bo_ns::InvalidIndex))
            Far->SetID(201, 0);
        for (uint32_t Number : {3u, 20u})
            Node.GetOrAddGlobalPot(Number);
        if (Bo_ns::IBlockObject* Far = Node.GetGlobalPots()->Add(Bo_ns::InvalidIndex))
            Far->SetID(21, 0);
        Node.GetOrAddGlobalLabel(2);
        if (auto* Resource =
                dynamic_cast<Pxd_ns::TGlobalResource*>(Node.GetGlobalResources()->Add(Bo_ns::InvalidIndex))) {
            Resource->SetStateText(0, u"Free");
            Resource->SetStateText(1, u"A state text longer than sixteen");
            for (int Count = 0; Count < 2; ++Count)
                Resource->GetSubscriberList().Add(Bo_ns::InvalidIndex);
        }
        Save(Folder, "valid-global-objects", pxrootfuzz::WriteFile(Globals));
    }
    {
        // The administration with its user groups and two console users.
        Pxd_ns::TPXProject Users(nullptr, 3, nullptr);
        if (Pxd_ns::IAdministration* Administration = Users.GetGlobalDataObject()->GetAdministration()) {
            Administration->InitNew();
            for (const char16_t* Name : {u"Operator", u"Engineer"})
                if (auto* User = dynamic_cast<Pxd_ns::TPXObject*>(Administration->GetUsers()->Add(Bo_ns::InvalidIndex)))
                    User->SetLabel(Name);
        }
        Save(Folder, "valid-users-groups", pxrootfuzz::WriteFile(Users));
    }
    {
        // Every device kind: a console, a clone of it with a stored device file, unsupported devices of both lists.
        Pxd_ns::TPXProject Kinds(nullptr, 3, nullptr);
        auto Add = [&Kinds](Bo_ns::IBOBaseVector* List, uint32_t ID) -> Pxd_ns::TBaseDevice* {
            auto* Device = dynamic_cast<Pxd_ns::TBaseDevice*>(List->Add(Bo_ns::InvalidIndex));
            if (Device == nullptr)
                return nullptr;
            Device->SetID(ID, Bo_ns::sidNotify);
            Kinds.GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Device, false);
            Device->InitNewDevice();
            return Device;
        };
        Pxd_ns::TBaseDevice* Console = Add(Kinds.GetNetDevices(), 64);
        if (Console != nullptr)
            Console->SetPropValue(u"LastChange", 1000u);
        if (auto* Clone = dynamic_cast<Pxd_ns::TCloneDevice*>(Add(Kinds.GetCloneDevices(), 65))) {
            Clone->GetCloneSettings()->SetPropValue(u"Draft", 64u);
            Clone->GetCloneSettings()->GetConfigData()->Write("VG6 seed", 8);
            Clone->GetCloneSettings()->SetPropValue(u"DraftChangeTime", 1000u);
        }
        Add(Kinds.GetQL6100Devices(), 66);
        Add(Kinds.GetKHDevices(), 67);
        Save(Folder, "valid-device-kinds", pxrootfuzz::WriteFile(Kinds));
    }
    {
        // The talkback system of the global data: a console as its matrix device, three members and connections.
        Pxd_ns::TPXProject Talk(nullptr, 3, nullptr);
        if (auto* Console = dynamic_cast<Pxd_ns::TBaseDevice*>(Talk.GetNetDevices()->Add(Bo_ns::InvalidIndex))) {
            Console->SetID(64, Bo_ns::sidNotify);
            Talk.GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Console, false);
            Console->InitNewDevice();
        }
        if (auto* System = dynamic_cast<Pxd_ns::TTalkbackSystem*>(Talk.GetGlobalDataObject()->GetTalkbackSystem())) {
            System->SetPropValue<uint32_t>(u"MatrixDeviceID", 64u);
            Pxd_ns::TTalkbackMatrix& Matrix = System->GetMatrixObject();
            for (const char16_t* Label : {u"Host", u"Guest", u"Studio"})
                if (auto* Member =
                        dynamic_cast<Pxd_ns::TTalkbackMember*>(Matrix.GetMemberList().Add(Bo_ns::InvalidIndex)))
                    Member->GetOwnLabel().SetText(Label);
            Matrix.ToggleConnection(0, 1);
            Matrix.TogglePriority(0, 1);
            Matrix.ToggleListEntry(2, 0);
        }
        const std::vector<uint8_t> WithTalkback = pxrootfuzz::WriteFile(Talk);
        Save(Folder, "valid-talkback", WithTalkback);
        Save(Folder, "bad-talkback-truncated",
             std::vector<uint8_t>(WithTalkback.begin(), WithTalkback.begin() + WithTalkback.size() * 3 / 4));
    }
    {
        // A console whose logic holds control links with their conditions (one with an old address, one with a host).
        Pxd_ns::TPXProject Links(nullptr, 3, nullptr);
        if (auto* Console = dynamic_cast<Pxd_ns::TBaseDevice*>(Links.GetNetDevices()->Add(Bo_ns::InvalidIndex))) {
            Console->SetID(64, Bo_ns::sidNotify);
            Links.GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Console, false);
            Console->InitNewDevice();
            auto* Logic = dynamic_cast<Pxd_ns::ILogic*>(Console->GetLogic());
            for (uint32_t Number = 0; Logic != nullptr && Number < 2; ++Number)
                if (auto* Link =
                        dynamic_cast<Pxd_ns::TControlLink*>(Logic->GetControlLinks()->Add(Bo_ns::InvalidIndex))) {
                    Link->SetLabel(u"Studio link");
                    Link->SetPropValue(u"LocalModuleID", 4u + Number);
                    for (uint32_t Condition = 0; Condition < 2; ++Condition)
                        if (auto* Made = dynamic_cast<Pxd_ns::TControlLinkCondition*>(
                                Link->GetConditions()->Add(Bo_ns::InvalidIndex))) {
                            Made->SetPropValue(u"RemoteModuleID", 12u + Condition);
                            if (Condition == 0)
                                Made->SetPropValue(u"RemoteAddress", UnicodeString(u"10.0.0.5"));
                            else
                                Made->SetPropValue(u"RemoteHost", UnicodeString(u"desk-2.studio"));
                        }
                }
        }
        Save(Folder, "valid-control-links", pxrootfuzz::WriteFile(Links));
        // Devices of other makers with a unit, a console holding units of other makers, and device links.
        Pxd_ns::TPXProject Makers(nullptr, 3, nullptr);
        auto Add = [&Makers](Bo_ns::IBOBaseVector* List, uint32_t ID) -> Pxd_ns::TBaseDevice* {
            auto* Device = dynamic_cast<Pxd_ns::TBaseDevice*>(List->Add(Bo_ns::InvalidIndex));
            if (Device == nullptr)
                return nullptr;
            Device->SetID(ID, Bo_ns::sidNotify);
            Makers.GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Device, false);
            Device->InitNewDevice();
            return Device;
        };
        Add(Makers.GetThirdPartyDevices(), 64);
        if (Pxd_ns::TBaseDevice* Holder = Add(Makers.GetNetDevices(), 218))
            if (auto* Unit =
                    dynamic_cast<Pxd_ns::TThirdPartyUnit*>(Holder->GetThirdPartyUnits()->Add(Bo_ns::InvalidIndex))) {
                Unit->SetLabel(u"Stage");
                Unit->SetAssignedUnit(u"Rack 2");
                Unit->CreateAudioIDRanges(4, 2);
                Unit->AddChannel(0, 0, u"Mic A");
                Unit->AddChannel(1, 0, u"Mic B");
                Unit->AddChannel(0, 1, u"Return");
            }
        Pxd_ns::IGlobalData* Global = Makers.GetGlobalDataIntf();
        if (auto* Links = Global != nullptr ? dynamic_cast<Pxd_ns::TDeviceLinks*>(Global->GetDeviceLinks()) : nullptr)
            for (uint32_t Index = 0; Index < 2; ++Index)
                if (auto* Link = dynamic_cast<Pxd_ns::TDeviceLink*>(Links->Add(Bo_ns::InvalidIndex))) {
                    Link->GetSource().SetValue(0xDA008000u + Index);
                    Link->GetTarget().SetValue(0x40000000u + Index);
                    Link->SetLinkType(static_cast<int32_t>(2 + Index));
                }
        const std::vector<uint8_t> WithMakers = pxrootfuzz::WriteFile(Makers);
        Save(Folder, "valid-other-makers-links", WithMakers);
        std::vector<uint8_t> Spoiled = WithMakers;
        for (size_t I = Spoiled.size() / 2; I < Spoiled.size(); I += 37)
            Spoiled[I] ^= 0x5A;
        Save(Folder, "bad-other-makers-links-flipped", Spoiled);
    }

    // The extra data with its children filled.
    {
        Pxd_ns::TPXProject Extra(nullptr, 3, nullptr);
        Extra.SetPropValue(u"ProjectID", UnicodeString(u"XTRA"));
        auto* Data = dynamic_cast<Pxd_ns::TExtraData*>(Extra.GetExtraData());
        Pxd_ns::TClipboardData& Clip = Data->Clipboard().Data();
        for (uint32_t Value : {0x01000005u, 0x01400000u})
            if (auto* ID = dynamic_cast<Pxd_ns::TLogicID*>(Clip.LogicIDs.AddNew(Bo_ns::InvalidIndex)))
                ID->SetValue(Value);
        if (auto* ID = dynamic_cast<Pxd_ns::TAudioID*>(Clip.AudioIDs.AddNew(Bo_ns::InvalidIndex)))
            ID->SetValue(0x03000011u);
        if (auto* ID = dynamic_cast<Pxd_ns::TPotID*>(Clip.PotIDs.AddNew(Bo_ns::InvalidIndex)))
            ID->SetValue(0x00050002u);
        for (uint32_t PathID : {3u, 4u})
            if (Bo_ns::IVAQResultInfo* Message = Data->ResultInfos().AppendMessage()) {
                Bo_ns::TUID Path;
                Path.Append(-1, &PathID);
                Message->SetUID(&Path);
                Message->SetMessage(3, u"a stored check result");
            }
        if (auto* Element = dynamic_cast<Bo_ns::THexUintIDs*>(Data->ObjectsIndex().Add(Bo_ns::InvalidIndex))) {
            Element->SetID(2 * 256 + 1, Bo_ns::sidQuiet);
            Element->SetTag(7);
            for (uint32_t Value : {4u, 5u, 4u})
                Element->IDs().Insert(Bo_ns::InvalidIndex, Bo_ns::THexNum<unsigned int>(Value));
        }
        Save(Folder, "valid-extradata", pxrootfuzz::WriteFile(Extra));
    }

    {
        // A console with fader channels and balance pots whose pot provider bases lie across the space (0, 1,
        // 0x01FF, 0x0200, 0x2000, 0xE001, 0xFFFF), two providers of one address, and global pots whose source pot
        // ids name device 255, carry bits 23-16 or an address of 0 with a device; whole, cut and damaged.
        Pxd_ns::TPXProject Pots(nullptr, 3, nullptr);
        Pots.SetPropValue(u"ProjectID", UnicodeString(u"POTS"));
        if (auto* Console = dynamic_cast<Pxd_ns::TBaseDevice*>(Pots.GetNetDevices()->Add(Bo_ns::InvalidIndex))) {
            Console->SetID(64, Bo_ns::sidNotify);
            Pots.GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Console, false);
            Console->InitNewDevice();
            const uint16_t Bases[] = {0, 1, 0x01FF, 0x0200, 0x2000, 0xE001, 0xFFFF, 0x0200};
            if (auto* Audio = dynamic_cast<Pxd_ns::TAudio*>(Console->GetDeviceAudio())) {
                for (uint32_t Index = 0; Index < 4; ++Index)
                    Audio->GetBalancePotProvider(Index).SetBase(Bases[Index + 4], false);
                for (uint16_t Base : {Bases[0], Bases[1], Bases[2], Bases[3]})
                    if (auto* Channel = dynamic_cast<Pxd_ns::TFaderCh*>(Audio->AddFaderChannel(0)))
                        Channel->GetChannelPotProvider().SetBase(Base, false);
            }
        }
        Pxd_ns::TGlobalData& Node = *Pots.GetGlobalDataObject();
        const uint32_t SourcePots[] = {0xFF000003u, 0x40120005u, 0x40000000u};
        for (uint32_t Number = 1; Number <= 3; ++Number)
            if (auto* Pot = dynamic_cast<Pxd_ns::TGlobalPot*>(Node.GetOrAddGlobalPot(Number)))
                Pot->GetSourcePot().SetValue(SourcePots[Number - 1]);
        const std::vector<uint8_t> WithPots = pxrootfuzz::WriteFile(Pots);
        Save(Folder, "valid-pot-ids", WithPots);
        Save(Folder, "bad-pot-ids-truncated",
             std::vector<uint8_t>(WithPots.begin(), WithPots.begin() + WithPots.size() * 2 / 3));
        std::vector<uint8_t> Bent = WithPots;
        for (size_t I = Bent.size() / 4; I < Bent.size(); I += 53)
            Bent[I] ^= 0x29;
        Save(Folder, "bad-pot-ids-flipped", Bent);
    }

    // A project save while the database holds the project's version carries that data set.
    if (Hwinfo_ns::IHWInfoDB* Database = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi");
        Database != nullptr && Database->Init({1})) {
        Pxd_ns::InstallProcessHWDBPort();
        Pxd_ns::TPXProject Carrying(nullptr, 3, nullptr);
        Carrying.SetPropValue(u"ProjectID", UnicodeString(u"CARY"));
        Carrying.GetGlobalDataObject()->SetHWInfoVersion(Database->GetNewestDataSet());
        Carrying.SetStreamPurpose(2);
        const std::vector<uint8_t> WithSet = pxrootfuzz::WriteFile(Carrying);
        Save(Folder, "valid-carried-dataset", WithSet);
        Save(Folder, "bad-carried-truncated",
             std::vector<uint8_t>(WithSet.begin(), WithSet.begin() + WithSet.size() * 3 / 4));
        std::vector<uint8_t> Damaged = WithSet;
        for (size_t I = Damaged.size() / 2; I < Damaged.size(); I += 97)
            Damaged[I] ^= 0x33;
        Save(Folder, "bad-carried-flipped", Damaged);

        // User colour codes in every scheme, a third scheme, a user font and one in the built-in range.
        Pxd_ns::TPXProject Coloured(nullptr, 3, nullptr);
        Coloured.SetPropValue(u"ProjectID", UnicodeString(u"COLR"));
        Pxd_ns::TGlobalData* Global = Coloured.GetGlobalDataObject();
        if (auto* Schemes = dynamic_cast<Pxd_ns::TColorPalettes*>(Global->GetColorPalettes())) {
            Schemes->Add(Bo_ns::InvalidIndex);
            for (uint32_t Colour : {0xFF102030u, 0xFF405060u, 0xFF708090u})
                if (Pxd_ns::TColorCode* Code = Schemes->AddColorCode(Colour))
                    Code->SetPropValue(u"Label", UnicodeString(u"Seed colour"));
        }
        if (auto* Fonts = dynamic_cast<Pxd_ns::TPXObjectVec*>(Global->GetFonts())) {
            for (uint32_t ID : {5u, 40u}) {
                auto* Font = new Pxd_ns::TFontInfo(Fonts);
                Fonts->InsertElem(Bo_ns::InvalidIndex, Font, false);
                Font->SetID(ID, Bo_ns::sidQuiet);
                Font->SetPropValue(u"Points", 40u + ID);
                Font->SetPropValue(u"Label", UnicodeString(u"Seed font"));
            }
        }
        const std::vector<uint8_t> WithColours = pxrootfuzz::WriteFile(Coloured);
        Save(Folder, "valid-colours-fonts", WithColours);
        std::vector<uint8_t> Spoiled = WithColours;
        for (size_t I = Spoiled.size() / 3; I < Spoiled.size(); I += 61)
            Spoiled[I] ^= 0x47;
        Save(Folder, "bad-colours-fonts-flipped", Spoiled);
        Pxd_ns::RemoveProcessHWDBPort();
        Hwinfo_ns::DestroyHWDB();
    } else {
        std::fprintf(stderr, "no hardware database: the seeds with a carried data set are not written\n");
        return 1;
    }
    {
        // A console with its TFT scheme: a container type, three views, one without a type.
        Pxd_ns::TPXProject Pages(nullptr, 3, nullptr);
        if (auto* Console = dynamic_cast<Pxd_ns::TBaseDevice*>(Pages.GetNetDevices()->Add(Bo_ns::InvalidIndex))) {
            Console->SetID(64, Bo_ns::sidNotify);
            Pages.GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Console, false);
            Console->InitNewDevice();
            auto* Scheme = dynamic_cast<Pxd_ns::ITFTScheme*>(Console->GetTFTSchemeObject());
            Pxd_ns::ITFTContainerType* Type = Scheme != nullptr ? Scheme->FindOrAddContainerType(0, 1, true) : nullptr;
            for (uint32_t Number = 0; Scheme != nullptr && Number < 3; ++Number)
                if (Pxd_ns::ITFTView* View = Scheme->AddView())
                    View->GetObject()->AsPropertyManager()->SetPropValue(
                        u"viewtype",
                        Number < 2 && Type != nullptr ? Type->GetObject()->AsBlockObject()->GetID() : 255u);
        }
        const std::vector<uint8_t> WithPages = pxrootfuzz::WriteFile(Pages);
        Save(Folder, "valid-tft-scheme", WithPages);
        Save(Folder, "bad-tft-scheme-truncated",
             std::vector<uint8_t>(WithPages.begin(), WithPages.begin() + static_cast<ptrdiff_t>(WithPages.size() / 2)));
    }
    return 0;
}
