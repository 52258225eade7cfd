// Tests of the I/O unit: creation by class id with its declared properties, computed values, names, the register of
// its device and destruction with the device.
#include "IOTestSupport.h"

namespace iounittests {

namespace {

using namespace iotest;

std::unique_ptr<TIOUnit> MakeUnit() {
    TVAQClassInfo* Info = nullptr;
    IVAQClass* Made = GetClassBroker()->Create(&ClassID_TIOUnit, nullptr, Info, 0);
    return std::unique_ptr<TIOUnit>(dynamic_cast<TIOUnit*>(Made));
}

std::vector<std::u16string> PropertyNames(TPXObject& Object) {
    std::vector<std::u16string> Names;
    TObjectsList List;
    Object.ListProperties(List, false);
    for (const TListObject& Entry : List)
        Names.push_back(Entry.GetName().c_str());
    return Names;
}

using IOUnit = IOUnitTest;

TEST_F(IOUnit, MadeByClassIdWithTheFortyPropertiesInOrder) {
    std::unique_ptr<TIOUnit> Unit = MakeUnit();
    ASSERT_NE(Unit, nullptr);
    EXPECT_EQ(UnicodeString(Unit->GetElemName()), u"IOUNIT");
    EXPECT_EQ(Unit->GetPFaderOffset(), 252);
    EXPECT_EQ(Unit->GetTypeID(), 0u);
    EXPECT_EQ(Unit->GetMixerID(), 255);
    ASSERT_NE(Unit->GetKeyCarrier(), nullptr);
    EXPECT_EQ(Unit->GetKeyCarrier()->GetID(), 18u);
    EXPECT_EQ(UnicodeString(Unit->GetKeyCarrier()->GetElemName()), u"TIOUnit");
    const std::vector<std::u16string> Expected{
        u"Description",     u"MixerID",          u"MaxLevels_1_2",  u"MaxLevelIn",     u"MaxLevelOut",
        u"LocationID",      u"PFader",           u"DefaultView",    u"AccessView",     u"TFTGroup",
        u"ComponentID",     u"PackageID",        u"ChildId",        u"DefaultUnitId",  u"DiffPFaderAssoc",
        u"HasGaps",         u"HasFader",         u"InvertFader",    u"ZerodbTop",      u"FaderSpeed",
        u"FEBInternal",     u"FaderEncoderBus",  u"KeyCarrierMode", u"AudioBaseInput", u"AudioBaseOutput",
        u"AudioRangeInput", u"AudioRangeOutput", u"Label",          u"EncPerStrip",    u"Type",
        u"ModeBits",        u"TypeID",           u"UnitID",         u"AccessGroup",    u"MetaTypeID",
        u"AssistantInfo",   u"Options",          u"MaxLevels_3_4",  u"MaxLevel3",      u"MaxLevel4"};
    const std::vector<std::u16string> Names = PropertyNames(*Unit);
    ASSERT_GE(Names.size(), Expected.size());
    EXPECT_EQ(std::vector<std::u16string>(Names.begin(), Names.begin() + Expected.size()), Expected);
}

TEST_F(IOUnit, LevelsShareTheirWordsAndTakeTheirDefaults) {
    std::unique_ptr<TIOUnit> Unit = MakeUnit();
    Unit->SetPropValue(u"MaxLevelIn", -9);
    Unit->SetPropValue(u"MaxLevelOut", -9);
    EXPECT_EQ(Unit->GetPropValue<uint32_t>(u"MaxLevels_1_2"), 0xF7F7u);
    Unit->SetPropValue(u"MaxLevel4", -2);
    EXPECT_EQ(Unit->GetPropValue<uint32_t>(u"MaxLevels_3_4"), 0xFE00u);
    EXPECT_EQ(Unit->GetPropValue<int32_t>(u"MaxLevel3"), 0);

    // The declared defaults; a new unit's fields are 0.
    std::unique_ptr<TIOUnit> Fresh = MakeUnit();
    EXPECT_EQ(Fresh->GetPropValue<uint32_t>(u"MaxLevels_1_2"), 0u);
    for (auto [Name, Default] : {std::pair{u"MaxLevelIn", -9}, std::pair{u"MaxLevelOut", -9},
                                 std::pair{u"MaxLevel3", 0}, std::pair{u"MaxLevel4", 0}}) {
        TVAQPropertyRef Ref = Fresh->FindProperty(Name);
        ASSERT_TRUE(Ref.IsValid());
        EXPECT_EQ(static_cast<int8_t>(Ref.Get()->GetDescription().GetType()->GetDefault().AsInt32()), Default);
    }
}

TEST_F(IOUnit, ComputedTextsAndNumbers) {
    TTestDevice Device(nullptr);
    TIOUnit* Card = Device.AddUnit(7, IOCardType);
    TIOUnit* Unknown = Device.AddUnit(8, 4242);
    TIOUnit* Fader = Device.AddUnit(9, FaderModuleType);
    EXPECT_EQ(Card->GetPropText(u"UnitID", nullptr, u""), u"ModID 007");
    EXPECT_EQ(Card->GetPropText(u"Type", nullptr, u""), u"Test IO Card");
    EXPECT_EQ(Unknown->GetPropText(u"Type", nullptr, u""), u"(unknown");
    EXPECT_EQ(Fader->GetPropValue<uint32_t>(u"EncPerStrip"), 2u);
    EXPECT_EQ(Unknown->GetPropValue<uint32_t>(u"EncPerStrip"), 0u);
    EXPECT_EQ(Card->GetPropValue<uint32_t>(u"TypeID"), IOCardType);

    // MetaTypeID: the meta unit's part, else the own.
    EXPECT_EQ(Card->GetPropValue<uint32_t>(u"MetaTypeID"), IOCardType);
    Card->SetMetaUnitId(9);
    EXPECT_EQ(Card->GetPropValue<uint32_t>(u"MetaTypeID"), FaderModuleType);
    Card->SetMetaUnitId(99);
    EXPECT_EQ(Card->GetPropValue<uint32_t>(u"MetaTypeID"), IOCardType);
}

TEST_F(IOUnit, LongNamesGoThroughTheMetaUnit) {
    TTestDevice Device(nullptr);
    TIOUnit* Meta = Device.AddUnit(2, CoreType);
    TIOUnit* Sub = Device.AddUnit(5, IOCardType);
    Meta->GetOwnLabel().SetText(u"Core");
    EXPECT_EQ(Sub->GetName(true), u"");
    Sub->SetMetaUnitId(2);
    EXPECT_EQ(Sub->GetName(true), u"Core.5001-5");
    Sub->GetOwnLabel().SetText(u"Slot");
    EXPECT_EQ(Sub->GetName(true), u"Core.Slot");
    EXPECT_EQ(Sub->GetName(false), u"Slot");
    EXPECT_EQ(Sub->GetPropText(u"Label", nullptr, u""), u"Slot");
    // A unit that is its own meta unit shows its label.
    Meta->SetMetaUnitId(2);
    EXPECT_EQ(Meta->GetName(true), u"Core");
}

TEST_F(IOUnit, AudioBasesAndRangesComeFromTheProviders) {
    std::unique_ptr<TIOUnit> Unit = MakeUnit();
    EXPECT_EQ(Unit->GetPropValue<uint32_t>(u"AudioBaseOutput"), 0u);
    EXPECT_EQ(Unit->GetPropValue<uint32_t>(u"AudioBaseInput"), 0u);
    EXPECT_EQ(Unit->GetPropValue<uint32_t>(u"AudioRangeOutput"), 0u);
    auto* Input = dynamic_cast<TTestAudioProvider*>(Unit->GetAudioProviders()->Add(0xFFFFFFFF));
    auto* Output = dynamic_cast<TTestAudioProvider*>(Unit->GetAudioProviders()->Add(0xFFFFFFFF));
    if (Input == nullptr || Output == nullptr)
        GTEST_SKIP() << "the program's own audio-id providers are registered";
    Input->Addr = 5;
    Input->Info = 2;
    Output->Addr = 0x8000;
    Output->Info = 8;
    EXPECT_EQ(Unit->GetPropValue<uint32_t>(u"AudioBaseInput"), 5u);
    EXPECT_EQ(Unit->GetPropValue<uint32_t>(u"AudioRangeInput"), 2u);
    EXPECT_EQ(Unit->GetPropValue<uint32_t>(u"AudioBaseOutput"), 32768u);
    EXPECT_EQ(Unit->GetPropValue<uint32_t>(u"AudioRangeOutput"), 8u);
}

TEST_F(IOUnit, AComponentTakesItsOwnersNewAccessGroup) {
    TTestDevice Device(nullptr);
    TIOUnit* Owner = Device.AddUnit(2, CoreType);
    TIOUnit* Component = Device.AddUnit(6, IOCardType);
    TIOUnit* Other = Device.AddUnit(7, IOCardType);
    Owner->GetComponents()->Resize(1, 6);
    Owner->SetPropValue(u"AccessGroup", 3);
    EXPECT_EQ(Owner->GetPropValue<uint32_t>(u"AccessGroup"), 3u);
    EXPECT_EQ(Component->GetPropValue<uint32_t>(u"AccessGroup"), 3u);
    EXPECT_NE(Other->GetPropValue<uint32_t>(u"AccessGroup"), 3u);
}

TEST_F(IOUnit, UnitsLeaveTheRegisterAndNeverCallADeviceInItsDestruction) {
    auto Device = std::make_unique<TTestDevice>(nullptr);
    TIOUnit* First = Device->AddUnit(2, CoreType);
    Device->AddUnit(3, IOCardType);
    EXPECT_EQ(Device->Register.size(), 2u);
    EXPECT_EQ(Device->FindRegisteredUnit(3)->GetUnitBlockID(), 3u);
    Device->Units->Delete(static_cast<IBlockObject*>(First));
    EXPECT_EQ(Device->Register.size(), 1u);
    EXPECT_EQ(Device->FindRegisteredUnit(2), nullptr);
    // A unit moved away from the device leaves the register while it still finds the device, and
    // enters it again when it comes back.
    TIOUnit* Second = Device->AddUnit(4, IOCardType);
    EXPECT_EQ(Device->Register.size(), 2u);
    Device->Units->Remove(static_cast<IBlockObject*>(Second));
    std::unique_ptr<TIOUnit> Taken(Second);
    Taken->SetParent(nullptr);
    EXPECT_EQ(Device->FindRegisteredUnit(4), nullptr);
    Taken->SetParent(Device->Units);
    EXPECT_NE(Device->FindRegisteredUnit(4), nullptr);
    Taken->SetParent(nullptr);
    EXPECT_EQ(Device->FindRegisteredUnit(4), nullptr);
    // The device's own destruction: the remaining unit goes without calling into it (the device
    // fails the test on such a call), and nothing dangles under ASan.
    Device.reset();
}

TEST_F(IOUnit, CountsItselfUnlessItIsASubUnit) {
    std::unique_ptr<TIOUnit> Unit = MakeUnit();
    EXPECT_EQ(Unit->CountUnits(), 1u);
    Unit->SetPropValue(u"ChildId", 2);
    EXPECT_EQ(Unit->CountUnits(), 0u);
}

} // namespace

} // namespace iounittests
