// Tests of the I/O unit's levels: the headroom kept under the part's limit, level texts by IOType, mixed headroom,
// channel groups, 48 V information and the values for the hardware fitter.
#include "UnitSetTestSupport.h"

namespace unitlevelstests {

namespace {

using namespace unitsettest;

class UnitLevels : public UnitSetTest {};

TEST_F(UnitLevels, LevelTextsFollowTheChannelsIOType) {
    TIOUnit* Unit = AddUnit(1, LevelCardType);
    std::vector<TIOChannel*> In;
    for (uint32_t Offset = 0; Offset < 6; ++Offset)
        In.push_back(AddChannel(Unit, false, Offset));
    TIOChannel* Out3 = AddChannel(Unit, true, 0);
    TIOChannel* Out1 = AddChannel(Unit, true, 1);
    In[0]->SetPropData(u"MaxLevel", TVAQPropertyData(int8_t{15}));
    const int32_t Ten = 10;
    const int32_t Twelve = 12;
    struct TCase {
        TIOChannel* Channel;
        const int32_t* First;
        const int32_t* Second;
        const char16_t* Expected;
    };
    const TCase Cases[] = {
        {In[0], nullptr, nullptr, u"6dBu=-9dBFS=0dBint"}, {Out3, &Ten, nullptr, u"0dBint=-9dBFS=1dBu"},
        {In[1], &Ten, &Twelve, u"-9dBu=-12dBFS=0dBint"},  {In[2], nullptr, nullptr, u"-9dBFS = 0dBint"},
        {In[3], &Ten, nullptr, u"1dBu=-9dBFS=0dBint"},    {In[4], nullptr, nullptr, u"(IOType 60)"},
        {In[5], nullptr, nullptr, u"-9dBFS=0dBint"},      {Out1, nullptr, nullptr, u"0dBint=-9dBFS"},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(Unit->GetLevelText(Case.Channel, -9, Case.First, Case.Second), Case.Expected);
    EXPECT_EQ(Unit->GetLevelText(nullptr, -9, nullptr, nullptr), u"(unknown)");
}

TEST_F(UnitLevels, ANewMaxLevelInKeepsTheInputsHeadroomUnderThePartsLimit) {
    TIOUnit* Unit = AddUnit(1, MaxDbuType);
    TIOChannel* High = AddChannel(Unit, false, 0);
    TIOChannel* Low = AddChannel(Unit, false, 1);
    High->SetPropData(u"Headroom", TVAQPropertyData(int8_t{20}));
    Low->SetPropData(u"Headroom", TVAQPropertyData(int8_t{10}));
    Unit->SetPropData(u"MaxLevelIn", TVAQPropertyData(int8_t{9}));
    EXPECT_EQ(High->GetPropValue<int8_t>(u"Headroom"), 15);
    EXPECT_EQ(Low->GetPropValue<int8_t>(u"Headroom"), 10);

    // A limit that would take the headroom below its range leaves it at the range's end.
    Set->SetConst(u"RESOURCE.MAX_DBU", -100);
    Unit->SetPropData(u"MaxLevelIn", TVAQPropertyData(int8_t{100}));
    EXPECT_EQ(High->GetPropValue<int8_t>(u"Headroom"), -128);
}

TEST_F(UnitLevels, TheTypeLevelsPartGivesItsLevelChannelsTheUnitsLevelAndTheirHeadroom) {
    TIOUnit* Unit = AddUnit(1, TypeLevelsType);
    TIOChannel* Three = AddChannel(Unit, false, 0);
    TIOChannel* One = AddChannel(Unit, false, 1);
    Unit->SetPropData(u"MaxLevelIn", TVAQPropertyData(int8_t{11}));
    EXPECT_EQ(Three->GetPropValue<int8_t>(u"MaxLevel"), 11);
    EXPECT_EQ(Three->GetPropValue<int8_t>(u"Headroom"), 7);
    EXPECT_NE(One->GetPropValue<int8_t>(u"MaxLevel"), 11);
}

TEST_F(UnitLevels, HeadroomIsMixedWhenChannelsOfTheTypesDiffer) {
    TIOUnit* Unit = AddUnit(1, LevelCardType);
    TIOChannel* A = AddChannel(Unit, false, 6);
    TIOChannel* B = AddChannel(Unit, false, 7);
    A->SetPropData(u"Headroom", TVAQPropertyData(int8_t{1}));
    B->SetPropData(u"Headroom", TVAQPropertyData(int8_t{1}));
    EXPECT_FALSE(Unit->IsHeadroomMixed({}));
    EXPECT_FALSE(Unit->IsHeadroomMixed({3}));
    B->SetPropData(u"Headroom", TVAQPropertyData(int8_t{2}));
    EXPECT_TRUE(Unit->IsHeadroomMixed({3}));
    EXPECT_FALSE(Unit->IsHeadroomMixed({17}));
}

TEST_F(UnitLevels, GroupSampleRateConversionReportsNoneAllOrMixed) {
    TIOUnit* Unit = AddUnit(1, LevelCardType);
    TIOChannel* A = AddChannel(Unit, false, 6);
    AddChannel(Unit, false, 7);
    AddChannel(Unit, false, 0);
    EXPECT_EQ(Unit->GetGroupSRCState(2), 0);
    EXPECT_EQ(Unit->GetGroupSRCState(9), 0);
    EXPECT_TRUE(Unit->SetGroupSRC(2, true));
    EXPECT_EQ(Unit->GetGroupSRCState(2), 1);
    EXPECT_FALSE(Unit->SetGroupSRC(2, true));
    A->SetPropData(u"SRC", TVAQPropertyData(uint8_t{0}));
    EXPECT_EQ(Unit->GetGroupSRCState(2), 2);
    EXPECT_TRUE(Unit->SetGroupAudioGroup(2, 4));
    EXPECT_FALSE(Unit->SetGroupAudioGroup(2, 4));
    EXPECT_EQ(A->GetPropValue<uint8_t>(u"AudioGroup"), 4);
}

TEST_F(UnitLevels, PhantomPowerIsKnownOnlyInPowerMode4WithBothSuppliers) {
    TIOUnit* Unit = Plain(1, LevelCardType);
    TIOUnit* First = Plain(2, CoreKind3Type);
    TIOUnit* Second = Plain(3, CoreKind3Type);
    int32_t A = 0, B = 0, C = 0;
    EXPECT_FALSE(Unit->GetPower48VInfo(A, B, C));

    Set->PowerMode = 4;
    Set->Power.Values[{1, 0x14000000}] = 8;
    Set->Power.Values[{2, 0x1C000000}] = 48;
    Set->Power.Values[{3, 0x18000000}] = 12;
    Set->Power.Kinds = {{2, 1}};
    Set->Suppliers = {First, Second};
    EXPECT_FALSE(Unit->GetPower48VInfo(A, B, C));
    Set->Power.Kinds[3] = 2;
    ASSERT_TRUE(Unit->GetPower48VInfo(A, B, C));
    EXPECT_EQ(A, 12);
    EXPECT_EQ(B, 8);
    EXPECT_EQ(C, 48);
}

TEST_F(UnitLevels, HardwareValuesAreTheDistanceAndTheSignedAudioCounts) {
    TIOUnit* Unit = AddUnit(1, LevelCardType);
    Unit->SetNetworkDistance(3);
    EXPECT_EQ(Unit->GetHWConfigValueA(), 3u);
    EXPECT_EQ(Unit->GetHWConfigDirectionValue(0), -32);
    EXPECT_EQ(Unit->GetHWConfigDirectionValue(1), -16);
    // The fitter's audio demand: the channels of the direction, or the 32 inputs of a fixed-input unit.
    EXPECT_EQ(Unit->GetHWConfigValueB(false), -32);
    EXPECT_EQ(Unit->GetHWConfigValueB(true), -16);
    for (uint32_t Type : {7170u, 7171u}) {
        TIOUnit* Fixed = AddUnit(Type - 7160, Type);
        EXPECT_EQ(Fixed->GetHWConfigValueB(false), 32);
        EXPECT_EQ(Fixed->GetHWConfigValueB(true), 0);
    }
    for (uint32_t Type : {FixedInputsType, 0u}) {
        TIOUnit* Fixed = AddUnit(Type == 0 ? 2 : 3, Type);
        EXPECT_EQ(Fixed->GetHWConfigDirectionValue(0), 32);
        EXPECT_EQ(Fixed->GetHWConfigDirectionValue(1), 0);
    }
}

} // namespace

} // namespace unitlevelstests
