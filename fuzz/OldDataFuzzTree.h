// The tree of the older-data fuzz target: a key whose values carry the converters of older project data, read from a
// binary32 stream whose header gives the data version. A second key of the same layout in the widths of older data
// writes the seeds of old versions.
#pragma once

#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemID.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/OldDataConverters.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/KeyIntf.h"

#include <cstdint>

namespace olddatafuzz {

using namespace Bo_ns;
using namespace Pxd_ns;

// The data versions the reader accepts: everything from 1.0.0.0.
inline const TBlockFilterVersion ReadVersion(0x0A020300, 0, 0, 0x01000000);

// The values' types, today's (converters of older data) and in the widths older data gave a key.
struct TOldDataTypes {
    explicit TOldDataTypes(bool OldWidths) {
        auto Pick = [&](const IItemIDConverter& Today, const IItemIDConverter& Old) {
            return OldWidths ? &Old : &Today;
        };
        const IItemIDConverter* Converters[Count] = {
            Pick(V8_0_0_ViewToWord(), UIntIDConverter()),      Pick(V8_0_0_KeyFunctions(), WordIDConverter()),
            Pick(V8_0_0_REMOVE_BYTE(), ByteIDConverter()),     Pick(V8_0_0_SelectorToWord(), UIntIDConverter()),
            Pick(V8_0_0_BusNumberToByte(), UIntIDConverter()), Pick(V8_0_0_ConvertPotID(), UIntIDConverter()),
        };
        for (int I = 0; I < Count; ++I) {
            Schemes[I] = new TObjectIDSchema(u"Old data", 950 + I, 0, 0xFFFFFFFF, 0, u"(None)", 0xFFFFFFFF, iamKeep,
                                             Converters[I], nullptr);
            Defs[I] = new TVAQItemIDDef(Schemes[I], &Any, 0, nullptr);
        }
    }
    ~TOldDataTypes() {
        for (int I = 0; I < Count; ++I) {
            delete Defs[I];
            delete Schemes[I];
        }
    }
    TOldDataTypes(const TOldDataTypes&) = delete;
    TOldDataTypes& operator=(const TOldDataTypes&) = delete;

    static constexpr int Count = 6;
    TNoFilter Any;
    TObjectIDSchema* Schemes[Count] = {};
    TVAQItemIDDef* Defs[Count] = {};
};

// A key with a level and the six values.
class TOldDataKey : public TPXObject, public IKey {
public:
    explicit TOldDataKey(TOldDataTypes& Types)
        : TPXObject(nullptr, 20, false, 0),
          View(this, &Register, nullptr, Types.Defs[0]),
          Function(this, &Register, nullptr, Types.Defs[1]),
          Dummy(this, &Register, nullptr, Types.Defs[2]),
          Selector(this, &Register, nullptr, Types.Defs[3]),
          Bus(this, &Register, nullptr, Types.Defs[4]),
          Pot(this, &Register, nullptr, Types.Defs[5]) {
        TVAQPropertyInfoTypesEx Props[] = {
            PropMember(u"Level", Level, ttypInt32),
            PropObject(u"View", &View),
            PropObject(u"Function", &Function),
            PropObject(u"Dummy", &Dummy),
            PropObject(u"Selector", &Selector),
            PropObject(u"Bus", &Bus),
            PropObject(u"Pot", &Pot),
        };
        AddProperties(Props);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIOPropertyManager(this);
        return Filter->GetResult();
    }
    uint32_t GetKeyType() override { return 0; }
    uint16_t GetFunctionID() override { return uint16_t(Function.GetValue()); }
    int32_t GetUnitType() override { return 2; }
    UnicodeString GetPanelKeyTypeName() override { return {}; }

    void Fill(uint32_t Seed) {
        Level = int32_t(Seed * 7);
        View.SetValue(0x0100 + Seed, false);
        Function.SetValue(Seed % 2 != 0 ? 0xA001 : 0x8E00, false);
        Dummy.SetValue(Seed & 0xFF, false);
        Selector.SetValue(0x0200 + Seed, false);
        Bus.SetValue(Seed % 3, false);
        Pot.SetValue(Seed % 2 != 0 ? 0xFF000010 : 0x10 + Seed, false);
    }
    bool SameValues(TOldDataKey& Other) {
        return Level == Other.Level && View.GetValue() == Other.View.GetValue() &&
               Function.GetValue() == Other.Function.GetValue() && Selector.GetValue() == Other.Selector.GetValue() &&
               Bus.GetValue() == Other.Bus.GetValue() && Pot.GetValue() == Other.Pot.GetValue();
    }

    TItemRegister Register;
    int32_t Level = 0;
    TItemID View, Function, Dummy, Selector, Bus, Pot;
};

// The shared parts of one run; the trees go first.
class TOldDataFuzzParts {
public:
    TOldDataFuzzParts() {
        InitPropertyInfo();
        TVAQClassBroker& Broker = *GetClassBroker();
        if (!Broker.IsRegistered(&ClassID_TBVarString2))
            Broker.Register(&ClassID_TBVarString2, &TBVarString2::Create, "Bo_ns::TBVarString2",
                            &TBVarString2::TypeHook);
        if (!Broker.IsRegistered(&ClassID_TItemID))
            Broker.Register(&ClassID_TItemID, &TItemID::Create, "Bo_ns::TItemID");
    }
    ~TOldDataFuzzParts() { DeinitPropertyInfo(); }
    TOldDataFuzzParts(const TOldDataFuzzParts&) = delete;
    TOldDataFuzzParts& operator=(const TOldDataFuzzParts&) = delete;
};

} // namespace olddatafuzz
