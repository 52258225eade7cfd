// Tests of the converters of older project data: widths by holder kind and data version, the value rules, the raster
// upgrade, the descriptions and concurrent use.
#include "TestSupport/PXTestDoubles.h"

#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/BlockFilterPass.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Identifiers/ItemID.h"
#include "VAQPXData/Base/OldDataConverters.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <gtest/gtest.h>

#include <thread>

// This file's own names, apart from those of the other test files built with it.
namespace olddataconvertertests {

namespace {

using namespace pxtest;

// Holders of every kind the rules tell apart.
class TKeyHolder : public TPXObject, public IKey {
public:
    explicit TKeyHolder(IBlockObject* Parent, uint16_t Function = 0, int32_t UnitType = 0)
        : TPXObject(Parent, 20, false, 0), Function(Function), UnitType(UnitType) {}
    uint32_t GetKeyType() override { return 77; }
    uint16_t GetFunctionID() override { return Function; }
    int32_t GetUnitType() override { return UnitType; }
    UnicodeString GetPanelKeyTypeName() override { return UnicodeString(); }
    uint16_t Function;
    int32_t UnitType;
};
class TTFTHolder : public TPXObject, public ITFTControl {
public:
    TTFTHolder(IBlockObject* Parent, int32_t Type) : TPXObject(Parent, 21, false, 0), Type(Type) {}
    uint16_t GetElemType() override { return static_cast<uint16_t>(Type); }
    int32_t Type;
};
class TEncoderHolder : public TPXObject, public IEncoder {
public:
    explicit TEncoderHolder(IBlockObject* Parent) : TPXObject(Parent, 22, false, 0) {}
};
class TSelectorHolder : public TPXObject, public ISelector {
public:
    explicit TSelectorHolder(IBlockObject* Parent) : TPXObject(Parent, 23, false, 0) {}
};
class TTalkbackHolder : public TPXObject, public ITalkbackSystem {
public:
    explicit TTalkbackHolder(IBlockObject* Parent) : TPXObject(Parent, 24, false, 0) {}
};
class TGlobalResHolder : public TPXObject, public IGlobalResource {
public:
    explicit TGlobalResHolder(IBlockObject* Parent) : TPXObject(Parent, 25, false, 0) {}
    uint32_t GetGlobalResourceID() override { return 0; }
};
class TFaderChHolder : public TPXObject, public IFaderCh {
public:
    explicit TFaderChHolder(IBlockObject* Parent) : TPXObject(Parent, 26, false, 0) {}
    uint8_t GetFaderMixerNumber() override { return 0; }
};
class TPotHolder : public TPXObject, public IPotObject {
public:
    explicit TPotHolder(IBlockObject* Parent) : TPXObject(Parent, 27, false, 0) {}
};

// A project that knows hardware key types by carrier type.
class TKeyTypeProject : public TTestProject {
public:
    bool FindHWKeyType(uint32_t CarrierType, int32_t& KeyType) override {
        auto It = KeyTypes.find(CarrierType);
        if (It == KeyTypes.end())
            return false;
        KeyType = It->second;
        return true;
    }
    std::map<uint32_t, int32_t> KeyTypes;
};

class TWideDevice : public TFakeDevice {
public:
    using TFakeDevice::TFakeDevice;
    bool HasWideScreen() override { return Wide; }
    bool Wide = false;
};

// A reading (or writing) filter of a stream with the data version.
struct TVersionFilter : TBlockFilterPass {
    TVersionFilter(uint32_t Version, int32_t State = bfsReading) : TBlockFilterPass(State) {
        GetVersion()->FileVersionRead.SetValue(Version);
    }
};

// The project, a device with block ID 3 and a holder of every kind.
struct TWorld {
    TKeyTypeProject Project;
    TWideDevice Device{&Project, 3};
    TCat Plain{&Device, 30};
    TKeyHolder Key{&Device};
    TKeyHolder ResourceKey{&Device, 0x0E00};
    TKeyHolder FaderKey{&Device, 0, 2};
    TTFTHolder DisplayAuto{&Device, 7}, UpDown{&Device, 14}, ButtonList{&Device, 19}, Meter{&Device, 22},
        OtherTFT{&Device, 3};
    TEncoderHolder Encoder{&Device};
    TSelectorHolder Selector{&Device};
    TTalkbackHolder Talkback{&Device};
    TGlobalResHolder GlobalRes{&Device};
    TFaderChHolder FaderCh{&Device};
    TPotHolder Pot{&Device};
};

class OldData : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        W = std::make_unique<TWorld>();
    }
    void TearDown() override {
        W.reset();
        PXTest::TearDown();
    }
    std::unique_ptr<TWorld> W;
};

constexpr uint32_t Old = 0x07320000; // 7.50.0.0
constexpr uint32_t Now = 0x09640000; // 9.100.0.0

TEST_F(OldData, CurrentStreamsKeepDefaultWidthAndValue) {
    std::vector<IBlockObject*> Holders{&W->Plain,     &W->Key,     &W->ResourceKey, &W->DisplayAuto,
                                       &W->UpDown,    &W->Encoder, &W->Selector,    &W->Talkback,
                                       &W->GlobalRes, &W->FaderCh, &W->Pot};
    for (uint32_t Version : {Now, 0u}) {
        for (int32_t State : {bfsReading, bfsWriting}) {
            TVersionFilter Filter(Version, State);
            for (const TOldDataConverter& C : OldDataConverters()) {
                for (IBlockObject* H : Holders) {
                    SCOPED_TRACE(int(C.GetRule()));
                    EXPECT_EQ(C.GetStorageKind(&Filter, H), C.GetStorageKind(nullptr, nullptr));
                    for (uint32_t V : {0u, 1u, 0xFFu, 0x821Eu, 0x9700u})
                        EXPECT_EQ(C.ConvertValue(&Filter, H, V), V);
                }
            }
        }
    }
    // Old data, but without holder or filter: default width, value unchanged.
    TVersionFilter OldFilter(Old);
    for (const TOldDataConverter& C : OldDataConverters()) {
        EXPECT_EQ(C.GetStorageKind(&OldFilter, nullptr), C.GetStorageKind(nullptr, &W->Key));
        EXPECT_EQ(C.ConvertValue(&OldFilter, nullptr, 0), 0u);
        EXPECT_EQ(C.ConvertValue(nullptr, &W->Key, 0x9700), 0x9700u);
    }
}

// A current stream is decided by one look at the version; the rules that reach above 8.0 end exactly there.
TEST_F(OldData, QuickPathEndsWhereTheRulesDo) {
    struct TCase {
        const TOldDataConverter& C;
        uint32_t Version, In, Out, Bytes;
    } Cases[] = {
        {V8_0_0_KeyFunctions(), 0x0862FFFF, 0x821E, 0x821F, 2},
        {V8_0_0_KeyFunctions(), 0x0862FFBF, 0x8220, 0x821F, 2},
        {V8_0_0_KeyFunctions(), 0x08630000, 0x821E, 0x821E, 2},
        {V8_0_0_KeyFunctions(), 0x08630040, 0x8220, 0x8220, 2},
        {ConvertTFTViewGroups(), 0x0862FFFF, 0xFF, 0, 1},
        {ConvertTFTViewGroups(), 0x08630000, 0xFF, 0xFF, 1},
        {V8_0_0_TFTRasterX(), 0x0963FFFF, 9, 9, 1},
        {V8_0_0_TFTRasterY(), 0x09640000, 9, 9, 2},
        {V8_0_0_TFTRasterY(), 0x09640040, 9, 9, 2},
        {V8_0_0_TFTRasterX(), 0xFFFFFFFF, 9, 9, 2},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Version);
        TVersionFilter Filter(C.Version);
        EXPECT_EQ(C.C.ConvertValue(&Filter, &W->Plain, C.In), C.Out);
        EXPECT_EQ(C.C.GetStorageSize(&Filter, &W->Plain), C.Bytes);
        EXPECT_EQ(C.C.GetStorageSize(&Filter, &W->Plain),
                  C.C.StorageSizeOfKind(C.C.GetStorageKind(&Filter, &W->Plain)));
    }
}

TEST_F(OldData, ThresholdIgnoresBit40AndWritingIsNeverOld) {
    struct TCase {
        uint32_t Version;
        int32_t State;
        uint32_t Bytes;
    } Cases[] = {
        {0x07630000, bfsReading, 0}, {0x07630040, bfsReading, 0}, {0x0762FFFF, bfsReading, 1},
        {0x0762FFBF, bfsReading, 1}, {0, bfsReading, 0},          {0xFFFFFFFF, bfsReading, 0},
        {0x07320000, bfsWriting, 0}, {0x00000040, bfsReading, 0}, {0x00000041, bfsReading, 1},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Version);
        TVersionFilter Filter(C.Version, C.State);
        EXPECT_EQ(V8_0_0_REMOVE_BYTE().GetStorageSize(&Filter, &W->Plain), C.Bytes);
        EXPECT_EQ(V8_0_0_REMOVE_WORD().GetStorageSize(&Filter, &W->Plain), C.Bytes * 2);
    }
}

TEST_F(OldData, WidthsInOldDataByHolderKind) {
    TVersionFilter Filter(Old);
    struct TCase {
        const TOldDataConverter& C;
        IBlockObject* Holder;
        uint32_t Bytes;
    } Cases[] = {
        {V8_0_0_DeviceIDToByte(), &W->Talkback, 2},
        {V8_0_0_DeviceIDToByte(), &W->Key, 1},
        {V8_0_0_FaderChToWord(), &W->DisplayAuto, 1},
        {V8_0_0_FaderChToWord(), &W->Key, 4},
        {V8_0_0_FaderChToWord(), &W->UpDown, 2},
        {V8_0_0_ResourceToWord(), &W->ResourceKey, 4},
        {V8_0_0_ResourceToWord(), &W->Key, 2},
        {V8_0_0_SubscriberToWord(), &W->ResourceKey, 4},
        {V8_0_0_SubscriberToWord(), &W->GlobalRes, 1},
        {V8_0_0_SubscriberToWord(), &W->Plain, 2},
        {V8_0_0_SelectorToWord(), &W->DisplayAuto, 1},
        {V8_0_0_SelectorToWord(), &W->ButtonList, 2},
        {V8_0_0_SelectorToWord(), &W->UpDown, 1},
        {V8_0_0_SelectorToWord(), &W->Encoder, 2},
        {V8_0_0_SelectorToWord(), &W->Key, 4},
        {V8_0_0_TalkMemberToByte(), &W->UpDown, 2},
        {V8_0_0_TalkMemberToByte(), &W->Encoder, 2},
        {V8_0_0_TalkMemberToByte(), &W->Key, 4},
        {V8_0_0_TalkMemberToByte(), &W->Plain, 1},
        {V8_0_0_SelSrcListOffset(), &W->Key, 1},
        {V8_0_0_ViewToWord(), &W->FaderCh, 1},
        {V8_0_0_ViewToWord(), &W->Key, 4},
        {V8_0_0_LevelDetectToWord(), &W->Meter, 1},
        {V8_0_0_LevelDetectToWord(), &W->DisplayAuto, 1},
        {V8_0_0_LevelDetectToWord(), &W->OtherTFT, 2},
        {V8_0_0_AnyOld2Word(), &W->Key, 4},
        {V8_0_0_TimerToByte(), &W->Key, 4},
        {V8_0_0_ConvertPotID(), &W->DisplayAuto, 2},
        {V8_0_0_ConvertPotID(), &W->Pot, 2},
        {V8_0_0_ConvertPotID(), &W->Key, 4},
        {ConvertTFTViewGroups(), &W->Key, 4},
        {V8_0_0_PFaderRange(), &W->Plain, 4},
        {V8_0_0_LayerSelect(), &W->Key, 4},
        {V8_0_0_KbModeToByte(), &W->Plain, 4},
        {V8_0_0_BusNumberToByte(), &W->Key, 4},
        {V8_0_0_DSPDeviceNr(), &W->Key, 4},
        {V8_0_0_MeterPointsToByte(), &W->Key, 4},
        {V8_0_0_ConvertFixedProc(), &W->OtherTFT, 1},
        {V8_0_0_ConvertFixedProc(), &W->Key, 4},
        {V8_0_0_ConvertFixedProc(), &W->Encoder, 2},
        {V8_0_0_ConvertVCAFaderNr(), &W->Plain, 4},
        {V8_0_0_InitAutomixGroup(), &W->Key, 1},
        {V8_0_0_DefaultDimLevel(), &W->Key, 1},
        {V8_0_0_KeyFunctions(), &W->Key, 2},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(int(C.C.GetRule()));
        EXPECT_EQ(C.C.GetStorageSize(&Filter, C.Holder), C.Bytes);
    }
}

TEST_F(OldData, PotIDTakesTheDeviceByte) {
    TVersionFilter Filter(0x07320000);
    const auto& C = V8_0_0_ConvertPotID();
    EXPECT_EQ(C.ConvertValue(&Filter, &W->Pot, 0x00001234), 0x03001234u);
    EXPECT_EQ(C.ConvertValue(&Filter, &W->Pot, 0xFF001234), 0x00001234u);
    EXPECT_EQ(C.ConvertValue(&Filter, &W->Pot, 0x05001234), 0x05001234u);
    EXPECT_EQ(C.ConvertValue(&Filter, &W->Pot, 0), 0u);
    TPotHolder Loose(nullptr);
    EXPECT_EQ(C.ConvertValue(&Filter, &Loose, 0x00001234), 0x00001234u);
}

TEST_F(OldData, KeyTypeRule) {
    TVersionFilter Filter(Old);
    const auto& C = V8_0_0_FontOptions();
    EXPECT_EQ(C.ConvertValue(&Filter, &W->Key, 4), 4u); // no provider
    for (auto [KeyType, Expected] :
         std::vector<std::pair<int32_t, uint32_t>>{{1, 9}, {9, 9}, {7, 11}, {8, 5}, {3, 10}}) {
        W->Project.KeyTypes[77] = KeyType;
        EXPECT_EQ(C.ConvertValue(&Filter, &W->Key, 4), Expected) << KeyType;
    }
    EXPECT_EQ(C.ConvertValue(&Filter, &W->OtherTFT, 4), 5u);
    EXPECT_EQ(C.ConvertValue(&Filter, &W->Plain, 4), 4u);
}

TEST_F(OldData, KeyFunctionTable) {
    const auto& C = V8_0_0_KeyFunctions();
    TVersionFilter OldFilter(Old), Mid(0x08320000), Nine(0x09000000), Edge(0x08630000), Low(0x07630000);
    struct TCase {
        TBlockFilter* F;
        IBlockObject* H;
        uint32_t In, Out;
    } Cases[] = {
        {&OldFilter, &W->Key, 0x9700, 0x9808},
        {&OldFilter, &W->Key, 0x8F00, 0x9806},
        {&OldFilter, &W->Key, 0x9000, 0x9817},
        {&OldFilter, &W->Key, 0x8E00, 0x9807},
        {&OldFilter, &W->FaderKey, 0xA001, 0xA007},
        {&OldFilter, &W->FaderKey, 0xA200, 0xA201},
        {&OldFilter, &W->Key, 0xA001, 0xA001},
        {&OldFilter, &W->Key, 0x8220, 0x8220},
        {&Mid, &W->Key, 0x8220, 0x821F},
        {&Mid, &W->Key, 0x821E, 0x821F},
        {&Mid, &W->Key, 0x9700, 0x9700},
        {&Nine, &W->Key, 0x8220, 0x8220},
        {&Edge, &W->Key, 0x8220, 0x8220},
        {&Low, &W->Plain, 0x821E, 0x821F},
    };
    for (const TCase& T : Cases)
        EXPECT_EQ(C.ConvertValue(T.F, T.H, T.In), T.Out) << std::hex << T.In;
}

TEST_F(OldData, ValueRules) {
    TVersionFilter F(Old);
    TObjectIDSchema DimScheme(u"Dim level (Default)", 900, 0, 255, 42, u"(None)", 0, 0, &ByteIDConverter(), nullptr);
    TObjectIDSchema FixedScheme(u"Fixed Processing", 901, 0, 255, 77, u"(None)", 0, 0, &WordIDConverter(), nullptr);
    SetOldDataDefaultScheme(TOldDataRule::DefaultDimLevel, &DimScheme);
    SetOldDataDefaultScheme(TOldDataRule::ConvertFixedProc, &FixedScheme);
    struct TCase {
        const TOldDataConverter& C;
        IBlockObject* H;
        uint32_t In, Out;
    } Cases[] = {
        {V8_0_0_PFaderRange(), &W->Plain, 0, 255},         {V8_0_0_PFaderRange(), &W->Plain, 0x105, 4},
        {V8_0_0_DSPDeviceNr(), &W->Plain, 0, 255},         {V8_0_0_DSPDeviceNr(), &W->Plain, 1, 0},
        {V8_0_0_ConvertVCAFaderNr(), &W->Plain, 0, 255},   {V8_0_0_ConvertVCAFaderNr(), &W->Plain, 3, 2},
        {V8_0_0_TimerToByte(), &W->Key, 0, 0xFFFFFFFF},    {V8_0_0_TimerToByte(), &W->Plain, 5, 5},
        {V8_0_0_ConvertFixedProc(), &W->Key, 0, 77},       {V8_0_0_ConvertFixedProc(), &W->Encoder, 5, 4},
        {V8_0_0_ConvertFixedProc(), &W->OtherTFT, 0, 77},  {V8_0_0_ConvertFixedProc(), &W->Plain, 0, 0},
        {V8_0_0_DefaultDimLevel(), &W->Plain, 0, 42},      {V8_0_0_DefaultDimLevel(), &W->Plain, 9, 9},
        {V8_0_0_SelSrcListOffset(), &W->Selector, 255, 0}, {V8_0_0_SelSrcListOffset(), &W->Selector, 4, 5},
        {V8_0_0_SelSrcListOffset(), &W->Key, 4, 4},        {V8_0_0_BusNumberToByte(), &W->Key, 0, 255},
        {V8_0_0_BusNumberToByte(), &W->Plain, 0, 0},       {V8_0_0_SubscriberToWord(), &W->ResourceKey, 7, 7},
        {ConvertTFTViewGroups(), &W->Key, 255, 0},         {V8_0_0_InitAutomixGroup(), &W->Key, 3, 3},
    };
    for (const TCase& T : Cases)
        EXPECT_EQ(T.C.ConvertValue(&F, T.H, T.In), T.Out) << int(T.C.GetRule()) << " " << T.In;
    // View groups: any reading below 8.99.0.0, not only old data; never for writing or without version.
    TVersionFilter Eight(0x08000000), Nine(0x08630000), Writing(0x08000000, bfsWriting), None(0);
    EXPECT_EQ(ConvertTFTViewGroups().ConvertValue(&Eight, &W->Plain, 255), 0u);
    EXPECT_EQ(ConvertTFTViewGroups().ConvertValue(&Nine, &W->Plain, 255), 255u);
    EXPECT_EQ(ConvertTFTViewGroups().ConvertValue(&Writing, &W->Plain, 255), 255u);
    EXPECT_EQ(ConvertTFTViewGroups().ConvertValue(&None, &W->Plain, 255), 255u);
    SetOldDataDefaultScheme(TOldDataRule::DefaultDimLevel, nullptr);
    SetOldDataDefaultScheme(TOldDataRule::ConvertFixedProc, nullptr);
}

TEST_F(OldData, RasterWidthByVersion) {
    TVersionFilter Nine(0x09000000), NineHundred(0x09640000), NineHundredBit(0x09640040),
        Writing(0x09000000, bfsWriting);
    EXPECT_EQ(V8_0_0_TFTRasterX().GetStorageSize(&Nine, &W->Plain), 1u);
    EXPECT_EQ(V8_0_0_TFTRasterY().GetStorageSize(&Nine, &W->Plain), 1u);
    EXPECT_EQ(V8_0_0_TFTRasterX().GetStorageSize(&NineHundred, &W->Plain), 2u);
    EXPECT_EQ(V8_0_0_TFTRasterX().GetStorageSize(&NineHundredBit, &W->Plain), 2u);
    EXPECT_EQ(V8_0_0_TFTRasterX().GetStorageSize(&Writing, &W->Plain), 2u);
}

// A raster property on a holder of the device.
class TRasterHolder : public TPXObject {
public:
    explicit TRasterHolder(IBlockObject* Parent) : TPXObject(Parent, 31, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"X", X, ttypUInt16)};
        AddProperties(Props);
    }
    uint16_t X = 0;
};

TEST_F(OldData, RasterUpgradeMultipliesTheFullValueAndClamps) {
    TRasterHolder Holder(&W->Device);
    IVAQPropertyIntern* Property = Holder.FindPropertyIntern(u"X", true);
    ASSERT_NE(Property, nullptr);
    struct TCase {
        const TOldDataConverter& C;
        bool Wide;
        int32_t Kind, From, To;
        uint16_t In, Out;
    } Cases[] = {
        {V8_0_0_TFTRasterY(), true, 1, 0x073E0000, 0x08000000, 10, 40},
        {V8_0_0_TFTRasterY(), false, 1, 0x073E0000, 0x08000000, 10, 50},
        {V8_0_0_TFTRasterY(), true, 1, 0x073F0000, 0x08000000, 10, 10},
        {V8_0_0_TFTRasterX(), true, 1, 0x073E0000, 0x08000000, 60, 300},
        {V8_0_0_TFTRasterX(), false, 1, 0x073E0000, 0x08000000, 200, 500},
        {V8_0_0_TFTRasterX(), false, 0, 0x073E0000, 0x08000000, 10, 10},
        {V8_0_0_TFTRasterX(), false, 1, 0x073E0000, 0x073E0001, 10, 10},
        {V8_0_0_PFaderRange(), false, 1, 0x073E0000, 0x08000000, 10, 10},
    };
    for (const TCase& C : Cases) {
        W->Device.Wide = C.Wide;
        Holder.X = C.In;
        Property->Update();
        TDataUpgradeInfo Info(C.Kind, C.From, C.To);
        C.C.UpgradeValue(&Info, Property);
        EXPECT_EQ(Holder.X, C.Out) << C.In;
    }
    V8_0_0_TFTRasterX().UpgradeValue(nullptr, Property);
    TDataUpgradeInfo Info(1, 0x073E0000, 0x08000000);
    V8_0_0_TFTRasterX().UpgradeValue(&Info, nullptr);
}

// An item id whose scheme names a converter reads and writes in the converter's width for its holder.
TEST_F(OldData, ItemIDsReadOldBytesAndWriteTodaysWidth) {
    if (!GetClassBroker()->IsRegistered(&ClassID_TItemID))
        GetClassBroker()->Register(&ClassID_TItemID, &TItemID::Create, "Bo_ns::TItemID");
    TNoFilter Any;
    TObjectIDSchema Keys(u"Key Function", 930, 0, 0xFFFF, 0, u"(None)", 0xFFFF, iamKeep, &V8_0_0_KeyFunctions(),
                         nullptr);
    TObjectIDSchema Dummy(u"Dummy", 931, 0, 0xFF, 0, u"(None)", 0xFF, iamKeep, &V8_0_0_REMOVE_BYTE(), nullptr);
    TObjectIDSchema Views(u"TFT View", 932, 0, 0xFFFF, 0, u"(None)", 0xFFFF, iamKeep, &V8_0_0_ViewToWord(), nullptr);
    TVAQItemIDDef KeyDef(&Keys, &Any, 0, nullptr), DummyDef(&Dummy, &Any, 0, nullptr),
        ViewDef(&Views, &Any, 0, nullptr);
    TVersionFilter OldRead(Old), Writing(Old, bfsWriting);

    TItemID Function(&W->FaderKey, &W->Project.Register, nullptr, &KeyDef);
    uint8_t OldBytes[] = {0xA0, 0x01};
    ASSERT_EQ(Function.GetIOSize(&OldRead, false), 2);
    Function.UnlockIOBuffer(&OldRead, false, 0, true, OldBytes);
    EXPECT_EQ(Function.GetValue(), 0xA007u);

    // A dummy of old data takes its byte when read and none when written again.
    TItemID Gone(&W->Key, &W->Project.Register, nullptr, &DummyDef);
    EXPECT_EQ(Gone.GetIOSize(&OldRead, false), 1);
    EXPECT_EQ(Gone.GetIOSize(&Writing, false), 0);

    // A view id held by a key took four bytes in old data; it is written in two.
    TItemID View(&W->Key, &W->Project.Register, nullptr, &ViewDef);
    uint8_t Four[] = {0x00, 0x00, 0x01, 0x02};
    ASSERT_EQ(View.GetIOSize(&OldRead, false), 4);
    View.UnlockIOBuffer(&OldRead, false, 0, true, Four);
    EXPECT_EQ(View.GetValue(), 0x0102u);
    EXPECT_EQ(View.GetIOSize(&Writing, false), 2);
}

// A key that streams a level and, last, a view id whose converter gives keys four bytes in old data.
class TViewKey : public TKeyHolder {
public:
    TViewKey(IBlockObject* Parent, IItemRegister* Register, IVAQItemIDDef* Def)
        : TKeyHolder(Parent), View(this, Register, nullptr, Def) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"Level", Level, ttypInt32), PropObject(u"View", &View)};
        AddProperties(Props);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IOProperties(Filter, -1, true);
        return Filter->GetResult();
    }
    int32_t Level = 0;
    TItemID View;
};

// Today's two-byte view id at the end of the key's block, read as old data that gave it four bytes: the
// read stops at the block's end with 1003 and reads nothing past it.
TEST_F(OldData, AnOldWideValueCutByTheBlockEndFailsThroughAWholeStream) {
    if (!GetClassBroker()->IsRegistered(&ClassID_TItemID))
        GetClassBroker()->Register(&ClassID_TItemID, &TItemID::Create, "Bo_ns::TItemID");
    TNoFilter Any;
    TObjectIDSchema Views(u"TFT View", 933, 0, 0xFFFF, 0, u"(None)", 0xFFFF, iamKeep, &V8_0_0_ViewToWord(), nullptr);
    TVAQItemIDDef Def(&Views, &Any, 0, nullptr);
    TViewKey Written(&W->Device, &W->Project.Register, &Def);
    Written.Level = 0x01020304;
    Written.View.SetValue(0x0102, false);
    struct TCase {
        uint32_t Version;
        int16_t Code;
    } Cases[] = {{Old, bfrOverlap}, {Old | 0x40, bfrOverlap}, {DataVersion8_0, 0}, {Now, 0}};
    for (const TCase& C : Cases) {
        // A file of that data version, with its header; the key's block is the stream's last.
        const TBlockFilterVersion Version(C.Version, 0, 0, 0);
        Platform::TMemoryStream Stream;
        {
            TBinaryFilter32 Writer(&Stream, bffCRC, &Version);
            ASSERT_LT(Writer.Write(u"TST", &Written), bfrFirstError);
        }
        Stream.SetPosition(0);
        TViewKey Read(&W->Device, &W->Project.Register, &Def);
        Read.View.SetValue(7, false);
        const TBlockFilterVersion Reader(Now, 0, 0, 0);
        TBinaryFilter32 Filter(&Stream, bffCRC, &Reader);
        EXPECT_EQ(Filter.Read(u"TST", &Read, true), C.Code) << std::hex << C.Version;
        EXPECT_EQ(Read.Level, 0x01020304);
        EXPECT_EQ(Read.View.GetValue(), C.Code == 0 ? 0x0102u : 7u) << std::hex << C.Version;
    }
}

TEST(OldDataDescriptions, TextsAndDefaults) {
    EXPECT_EQ(OldDataConverters().size(), 29u);
    EXPECT_EQ(V8_0_0_REMOVE_BYTE().Describe(0), u"DataVer < 8.0.0.0 ? 1 Byte : 0 Byte");
    EXPECT_EQ(V8_0_0_AnyOld2Word().Describe(1), u"1 Worde<br>");
    EXPECT_EQ(V8_0_0_SelectorToWord().Describe(0),
              u"Default: 2 Byte<br>DataVer < 8.0.0.0:<br> * IsTFTControl DisplayAuto: 1 Byte<br> * IsTFTControl "
              u"ButtonList:  2 Byte<br> * IsTFTControl UpDown:      1 Byte<br> * IsEncoder:\t\t\t\t   2 Byte<br> * "
              u"IsKey\t:\t\t\t\t   4 Byte");
    EXPECT_EQ(V8_0_0_TFTRasterY().Describe(3), V8_0_0_TFTRasterX().Describe(3));
    EXPECT_EQ(V8_0_0_TFTRasterY().Describe(0), u"1 Byte");
    EXPECT_EQ(V8_0_0_SubscriberToWord().Describe(2),
              u"Default: Value<br>DataVer < 8.0.0.0:<br> * IsKey && Function == 0x0E00: Value + 1<br>");
    EXPECT_EQ(V8_0_0_TimerToByte().Describe(1), u"Default : Value<br>DataVer < 8.0.0.0:<br> * IsKey :  Value - 1");
    EXPECT_EQ(V8_0_0_LayerSelect().Describe(1), u"Default : 1 Byte<br>DataVer < 8.0.0.0:<br> * IsKey : 4 Byte");
    EXPECT_EQ(V8_0_0_InitAutomixGroup().Describe(2),
              u"Default : Value<br>DataVer < pxv800R19:<br> * Value = IDSchemeAMXGroup.Default");
    for (const TOldDataConverter& C : OldDataConverters()) {
        EXPECT_TRUE(C.Describe(-1).IsEmpty());
        EXPECT_TRUE(C.Describe(4).IsEmpty());
        for (int32_t K = 0; K < 4; ++K)
            EXPECT_FALSE(C.Describe(K).IsEmpty());
    }
}

TEST_F(OldData, ConvertersServeManyReadersAtOnce) {
    std::vector<std::thread> Threads;
    std::atomic<int> Wrong{0};
    for (int T = 0; T < 8; ++T)
        Threads.emplace_back([&] {
            TVersionFilter F(Old);
            for (int I = 0; I < 2000; ++I) {
                if (V8_0_0_KeyFunctions().ConvertValue(&F, &W->FaderKey, 0xA001) != 0xA007)
                    ++Wrong;
                if (V8_0_0_ConvertPotID().ConvertValue(&F, &W->Pot, 0x10) != 0x03000010)
                    ++Wrong;
                if (V8_0_0_SelectorToWord().GetStorageSize(&F, &W->Encoder) != 2)
                    ++Wrong;
            }
        });
    for (auto& T : Threads)
        T.join();
    EXPECT_EQ(Wrong.load(), 0);
}

} // namespace

} // namespace olddataconvertertests
