// An XML-defined owner for fuzzing: a class of a plain group, a conditional property, bit fields, a vector group and a
// group without sub-block, read and written through binary32.
#pragma once

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/XMLDefined.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace xmldefinedfuzz {

using namespace Bo_ns;
using namespace Pxd_ns;

inline const TBlockFilterVersion FuzzVersion(0x01020300, 0x01000000, 0, 0x01000000);

class TNumberDef : public TBaseVAQDataTypeDef, public IVAQNativeTypeDef {
public:
    TNumberDef(int32_t Kind, int32_t Max) : TBaseVAQDataTypeDef(&EmptyClassID, Kind), FMax(Max) {}
    int32_t GetMinimum() const override { return 0; }
    int32_t GetMaximum() const override { return FMax; }
    IVAQPropertyUpgrade* GetUpgradeHandler() const override { return nullptr; }

private:
    int32_t FMax;
};

// The class "FUZZ" of the sample, made once for the process.
class TRegistry : public IVAQXMLDefinitionProvider {
public:
    TRegistry() {
        InitPropertyInfo();
        GetClassBroker()->RegisterDataType(u"FUZZ_UINT8", new TNumberDef(pdkUInt8, 255));
        GetClassBroker()->RegisterDataType(u"FUZZ_UINT16", new TNumberDef(pdkUInt16, 65535));
        GetClassBroker()->RegisterDataType(u"FUZZ_UINT32", new TNumberDef(pdkUInt32, -1));
        FSource = std::make_unique<TVAQPropertyManager>(nullptr);
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Value", ttypUInt32)};
        FSource->AddProperties(Props);
        TXMLClassDef& Def = FBuffer.GetOrAdd(u"FUZZ");
        Def.AddGroup(1, Group(1, u"Main", 0, u"", u"",
                              {{u"MODE", u"FUZZ_UINT32", 0x01, u"", u"", 0, 0},
                               {u"HOST", u"FUZZ_UINT32", 0, u"", u"", 0, 0},
                               {u"LOW", u"FUZZ_UINT8", 0, u"", u"HOST", 0, 4},
                               {u"HIGH", u"FUZZ_UINT16", 0, u"", u"HOST", 4, 12}}));
        Def.AddGroup(2, Group(2, u"Items", xgoVector, u"FUZZ_UINT16", u"Item", {}));
        Def.AddGroup(3, Group(3, u"Flat", xgoNoSubBlock, u"", u"",
                              {{u"FLAT", u"FUZZ_UINT32", 0, u"", u"", 0, 0},
                               {u"LEVEL", u"FUZZ_UINT32", 0x20, u"$MODE EQ 1", u"", 0, 0}}));
    }
    ~TRegistry() {
        FBuffer.Clear();
        FSource.reset();
        DeinitPropertyInfo();
    }
    TGlobalDefBuffer* GetClassDefBuffer() override { return &FBuffer; }

private:
    struct TProp {
        const char16_t* Name;
        const char16_t* Type;
        uint16_t Flags;
        const char16_t* Condition;
        const char16_t* Storage;
        int32_t Offset;
        int32_t Size;
    };
    TXMLPropGroupPtr Group(uint16_t ID, const char16_t* Name, uint32_t Options, const char16_t* ElemClass,
                           const char16_t* ElemName, std::vector<TProp> Props) {
        auto G = std::make_shared<TXMLPropGroup>();
        G->Id = ID;
        G->Name = Name;
        G->Options = Options;
        G->ElemClass = ElemClass;
        G->ElemName = ElemName;
        uint16_t Index = 0;
        for (const TProp& P : Props) {
            auto D = std::make_unique<TXMLPropDef>();
            D->Name = P.Name;
            D->Condition = P.Condition;
            D->Storage = P.Storage;
            D->Offset = P.Offset;
            D->Size = P.Size;
            D->Record = FSource.get();
            D->ClassInfo = GetClassBroker()->FindClassByName(P.Type);
            D->UniqueID = ID * 100u + Index;
            D->Flags = P.Flags;
            D->Index = Index++;
            D->SetDerivedFlags(P.Flags);
            G->Definitions.push_back(std::move(D));
        }
        return G;
    }
    std::unique_ptr<TVAQPropertyManager> FSource;
    TGlobalDefBuffer FBuffer;
};

inline TRegistry& Registry() {
    static TRegistry R;
    return R;
}

// The owner: its own value in a block of its own, then the XML-defined part.
class TOwner : public IVAQClass, public TBlockObject, public TVAQPropertyManager, public IPXXMLDefinedOwner {
public:
    static constexpr TVAQClassID ClassID{0xF022D001, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 3}};

    TOwner() : IVAQClass(&ClassID), TBlockObject(nullptr, 1, false, 0), TVAQPropertyManager(nullptr) {
        Part = std::make_unique<TVAQXMLDefined>(this);
    }
    ~TOwner() override { Part.reset(); }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        AttachIOJob(Filter, GetValuesName(), 0x1000, 0, 0, false);
        Filter->DoIO(u"Own", Own);
        FinishIOJob(Filter);
        return Part->DoIOObject(Filter, this);
    }
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override { return &Registry(); }
    bool EvaluateCondition(const UnicodeString& Condition) override {
        return Condition != u"$MODE EQ 1" || GetPropValue<uint32_t>(u"MODE") == 1;
    }
    IVAQPropertyManager* GetPropertyManager() override { return this; }
    void* GetProjectService() override { return nullptr; }

    void Fill() {
        Part->SetXMLClass(u"FUZZ");
        SetPropValue(u"MODE", uint32_t{1});
        SetPropValue(u"HIGH", uint16_t{0x123});
        SetPropValue(u"FLAT", uint32_t{9});
        SetPropValue(u"LEVEL", uint32_t{11});
        Part->FillPropertyGroup(2, 3);
        Own = 5;
    }

    std::unique_ptr<TVAQXMLDefined> Part;
    uint32_t Own = 0;
};

inline std::vector<uint8_t> Write(TOwner& Owner) {
    Platform::TMemoryStream Stream;
    {
        TBinaryFilter32 Filter(&Stream, bffKeepWriteTime, const_cast<TBlockFilterVersion*>(&FuzzVersion));
        Filter.Write(u"XD", &Owner);
    }
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

} // namespace xmldefinedfuzz
