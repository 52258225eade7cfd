// The fixture of the audio controller tests: the controller fixture's console with the audio controllers registered,
// its audio section, a small DSP function table and the hardware database's port with the device's list of
// functions allowed in fixed processings given by the test.
#pragma once

#include "TestSupport/ControllerFixture.h"
#include "VAQDSPData/DSPFunctions.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXLogic/Audio/AudioControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

#include <optional>
#include <string>
#include <vector>

namespace audiotest {

using namespace ctrltest;

// The process's port, except that the list "ALLOW_FIXED_PROC_ENH" holds what the test says (while it says so).
class TAllowedListPort : public IPXHWDBPort {
public:
    explicit TAllowedListPort(IPXHWDBPort* Inner) : FInner(Inner) {}
    std::optional<std::vector<int32_t>> Allowed;

    bool GetListItems(std::u16string_view List, uint32_t Part, uint32_t Mode,
                      std::vector<TPXListItem>& Items) override {
        if (!Allowed || List != u"ALLOW_FIXED_PROC_ENH")
            return FInner->GetListItems(List, Part, Mode, Items);
        for (int32_t ID : *Allowed)
            Items.push_back({ID, UnicodeString()});
        return !Items.empty();
    }
    uint32_t StrToHash(std::u16string_view Name) override { return FInner->StrToHash(Name); }
    TKindedValue GetDefine(std::u16string_view Name) override { return FInner->GetDefine(Name); }
    TKindedValue GetPartDefine(uint32_t Part, uint32_t Mode, std::u16string_view Name) override {
        return FInner->GetPartDefine(Part, Mode, Name);
    }
    UnicodeString GetTextSetting(std::u16string_view Name) override { return FInner->GetTextSetting(Name); }
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override { return FInner->GetXMLClassRegistry(); }
    void AddClient(IHWDBClient* Client) override { FInner->AddClient(Client); }
    void RemoveClient(IHWDBClient* Client) override { FInner->RemoveClient(Client); }
    Hwinfo_ns::IHWInfoDB* GetInfoDB() override { return FInner->GetInfoDB(); }
    bool HasDatabase() override { return FInner->HasDatabase(); }
    Hwinfo_ns::IHWDBQueries* GetQueries() override { return FInner->GetQueries(); }
    Bo_ns::IItemRegister* GetItemRegister() override { return FInner->GetItemRegister(); }
    UnicodeString HashToStr(uint32_t Hash) override { return FInner->HashToStr(Hash); }
    bool GetKeyTerms(std::u16string_view List, std::vector<uint32_t>& IDs) override {
        return FInner->GetKeyTerms(List, IDs);
    }
    bool GetKeyTermNames(std::u16string_view List, std::vector<UnicodeString>& Names) override {
        return FInner->GetKeyTermNames(List, Names);
    }
    bool GetListText(std::u16string_view List, int32_t Value, UnicodeString& Text) override {
        return FInner->GetListText(List, Value, Text);
    }
    UnicodeString GetDisplayText(const UnicodeString& Text) override { return FInner->GetDisplayText(Text); }
    bool GetDSPPluginFunctionName(int32_t Number, UnicodeString& Name) override {
        return FInner->GetDSPPluginFunctionName(Number, Name);
    }
    bool GetPartProperty(uint32_t Part, uint32_t Mode, std::u16string_view Name, bool& Value) override {
        return FInner->GetPartProperty(Part, Mode, Name, Value);
    }
    bool GetKeyInfoProperty(std::u16string_view Type, std::u16string_view Name, bool& Value) override {
        return FInner->GetKeyInfoProperty(Type, Name, Value);
    }
    bool GetTFTElementTypeText(uint32_t Type, std::u16string_view Name, UnicodeString& Text) override {
        return FInner->GetTFTElementTypeText(Type, Name, Text);
    }
    bool HasPart(uint32_t Part) override { return FInner->HasPart(Part); }
    bool Evaluate(std::u16string_view Expression, IPXObject* Context, int32_t& Value) override {
        return FInner->Evaluate(Expression, Context, Value);
    }
    uint32_t GetNewestVersion() override { return FInner->GetNewestVersion(); }
    uint32_t GetSelectedVersion() override { return FInner->GetSelectedVersion(); }
    bool SelectVersion(uint32_t Version) override { return FInner->SelectVersion(Version); }
    std::vector<UnicodeString> GetChangeNotes(uint32_t From, uint32_t To) override {
        return FInner->GetChangeNotes(From, To);
    }
    bool HasVersion(uint32_t Version) override { return FInner->HasVersion(Version); }
    bool ListPartItemNames(uint32_t Part, uint32_t Mode, int32_t Kind, std::vector<UnicodeString>& Names) override {
        return FInner->ListPartItemNames(Part, Mode, Kind, Names);
    }
    uint32_t CreateFitter(const UnicodeString& Name) override { return FInner->CreateFitter(Name); }
    bool DeleteFitter(uint32_t ID) override { return FInner->DeleteFitter(ID); }
    bool HasFitter(uint32_t ID) override { return FInner->HasFitter(ID); }
    IHWFitter* ResolveFitter(uint32_t ID) override { return FInner->ResolveFitter(ID); }
    std::vector<UnicodeString> ListFitterNames() override { return FInner->ListFitterNames(); }
    bool ListPartInterfaces(uint32_t Part, uint32_t Mode, std::u16string_view Resource,
                            std::vector<uint16_t>& Ports) override {
        return FInner->ListPartInterfaces(Part, Mode, Resource, Ports);
    }
    int32_t CountPartChannels(uint32_t Part, uint32_t Bits, const std::vector<uint32_t>& AudioTypes,
                              const std::vector<uint8_t>& IOTypes) override {
        return FInner->CountPartChannels(Part, Bits, AudioTypes, IOTypes);
    }
    bool ListPartModes(uint32_t Part, std::vector<TPXPartMode>& Modes) override {
        return FInner->ListPartModes(Part, Modes);
    }

private:
    IPXHWDBPort* FInner;
};

// The functions of the DSP generation 4 the tests use: an EQ (four per chain, any number per device), a limiter
// (two per chain, three per device) that excludes the EQ in a chain (the sample hardware's relation
// "ExclFixedProcEQNet"), and a gate.
inline const char* FunctionTableText() {
    return "[EQNet]\r\nLabel=EQ\r\nFunctionID=10\r\nDSPMask=4\r\nMaxPerProc=4\r\nMaxPerDevice=0\r\nTicks=120\r\n"
           "Icon=7\r\n"
           "[LimNet]\r\nLabel=Limiter\r\nFunctionID=12\r\nDSPMask=4\r\nMaxPerProc=2\r\nMaxPerDevice=3\r\n"
           "Ticks=80\r\nIcon=3\r\n"
           "[GateNet]\r\nLabel=Gate\r\nFunctionID=13\r\nDSPMask=4\r\nMaxPerProc=1\r\nTicks=40\r\nIcon=2\r\n";
}

// An object of the console that holds audio-id ranges of any type and format.
class TRanges : public TPXObject {
public:
    TRanges(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {
        RefreshProject();
        Providers = new TAudioIDProviders(this, 1, nullptr, 0);
    }
    TAudioIDProvider* Add(const TAudioIDCreationInfo& Info, IBaseDevice* Device) {
        std::vector<TAudioIDCreationInfo> Infos(Providers->Size() + 1, Info);
        Providers->SetCount(Infos.data(), static_cast<uint32_t>(Infos.size()), Device);
        return Providers->GetProviderAt(Providers->Size() - 1);
    }
    TAudioIDProviders* Providers;
};

class AudioControllerTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterAudioControllerClasses();
        Port = std::make_unique<TAllowedListPort>(GetHWDBPort());
        SetHWDBPort(Port.get());
        Dspfunctions_ns::TDSPFunctionsInfo::ReadIniText(FunctionTableText());
        Audio = Console != nullptr ? Console->GetDeviceAudio() : nullptr;
        ASSERT_NE(Audio, nullptr);
    }
    void TearDown() override {
        Dspfunctions_ns::TDSPFunctionsInfo::Clear();
        ControllerTest::TearDown();
        Port.reset();
    }
    // The block object of a vector.
    static IBlockObject* Block(IBOBaseVector* Vector) { return dynamic_cast<IBlockObject*>(Vector); }

    std::unique_ptr<TAllowedListPort> Port;
    IAudio* Audio = nullptr;
};

} // namespace audiotest
