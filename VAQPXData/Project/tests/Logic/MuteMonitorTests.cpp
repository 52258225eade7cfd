// Mute logics and the logic monitor: the numbers of a device's mute logics, the references to them, their stream, and
// the monitor with its sets of logic ids of any device.
#include "LogicTestSupport.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDBits.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Logic/LogicMonitorSet.h"
#include "VAQPXData/Logic/MuteLogic.h"
#include "VAQPXData/Project/ProjectData.h"

namespace mutemonitortests {

using namespace logictest;

size_t PropertyCount(TPXObject& Object) {
    TObjectsList List;
    Object.ListProperties(List, false);
    return List.size();
}

IBOBaseVector& MuteLogicsOf(TBaseDevice& Device) {
    auto* Audio = dynamic_cast<IAudio*>(Device.GetAudio());
    if (Audio == nullptr || Audio->GetMuteLogics() == nullptr)
        throw std::runtime_error("the console has no mute logics");
    return *Audio->GetMuteLogics();
}
TMuteLogic& AddMuteLogic(TBaseDevice& Device) {
    auto* Made = dynamic_cast<TMuteLogic*>(MuteLogicsOf(Device).Add(InvalidIndex));
    if (Made == nullptr)
        throw std::runtime_error("no mute logic made");
    return *Made;
}

// An audio object that joins mute logics, as the I/O channels do.
class TMuteLogicUser : public TPXObject {
public:
    explicit TMuteLogicUser(IBlockObject* Parent) : TPXObject(Parent, 1, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {
            PropHeld(u"MuteLogics",
                     ttyp(UnicodeString(u"PX5_MUTELOGICBITS"), this, static_cast<IVAQPropertyManager*>(this))),
        };
        AddProperties(Props);
    }
    TItemIDBits* Bits() {
        TVAQPropertyData Value;
        return GetPropData(u"MuteLogics", Value) ? dynamic_cast<TItemIDBits*>(Value.AsObject()) : nullptr;
    }
};

class MuteMonitor : public LogicTest {
protected:
    TPXLogicMonitor& Monitor() {
        auto* Made = dynamic_cast<TPXLogicMonitor*>(Root->GetLogicMonitor());
        if (Made == nullptr)
            throw std::runtime_error("the project has no logic monitor");
        return *Made;
    }
    TPXLogicMonitorSet& AddSet() {
        auto* Made = dynamic_cast<TPXLogicMonitorSet*>(Monitor().MonitorSets().Add(InvalidIndex));
        if (Made == nullptr)
            throw std::runtime_error("no monitor set made");
        return *Made;
    }
};

TEST_F(MuteMonitor, EightMuteLogicsAreNumberedTheNinthHasNone) {
    TBaseDevice* Console = AddDevice();
    std::vector<TMuteLogic*> Logics;
    for (int Index = 0; Index < 10; ++Index)
        Logics.push_back(&AddMuteLogic(*Console));
    const TObjectIDSchema* Schema = FindNamedIDScheme(u"Mute Logic");
    ASSERT_NE(Schema, nullptr);
    for (uint32_t Index = 0; Index < Logics.size(); ++Index) {
        IItemIDProvider* Provider = Logics[Index]->GetItemIDProvider();
        ASSERT_NE(Provider, nullptr);
        EXPECT_EQ(Provider->GetSchema(), Schema);
        EXPECT_EQ(Provider->GetID(), Index < 8 ? Index : 255u) << Index;
    }
    ASSERT_NE(Schema->TextGetter, nullptr);
    EXPECT_EQ(Schema->TextGetter->GetText(255, nullptr, nullptr), u"(none)");
    // Taking a new number again gives no duplicate either.
    Logics[9]->TakeNewItemID();
    std::vector<uint32_t> Numbers;
    for (TMuteLogic* Logic : Logics)
        Numbers.push_back(Logic->GetItemIDProvider()->GetID());
    EXPECT_EQ(Numbers, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 255, 255}));
    EXPECT_EQ(Logics[0]->GetTypeTag(), u"ML");
    EXPECT_EQ(PropertyCount(*Logics[0]), 0u);
}

TEST_F(MuteMonitor, ClearingTheReferencesLeavesTheOthers) {
    TBaseDevice* Console = AddDevice();
    TMuteLogic& First = AddMuteLogic(*Console);
    TMuteLogic& Second = AddMuteLogic(*Console);
    TMuteLogicUser User(Console->GetAudio());
    TItemIDBits* Bits = User.Bits();
    ASSERT_NE(Bits, nullptr);
    uint32_t FirstBit = 0;
    uint32_t SecondBit = 0;
    ASSERT_TRUE(Bits->BitOfID(First.GetItemIDProvider()->GetID(), FirstBit));
    ASSERT_TRUE(Bits->BitOfID(Second.GetItemIDProvider()->GetID(), SecondBit));
    Bits->SetValueNotify((1u << FirstBit) | (1u << SecondBit));
    EXPECT_EQ(Bits->GetProvider(FirstBit), First.GetItemIDProvider());
    // The first one's bit goes; the list is numbered anew and the second one's bit follows its number.
    First.ClearProvidedReferences();
    uint32_t Now = 0;
    ASSERT_TRUE(Bits->BitOfID(Second.GetItemIDProvider()->GetID(), Now));
    EXPECT_EQ(Bits->GetValue(), 1u << Now);
    EXPECT_EQ(Bits->GetProvider(Now), Second.GetItemIDProvider());
}

TEST_F(MuteMonitor, MuteLogicStreamsItsLabelAlone) {
    TBaseDevice* Console = AddDevice();
    TMuteLogic& From = AddMuteLogic(*Console);
    From.SetLabel(u"Studio");
    const std::u16string Text = XMLTextOf(WriteObject<TXMLFilter>(From));
    EXPECT_NE(Text.find(u"<ObjectLabel"), std::u16string::npos);
    EXPECT_EQ(Text.find(u"<Values"), std::u16string::npos);
    TMuteLogic& To = AddMuteLogic(*Console);
    const std::vector<uint8_t> Image = WriteObject<TBinaryFilter32>(From);
    ASSERT_LT(ReadObject<TBinaryFilter32>(To, Image), bfrFirstError);
    EXPECT_EQ(To.GetLabel(), u"Studio");
    EXPECT_EQ(WriteObject<TBinaryFilter32>(To), Image);
}

// The filters leave an empty container out.
TEST_F(MuteMonitor, NewMonitorWritesEmptyValuesAndItsSets) {
    EXPECT_NE(XMLTextOf(WriteObject<TXMLFilter>(Monitor())).find(u"<Values"), std::u16string::npos);
    AddSet().SetLabel(u"Desk");
    const std::u16string Text = XMLTextOf(WriteObject<TXMLFilter>(Monitor()));
    const size_t Values = Text.find(u"<Values");
    const size_t Sets = Text.find(u"MonitorSets");
    ASSERT_NE(Sets, std::u16string::npos);
    EXPECT_LT(Values, Sets);
    EXPECT_NE(Text.find(u"<LMS"), std::u16string::npos);
    EXPECT_EQ(XMLTextOf(WriteObject<TXMLFilter>(Monitor(), bffValuesOnly)).find(u"MonitorSets"), std::u16string::npos);
    TObjectsList Names;
    EXPECT_FALSE(Monitor().ListSearchProps(Names));
    EXPECT_EQ(Names.size(), 0u);
}

template <class TFilter>
void ExpectSetOfTwoDevicesRoundTrip(TPXLogicMonitorSet& From, TPXLogicMonitorSet& To, uint32_t A, uint32_t B) {
    From.IDs().Resize(2, From.IDs().CreateElement());
    From.IDs()[0].SetValue(A);
    From.IDs()[1].SetValue(B);
    From.SetLabel(u"Watch");
    ASSERT_LT(ReadObject<TFilter>(To, WriteObject<TFilter>(From)), bfrFirstError);
    ASSERT_EQ(To.IDs().Size(), 2u);
    EXPECT_EQ(To.IDs()[0].GetValue(), A);
    EXPECT_EQ(To.IDs()[1].GetValue(), B);
    EXPECT_EQ(To.IDs()[0].GetName(), u"Monitored LogicSource");
    EXPECT_EQ(To.IDs()[1].GetName(), u"Monitored LogicSource");
    EXPECT_EQ(To.GetLabel(), u"Watch");
}

TEST_F(MuteMonitor, SetHoldsIdsOfTwoDevices) {
    TBaseDevice* First = AddDevice(13, 64);
    TBaseDevice* Second = AddDevice(13, 65);
    const uint32_t A = AddFunction(LogicOf(*First)).GetProvider().GetLogicID();
    const uint32_t B = AddFunction(LogicOf(*Second)).GetProvider().GetLogicID();
    ASSERT_NE(A >> 24, B >> 24);
    TPXLogicMonitorSet& From = AddSet();
    EXPECT_TRUE(From.CanReference(nullptr, nullptr));
    EXPECT_EQ(From.GetTypeTag(), u"Logic Monitor Set");
    EXPECT_EQ(PropertyCount(From), 0u);
    TObjectsList Names;
    From.ListSearchProps(Names);
    EXPECT_EQ(Names.size(), 0u);
    ExpectSetOfTwoDevicesRoundTrip<TBinaryFilter32>(From, AddSet(), A, B);
    ExpectSetOfTwoDevicesRoundTrip<TXMLFilter>(From, AddSet(), A, B);
    ExpectSetOfTwoDevicesRoundTrip<TJSONFilter>(From, AddSet(), A, B);
    // Both ids stay valid in their sets.
    TPXLogicMonitorSet& Set = dynamic_cast<TPXLogicMonitorSet&>(*Monitor().MonitorSets().GetByIndex(1));
    EXPECT_EQ(Set.IDs()[0].GetStatus(), 1);
    EXPECT_EQ(Set.IDs()[1].GetStatus(), 1);
}

TEST_F(MuteMonitor, MonitorSetsSurviveTheProject) {
    // The project's devices are not read here (their classes come later): the id names a logic of device 64.
    const uint32_t ID = 0x40000021;
    TPXLogicMonitorSet& Set = AddSet();
    Set.SetLabel(u"Desk");
    Set.IDs().Resize(1, Set.IDs().CreateElement());
    Set.IDs()[0].SetValue(ID);
    const std::vector<uint8_t> Image = WriteRoot(*Root);
    TPXProject Read(nullptr, 2, nullptr);
    ASSERT_LT(ReadRoot(Read, Image), bfrFirstError);
    auto* Monitor = dynamic_cast<TPXLogicMonitor*>(Read.GetLogicMonitor());
    ASSERT_NE(Monitor, nullptr);
    ASSERT_EQ(Monitor->MonitorSets().Size(), 1u);
    auto* ReadSet = dynamic_cast<TPXLogicMonitorSet*>(Monitor->MonitorSets().GetByIndex(0));
    ASSERT_NE(ReadSet, nullptr);
    EXPECT_EQ(ReadSet->GetLabel(), u"Desk");
    ASSERT_EQ(ReadSet->IDs().Size(), 1u);
    EXPECT_EQ(ReadSet->IDs()[0].GetValue(), ID);
}

} // namespace mutemonitortests
