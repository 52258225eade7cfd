// The setting of the tests of a device's chains, pools and switchable inserts: a test project that finds its devices,
// a console double with the three lists, a DSP fitter, "LevelR128", snapshot positions and its register of audio
// ranges, objects that offer output-function signals, and a DSP table with EQ, limiter and loudness AGC.
#pragma once

#include "VAQPXData/Project/tests/PXRootTestSupport.h"

#include "VAQDSPData/DSPFunctions.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/Audio/FixedProc.h"
#include "VAQPXData/Audio/FixedProcFct.h"
#include "VAQPXData/Audio/InputPool.h"
#include "VAQPXData/Audio/SignalProvidingObject.h"
#include "VAQPXData/Audio/SnapshotPosition.h"
#include "VAQPXData/Audio/SnapshotType.h"
#include "VAQPXData/Audio/SwitchInsert.h"
#include "VAQPXData/Ids/APIDRegister.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace audioobjtest {

using namespace pxtest;

// EQ (10, two parameter words with sets 0 and 1), limiter (12, one word) and loudness AGC (47, one
// word with bits 22-23 set) of the DSP generation 4.
inline constexpr char AudioObjectDSPIni[] = "[EQTest]\r\n"
                                            "Label = Test EQ\r\n"
                                            "FunctionID = 10\r\n"
                                            "ParamWords = 2\r\n"
                                            "MaxPerProc = 4\r\n"
                                            "DSPMask = 0x04\r\n"
                                            "ParamWord0 = 0x11110000\r\n"
                                            "ParamWord1 = 0x11110001\r\n"
                                            "ParamWord0ID1 = 0x22220000\r\n"
                                            "ParamWord1ID1 = 0x22220001\r\n"
                                            "\r\n"
                                            "[LimiterTest]\r\n"
                                            "Label = Test Limiter\r\n"
                                            "FunctionID = 12\r\n"
                                            "MaxPerProc = 1\r\n"
                                            "ParamWords = 1\r\n"
                                            "DSPMask = 0x04\r\n"
                                            "ParamWord0 = 0x00000C0C\r\n"
                                            "\r\n"
                                            "[LoudnessTest]\r\n"
                                            "Label = Test Loudness\r\n"
                                            "FunctionID = 47\r\n"
                                            "MaxPerProc = 1\r\n"
                                            "ParamWords = 1\r\n"
                                            "DSPMask = 0x04\r\n"
                                            "ParamWord0 = 0x00FF1234\r\n";

// The exclusion the tests' hardware declares: a chain with a limiter takes no EQ. The term "X" names
// no number.
inline constexpr char AudioObjectRelations[] = "<HARDWARE><INFO Version=\"0x0A020000\"/><RELATIONS>"
                                               "<RELATION key=\"ExclFixedProcEQTest\" terms=\"12\"/>"
                                               "<RELATION key=\"ExclFixedProcLimiterTest\" terms=\"X\"/>"
                                               "</RELATIONS></HARDWARE>";

// The object in binary32 without stream header (wide strings), with the filter flags.
inline std::vector<uint8_t> AudioObjectBytes(IBlockObject& Object, uint32_t Flags = 0) {
    Platform::TMemoryStream Stream;
    TBinaryFilter32 Filter(&Stream, bffNoStreamHeader | bffNoJobs | bffWideStrings | Flags, nullptr);
    EXPECT_LT(Filter.Write(u"BO", &Object), bfrFirstError);
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

// Reads such bytes into the object; a read of data of the given version when Version is not 0.
inline int16_t ReadAudioObjectBytes(IBlockObject& Object, const std::vector<uint8_t>& Bytes, uint32_t Version = 0) {
    Platform::TMemoryStream Stream;
    if (!Bytes.empty())
        Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    TBlockFilterVersion Record;
    Record.FileVersionRead.SetValue(Version);
    TBinaryFilter32 Filter(&Stream, bffNoStreamHeader | bffNoJobs | bffWideStrings, Version != 0 ? &Record : nullptr);
    try {
        return Filter.Read(u"BO", &Object, false);
    } catch (const std::exception&) {
        return -1;
    }
}

// The object's XML (or JSON) text, and a read of it into another object.
inline std::string AudioObjectText(IBlockObject& Object, bool XML, uint32_t Flags = 0) {
    Platform::TMemoryStream Text;
    {
        std::unique_ptr<TBlockFilter> Writer;
        // A fixed write time: two writes of the same object give the same text in any second.
        if (XML)
            Writer.reset(new TXMLFilter(&Text, bffNoJobs | bffKeepWriteTime | Flags, nullptr));
        else
            Writer.reset(new TJSONFilter(&Text, bffNoJobs | bffKeepWriteTime | Flags, nullptr));
        dynamic_cast<TBlockFilterBase&>(*Writer).GetWriteTime().SetValue(0x5F000000);
        EXPECT_LT(Writer->Write(u"BO", &Object), bfrFirstError);
    }
    const auto* Data = static_cast<const char*>(Text.Memory());
    return std::string(Data, Data + Text.Size());
}
inline int16_t ReadAudioObjectText(IBlockObject& Object, const std::string& Text, bool XML) {
    Platform::TMemoryStream Stream;
    Stream.Write(Text.data(), static_cast<int64_t>(Text.size()));
    Stream.SetPosition(0);
    std::unique_ptr<TBlockFilter> Reader;
    if (XML)
        Reader.reset(new TXMLFilter(&Stream, bffNoJobs, nullptr));
    else
        Reader.reset(new TJSONFilter(&Stream, bffNoJobs, nullptr));
    try {
        return Reader->Read(u"BO", &Object, false);
    } catch (const std::exception&) {
        return -1;
    }
}

// The text without its zero bytes: the ASCII names of a UTF-16 text become searchable.
inline std::string Narrow(const std::string& Text) {
    std::string Result;
    for (char C : Text)
        if (C != '\0')
            Result += C;
    return Result;
}

// Whether the names appear in the text in this order.
inline bool InOrder(const std::string& Wide, std::initializer_list<const char*> Names) {
    const std::string Text = Narrow(Wide);
    size_t At = 0;
    for (const char* Name : Names) {
        At = Text.find(Name, At);
        if (At == std::string::npos)
            return false;
        ++At;
    }
    return true;
}

class TFitterDouble : public IFittingProcessor {
public:
    bool UpdateFitting() override { return true; }
    bool GetFittingConsts(TDSPFittingConsts& Consts) override {
        Consts.MinOFCount = MinOFCount;
        return HasConsts;
    }
    int32_t GetDSPPluginMask() override { return Mask; }
    int32_t Mask = 4;
    int32_t MinOFCount = 4;
    bool HasConsts = true;
};

// An object that offers one signal of an output function (type 7, stereo).
class TOutputDouble : public TPXObject, public TSignalProvidingObject {
public:
    explicit TOutputDouble(IBlockObject* Parent)
        : TPXObject(Parent, 0, false, 0), TSignalProvidingObject(this, nullptr, 0) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    void Provide(IBaseDevice* Device, uint32_t Type = 7) {
        TAudioIDCreationInfo Info(Type, 1, 2, false);
        GetProviderList()->CreateProviders(&Info, 1, Device);
    }
};

// A console with the lists of chains (19), pools (4), switchable inserts (16), outputs (13) and
// snapshot positions (21).
class TAudioDeviceDouble : public TFakeDevice {
public:
    TAudioDeviceDouble(IBlockObject* Parent, uint32_t ID) : TFakeDevice(Parent, ID), Register(this) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"LevelR128", LevelR128, ttypUInt8)};
        AddProperties(Props);
        FixedProcs = new TPXObjectVec(FindPXClassID("TFixedProc"), this, 19, u"FixedProc", 0);
        InputPools = new TPXObjectVec(FindPXClassID("TInputPool"), this, 4, u"InputPool", 0x80);
        SwitchInserts = new TPXObjectVec(FindPXClassID("TSwitchInsert"), this, 16, u"SwitchInsert", 0);
        Positions = new TPXObjectVec(FindPXClassID("TSnapshotPosition"), this, 21, u"SnapshotChannelPos", 0);
        Outputs = new TPXObjectVec(nullptr, this, 13, u"OF", 0);
        // The two root ranges of the audio address space (inputs, outputs), as a device has them.
        for (uint32_t Root = 0; Root < 2; ++Root) {
            TAudioIDCreationInfo Info(0, 3, 0x8000, Root == 1);
            Roots[Root] = std::make_unique<TAudioIDProvider>(this, &Info, TAudioIDProvider::FirstRootID + Root);
        }
    }
    ~TAudioDeviceDouble() override {
        // The lists go first: their ranges leave the roots.
        for (TPXObjectVec* List : {FixedProcs, SwitchInserts, Outputs})
            List->DeleteAll();
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* Child = FixedProcs;
        Filter->DoIONamedBO(u"&FixedProcs", Child, 19);
        Child = InputPools;
        Filter->DoIONamedBO(u"&InputPools", Child, 4);
        Child = SwitchInserts;
        Filter->DoIONamedBO(u"&SwitchInserts", Child, 16);
        return Filter->GetResult();
    }
    uint8_t GetDeviceID() override { return static_cast<uint8_t>(GetID()); }
    IAudioProviderIDs* GetAudioIDRegister() override { return &Register; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t Index) override { return Roots[Index == 1 ? 1 : 0].get(); }
    IFittingProcessor* GetDSPFitter() override { return WithFitter ? &Fitter : nullptr; }
    Bo_ns::IBOBaseVector* GetSnapshotPositionVector() override { return Positions; }

    TFixedProc* AddChain() { return dynamic_cast<TFixedProc*>(FixedProcs->Add(InvalidIndex)); }
    TInputPool* AddPool() { return dynamic_cast<TInputPool*>(InputPools->Add(InvalidIndex)); }
    TSwitchInsert* AddInsert() { return dynamic_cast<TSwitchInsert*>(SwitchInserts->Add(InvalidIndex)); }
    TOutputDouble* AddOutput() {
        auto* Output = new TOutputDouble(Outputs);
        Outputs->InsertElem(InvalidIndex, Output, false);
        Output->SetID(Outputs->Size(), 0);
        Output->Provide(this);
        return Output;
    }

    uint8_t LevelR128 = 0;
    TAPIDRegister Register;
    std::unique_ptr<TAudioIDProvider> Roots[2];
    TFitterDouble Fitter;
    bool WithFitter = true;
    TPXObjectVec* FixedProcs = nullptr;
    TPXObjectVec* InputPools = nullptr;
    TPXObjectVec* SwitchInserts = nullptr;
    TPXObjectVec* Positions = nullptr;
    TPXObjectVec* Outputs = nullptr;
};

// A test project that finds its devices by id and keeps the channel snapshot types.
class TAudioProjectDouble : public TTestProject {
public:
    TAudioProjectDouble() {
        SnapshotTypes = new TPXObjectVec(FindPXClassID("TSnapshotType"), this, 30, u"SnapshotType", 0);
    }
    // The types go while the item register still exists.
    ~TAudioProjectDouble() override { SnapshotTypes->DeleteAll(); }
    IBaseDevice* GetDeviceByID(uint32_t ID) override {
        auto It = Devices.find(ID);
        return It != Devices.end() ? It->second : nullptr;
    }
    std::map<uint32_t, IBaseDevice*> Devices;
    TPXObjectVec* SnapshotTypes = nullptr;
};

class AudioObjectTest : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        HadTable = Dspfunctions_ns::TDSPFunctionsInfo::GetCount() != 0;
        Dspfunctions_ns::TDSPFunctionsInfo::ReadIniText(AudioObjectDSPIni);
        Project = std::make_unique<TAudioProjectDouble>();
        Device = AddDevice(1);
    }
    void TearDown() override {
        for (TAudioDeviceDouble* Each : Devices)
            delete Each;
        Devices.clear();
        Project.reset();
        if (HadTable)
            Dspfunctions_ns::TDSPFunctionsInfo::ReadIniText(Dspfunctions_ns::TDSPFunctionsInfo::GetBuiltInText());
        else
            Dspfunctions_ns::TDSPFunctionsInfo::Clear();
        PXRootTest::TearDown();
    }
    TAudioDeviceDouble* AddDevice(uint32_t ID) {
        Devices.push_back(new TAudioDeviceDouble(Project.get(), ID));
        Project->Devices[ID] = Devices.back();
        return Devices.back();
    }
    static TFixedProcFct* AddFunction(TFixedProc& Chain, uint8_t Type) {
        auto* Function = dynamic_cast<TFixedProcFct*>(Chain.Functions().Add(InvalidIndex));
        if (Function != nullptr)
            Function->SetPropValue(u"Type", Type);
        return Function;
    }
    static std::vector<uint32_t> Words(TFixedProcFct& Function) {
        std::vector<uint32_t> Result;
        for (uint32_t Index = 0; Index < Function.Params().Size(); ++Index)
            Result.push_back(Function.Params()[Index]);
        return Result;
    }

    bool HadTable = false;
    std::unique_ptr<TAudioProjectDouble> Project;
    TAudioDeviceDouble* Device = nullptr;
    std::vector<TAudioDeviceDouble*> Devices;
};

} // namespace audioobjtest
