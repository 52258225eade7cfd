// Tests of the property objects: a mixer-strip fixture that declares a property of every storage kind and the read,
// write, change and hash paths over them.
#include "TestSupport/LogCapture.h"
#include "TestSupport/PropertyTestSupport.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Properties/VAQPropertyRef.h"
#include "VAQData/Values/BVVector.h"
#include "VAQData/Values/BVarString2.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace propertyobjecttests {

namespace {

using namespace Bo_ns;

std::string Narrow(const UnicodeString& text) {
    return std::string(text.begin(), text.end());
}

constexpr uint32_t SlotsID = 7;

// A channel strip as a project class declares it: bit fields of three members, held values, a
// string object made by the class broker, a string member, getter and setter functions and a byte
// in a child vector. It records its callbacks and the change records in one list.
class TMixerStrip : public TBlockObject, public TVAQPropertyManager, public IVAQChangeRecorder {
public:
    explicit TMixerStrip(bool withSlots = true) : TBlockObject(nullptr), TVAQPropertyManager(nullptr) {
        const TVAQPropEvent before = PropEvent<&TMixerStrip::OnChange>(this);
        const TVAQPropEvent after = PropEvent<&TMixerStrip::OnChange>(this);
        TVAQPropertyInfoTypesEx props[] = {
            PropBits<3, 2>(u"Mode", Flags, ttypBits2),
            PropBits<5, 3>(u"High", Flags, ttypBits3),
            PropBits<4, 4>(u"Sign", Word16, ttypInt8),
            PropMember(u"Word", Word32, ttypInt32),
            PropHeld(u"Gain", ttypInt32, tacc(before, after)),
            PropHeld(u"Label", ttypText127),
            PropObject(u"Name", &Name),
            PropFunc<&TMixerStrip::GetLoad, &TMixerStrip::SetLoad>(u"Load", this, ttypInt32, {}, {},
                                                                   TVAQVarParam(TVAQPropertyData(100))),
            PropFunc<&TMixerStrip::GetPeak>(u"Peak", this, ttypUInt8),
            PropVectorBits<8, 8>(u"Slot4", SlotsID, 4, ttypUInt8),
            PropHeld(u"Locked", ttypBool, tacc(tamDirect, tamNone, before, after)),
            PropHeld(u"Doubled", ttypInt32, taccReadWrite,
                     tpres(1, TVAQVarParam(), 2, TVAQVarParam(tpres::ConverterParam(&DoubleNonNegative)))),
        };
        AddProperties(props);
        // Made after the declarations, so that the tests see the vector as they left it (the
        // properties write their defaults into existing storage when they are made).
        if (withSlots)
            Slots = new TBVVector<unsigned int>(this, SlotsID, u"Slots");
    }

    IVAQPropertyIntern* P(std::u16string_view name) {
        IVAQPropertyIntern* property = FindPropertyIntern(name, false);
        if (property == nullptr)
            throw std::runtime_error("no property " + Narrow(UnicodeString(name)));
        return property;
    }
    TVAQPropertyData Read(std::u16string_view name) {
        TVAQPropertyData value;
        EXPECT_TRUE(P(name)->ReadValue(value, false)) << Narrow(UnicodeString(name));
        return value;
    }

    int16_t DoIOObject(TBlockFilter*) override { return bfrOK; }
    IVAQChangeRecorder* GetChangeRecorder() override { return this; }
    void RecordChange(IBlockObject* object, const char16_t* action, const UnicodeString& name,
                      const UnicodeString& oldText) override {
        EXPECT_EQ(object, static_cast<IBlockObject*>(this));
        Events.push_back("record " + Narrow(action) + " " + Narrow(name) + " " + Narrow(oldText));
    }

    uint8_t Flags = 0;
    uint16_t Word16 = 0;
    uint32_t Word32 = 0;
    TBVarString2 Name{u"", 32, 0};
    TBVVector<unsigned int>* Slots = nullptr;
    int32_t Load = 30;
    uint8_t Peak = 9;
    bool PeakFails = false;
    std::vector<std::string> Events;

private:
    bool OnChange(IVAQProperty* property, const TVAQPropertyData& oldValue, const TVAQPropertyData& newValue,
                  int32_t event) {
        Events.push_back(std::string(event == tevBeforeChange ? "before " : "after ") +
                         Narrow(property->GetDescription().GetName()) + " " + std::to_string(oldValue.AsInt32()) +
                         "->" + std::to_string(newValue.AsInt32()));
        return true;
    }
    bool GetLoad(TVAQPropertyData& out) {
        out = Load;
        return true;
    }
    // Takes loads up to the limit in the parameters.
    bool SetLoad(const TVAQPropertyData& in, const TVAQVarParam& params) {
        if (in.AsInt32() > params[0].AsInt32())
            return false;
        Load = in.AsInt32();
        return true;
    }
    bool GetPeak(TVAQPropertyData& out) {
        out = Peak;
        return !PeakFails;
    }
    static bool DoubleNonNegative(IVAQPropertyManager*, const TVAQPropertyData& in, TVAQPropertyData& out) {
        if (in.AsInt32() < 0)
            return false;
        out = in.AsInt32() * 2;
        return true;
    }
};

class PropertyObject : public proptest::TPropertyPartsTest {
protected:
    PropertyObject() : TPropertyPartsTest(&GetPropertyObjectCount, "a property object leaked") {}
};

TVAQPropertyData NoEvents(TVAQPropertyData value) {
    value.SetFlags(pdfNoEvents, true);
    return value;
}

// ---- Bit storages ----

TEST_F(PropertyObject, BitFieldOfAByteReadsWritesAndRefusesBitsOutsideTheField) {
    TMixerStrip strip;
    EXPECT_EQ(strip.Flags, 0); // the defaults went into the members
    strip.Flags = 0x10 | 0x81; // Mode = 2, and bits that belong to no property here
    EXPECT_EQ(strip.Read(u"Mode").AsUInt8(), 2);
    struct Step {
        TVAQPropertyData value;
        int32_t result;
        uint8_t flags;
    };
    const Step steps[] = {
        {TVAQPropertyData(static_cast<unsigned char>(3)), prTaken, 0x99},
        {TVAQPropertyData(static_cast<unsigned char>(3)), prUnchanged, 0x99},
        // Fits, but 4 << 3 lies outside the field: refused, and the member keeps its bits.
        {TVAQPropertyData(static_cast<unsigned char>(4)), prNoFit, 0x99},
        {TVAQPropertyData(1), prTaken, 0x89},
        {TVAQPropertyData(u"2"), prUnsupported, 0x89},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.value.AsInt32());
        EXPECT_EQ(strip.P(u"Mode")->SetValue(step.value), step.result);
        EXPECT_EQ(strip.Flags, step.flags);
    }
}

TEST_F(PropertyObject, SignedFieldsAreSignExtendedAndWideMembersKeepAllBits) {
    TMixerStrip strip;
    strip.Word16 = 0x00F0;
    EXPECT_EQ(strip.Read(u"Sign").GetKind(), pdkInt8);
    EXPECT_EQ(strip.Read(u"Sign").AsInt8(), -1);
    EXPECT_EQ(strip.P(u"Sign")->SetValue(TVAQPropertyData(static_cast<signed char>(-2))), prTaken);
    EXPECT_EQ(strip.Word16, 0x00E0);
    EXPECT_EQ(strip.P(u"Sign")->SetValue(TVAQPropertyData(static_cast<signed char>(7))), prTaken);
    EXPECT_EQ(strip.Word16, 0x0070);
    // -9 needs five bits: refused, not cut to the 7 of its low four bits.
    EXPECT_EQ(strip.P(u"Sign")->SetValue(TVAQPropertyData(static_cast<signed char>(-9))), prNoFit);
    EXPECT_EQ(strip.P(u"Sign")->SetValue(TVAQPropertyData(300)), prNoFit);
    EXPECT_EQ(strip.Word16, 0x0070);

    EXPECT_EQ(strip.P(u"Word")->SetValue(TVAQPropertyData(-5)), prTaken);
    EXPECT_EQ(strip.Word32, 0xFFFFFFFBu);
    EXPECT_EQ(strip.Read(u"Word").AsInt32(), -5);
}

TEST_F(PropertyObject, LayoutsPastTheMemberNeverWriteAndNeverShiftUndefined) {
    uint32_t member = 0x12345678;
    uint8_t byte = 0x5A;
    struct Case {
        const char* what;
        TVAQPropertyInfoTypesEx info;
        TVAQPropertyData value;
        int32_t set, store;
    };
    Case cases[] = {
        // mask 0xC0000000: 3 fits the two bits left in the word, 4 would need a 33rd bit
        {"word, 3 at bit 30",
         {u"A", ttypUInt32, tstor(&member, 30, 8), taccReadWrite},
         TVAQPropertyData(3u),
         prNoFit,
         prTaken},
        {"word, 4 at bit 30",
         {u"B", ttypUInt32, tstor(&member, 30, 8), taccReadWrite},
         TVAQPropertyData(4u),
         prNoFit,
         prNoFit},
        {"word, offset 40",
         {u"C", ttypUInt32, tstor(&member, 40, 2), taccReadWrite},
         TVAQPropertyData(1u),
         prNoFit,
         prNoFit},
        {"byte, 0x40 in 3 bits at 5",
         {u"D", ttypBits3, tstor(&byte, 5, 3), taccReadWrite},
         TVAQPropertyData(static_cast<unsigned char>(0x40)),
         prNoFit,
         prNoFit},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        TVAQMProperty property(nullptr, c.info);
        member = 0x12345678;
        byte = 0x5A;
        EXPECT_EQ(property.Set(c.value), c.set);
        EXPECT_EQ(member, 0x12345678u);
        EXPECT_EQ(byte, 0x5A);
        EXPECT_EQ(property.Store(c.value), c.store);
        EXPECT_EQ(member, c.store == prTaken ? 0xD2345678u : 0x12345678u);
        EXPECT_EQ(byte, 0x5A);
    }
}

TEST_F(PropertyObject, ABitWriteRefreshesTheOwnersOtherProperties) {
    TMixerStrip strip;
    strip.Flags = 0x10; // behind the properties' back
    EXPECT_EQ(strip.P(u"Mode")->GetHeldValue().AsUInt8(), 0);
    EXPECT_EQ(strip.P(u"High")->SetValue(TVAQPropertyData(1)), prTaken);
    EXPECT_EQ(strip.Flags, 0x30);
    EXPECT_EQ(strip.P(u"Mode")->GetHeldValue().AsUInt8(), 2);

    // With property flag 0x0002 any store refreshes the owner.
    strip.Flags = 0x38;
    strip.P(u"Gain")->SetPropFlags(ppfUpdateOwner);
    EXPECT_EQ(strip.P(u"Gain")->SetValue(TVAQPropertyData(1)), prTaken);
    EXPECT_EQ(strip.P(u"Mode")->GetHeldValue().AsUInt8(), 3);
}

TEST_F(PropertyObject, AReadIntoAFixedOutputOfAnotherKindFailsAndKeepsTheOutput) {
    TMixerStrip strip;
    TVAQPropertyData out(short{77});
    out.SetFlags(pdfFixedKind, true);
    EXPECT_FALSE(strip.P(u"Mode")->ReadValue(out, false));
    EXPECT_EQ(out.GetKind(), pdkInt16);
    EXPECT_EQ(out.AsInt16(), 77);
}

// ---- Held values and the change path ----

TEST_F(PropertyObject, AChangeRunsCallbacksRecordAndLogInOrder) {
    vaqtest::TLogCapture log(0x2006);
    TMixerStrip strip;
    IVAQPropertyIntern* gain = strip.P(u"Gain");
    EXPECT_EQ(gain->SetValue(TVAQPropertyData(7)), prTaken);
    EXPECT_EQ(strip.Events, (std::vector<std::string>{"before Gain 0->7", "record Set Gain 0", "after Gain 0->7"}));
    EXPECT_EQ(log.With(u"TVAQMProperty::Set(Gain): (0)->(7)").size(), 1u);

    // An equal value: only the before-change callback, which comes before the comparison.
    strip.Events.clear();
    EXPECT_EQ(gain->SetValue(TVAQPropertyData(7)), prUnchanged);
    EXPECT_EQ(strip.Events, (std::vector<std::string>{"before Gain 7->7"}));

    // Without events the change is still recorded.
    strip.Events.clear();
    EXPECT_EQ(gain->SetValue(NoEvents(TVAQPropertyData(9))), prTaken);
    EXPECT_EQ(strip.Events, (std::vector<std::string>{"record Set Gain 7"}));

    // A value of another kind is stored in the held value's kind.
    EXPECT_EQ(gain->SetValue(NoEvents(TVAQPropertyData(static_cast<unsigned char>(5)))), prTaken);
    EXPECT_EQ(strip.Read(u"Gain").GetKind(), pdkInt32);
    EXPECT_EQ(strip.Read(u"Gain").AsInt32(), 5);
}

TEST_F(PropertyObject, NoWriteAccessIsRefusedBeforeAnythingIsRecorded) {
    TMixerStrip strip;
    EXPECT_EQ(strip.P(u"Locked")->SetValue(TVAQPropertyData(true)), prNoWrite);
    EXPECT_EQ(strip.Events, (std::vector<std::string>{"before Locked 0->1"}));
    EXPECT_FALSE(strip.Read(u"Locked").AsBool());
    strip.Events.clear();
    EXPECT_EQ(strip.P(u"Locked")->SetValue(TVAQPropertyData(false)), prUnchanged);
}

// A five-bit field whose owner keeps only the low four bits of a write, as records with a rule of
// their own for a field do, and says when the value did not fit.
class TNibbleOwner : public TBlockObject, public TVAQPropertyManager, public IVAQChangeRecorder {
public:
    TNibbleOwner() : TBlockObject(nullptr), TVAQPropertyManager(nullptr) {
        TVAQPropertyInfoTypesEx props[] = {
            PropBits<2, 5>(u"Nibble", Word, ttypUInt8,
                           tacc::WithWriteHook(PropWriteHook<&TNibbleOwner::WriteNibble>(this), {},
                                               PropEvent<&TNibbleOwner::After>(this))),
            PropBits<8, 5>(u"Plain", Word, ttypUInt8),
        };
        AddProperties(props);
    }
    IVAQChangeRecorder* GetChangeRecorder() override { return this; }
    void RecordChange(IBlockObject*, const char16_t*, const UnicodeString& name, const UnicodeString&) override {
        Events.push_back("record " + Narrow(name));
    }
    int16_t DoIOObject(TBlockFilter*) override { return 0; }

    int32_t WriteNibble(IVAQProperty* property, const TVAQPropertyData& value) {
        Events.push_back("hook " + Narrow(property->GetDescription().GetName()) + " " +
                         std::to_string(value.AsUInt32()));
        Word = (Word & ~(31u << 2)) | ((value.AsUInt32() & 15u) << 2);
        return value.AsUInt32() > 15 ? prNoFit : prTaken;
    }
    void After(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&, int32_t) { Events.push_back("after"); }

    uint32_t Word = 0;
    std::vector<std::string> Events;
};

TEST_F(PropertyObject, AWriteHookStoresInPlaceOfTheFieldAndAnswersForIt) {
    TNibbleOwner owner;
    owner.Events.clear(); // the default went in through the hook
    struct Step {
        uint8_t value;
        int32_t result;
        uint32_t field;
        std::vector<std::string> events;
    };
    const Step steps[] = {
        {9, prTaken, 9, {"record Nibble", "hook Nibble 9", "after"}},
        {9, prUnchanged, 9, {}},
        {40, prNoFit, 8, {"record Nibble", "hook Nibble 40"}}, // wider than the field: the hook decides
        {8, prUnchanged, 8, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.value);
        owner.Events.clear();
        EXPECT_EQ(owner.SetPropValue(u"Nibble", step.value), step.result);
        EXPECT_EQ((owner.Word >> 2) & 31u, step.field);
        EXPECT_EQ(owner.Events, step.events);
    }
    // A property without a hook keeps the storage's own write, which refuses the value.
    owner.Events.clear();
    EXPECT_EQ(owner.SetPropValue(u"Plain", uint8_t{40}), prNoFit);
    EXPECT_EQ((owner.Word >> 8) & 31u, 0u);
    EXPECT_EQ(owner.Events, std::vector<std::string>{"record Plain"});
    // The hook travels with a deep copy of the access part.
    const tacc copy(*owner.FindProperty(u"Nibble")->GetDescription().GetAccess());
    EXPECT_TRUE(copy.GetWriteHook());
    EXPECT_FALSE(taccReadWrite->GetWriteHook());
}

TEST_F(PropertyObject, AnInputTheConverterRefusesStoresNothing) {
    TMixerStrip strip;
    IVAQPropertyIntern* doubled = strip.P(u"Doubled");
    EXPECT_EQ(doubled->SetValue(TVAQPropertyData(4)), prTaken);
    EXPECT_EQ(strip.Read(u"Doubled").AsInt32(), 8);
    EXPECT_EQ(doubled->SetValue(TVAQPropertyData(-1)), prUnchanged);
    EXPECT_EQ(strip.Read(u"Doubled").AsInt32(), 8);
    EXPECT_EQ(strip.Events, (std::vector<std::string>{"record Set Doubled 0"}));
}

TEST_F(PropertyObject, HeldValueObjectHooksRecordAndCallBack) {
    TMixerStrip strip;
    IVAQPropertyIntern* gain = strip.P(u"Gain");
    EXPECT_EQ(gain->SetValue(NoEvents(TVAQPropertyData(3))), prTaken);
    strip.Events.clear();
    TVAQPropertyData old;
    gain->BeforeChange(nullptr, old);
    EXPECT_EQ(old.AsInt32(), 3);
    EXPECT_TRUE(gain->AfterChange(old));
    EXPECT_EQ(strip.Events, (std::vector<std::string>{"record Set Gain 3", "after Gain 3->3"}));
    TVAQPropertyData initialising(5);
    initialising.SetFlags(pdfInitialising, true);
    strip.Events.clear();
    gain->BeforeChange(&initialising, old);
    EXPECT_TRUE(strip.Events.empty());
}

// ---- Objects ----

TEST_F(PropertyObject, AnObjectTypeGetsItsValueObjectFromTheClassBroker) {
    TMixerStrip strip;
    IVAQPropertyIntern* label = strip.P(u"Label");
    const TVAQPropertyData& held = label->GetHeldValue();
    auto* text = dynamic_cast<TBVarString2*>(held.AsObject());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetMaxLength(), 127);
    EXPECT_EQ(held.GetFlags() & (pdfOwnsObject | pdfCloneable | pdfInitialising), pdfOwnsObject | pdfCloneable);
    // The static type keeps its class info: the object uses it without freeing it.
    EXPECT_EQ(text->GetClassInfo(), ttypText127->GetClassInfo());

    vaqtest::TLogCapture log(0x2006);
    EXPECT_EQ(label->SetValue(TVAQPropertyData(u"Vox")), prTaken);
    EXPECT_EQ(label->SetValue(TVAQPropertyData(u"Vox")), prUnchanged);
    EXPECT_EQ(text->GetText(), u"Vox");
    TBVarString2 other(u"Bass", 20, 0);
    EXPECT_EQ(label->SetValue(TVAQPropertyData(static_cast<IVAQClass*>(&other))), prTaken);
    EXPECT_EQ(text->GetText(), u"Bass");
    // The change trace shows the texts, old and new.
    EXPECT_EQ(log.With(u"TVAQMProperty::Set(Label): ()->(Vox)").size(), 1u);
    EXPECT_EQ(log.With(u"TVAQMProperty::Set(Label): (Vox)->(Bass)").size(), 1u);
    EXPECT_EQ(label->SetValue(TVAQPropertyData(12)), prNoInterface); // a string holds no hex number
    EXPECT_EQ(text->GetText(), u"Bass");
    // A text never equals the string object it is compared with, so each text is recorded, also
    // the one the object then reports as no change; so is the refused number.
    EXPECT_EQ(strip.Events, (std::vector<std::string>{"record Set Label ", "record Set Label Vox",
                                                      "record Set Label Vox", "record Set Label Bass"}));

    TVAQPropertyData copy;
    EXPECT_TRUE(label->ReadValue(copy, true));
    ASSERT_NE(copy.AsObject(), nullptr);
    EXPECT_NE(copy.AsObject(), text);
    EXPECT_EQ(copy.AsString(), u"Bass");
    UnicodeString shown;
    EXPECT_TRUE(label->GetText(shown));
    EXPECT_EQ(shown, u"Bass");
}

TEST_F(PropertyObject, AnOwnObjectTypeIsHandedToItsValueObject) {
    // A unique type's class info goes over to the object, which frees it; the sanitizer build
    // sees a double free or a leak otherwise.
    TVAQPropertyInfoTypesEx info(u"Own",
                                 ttyp(&ClassID_TBVarString2, TVAQVarParam(TVAQPropertyData(u"x"), TVAQPropertyData(8))),
                                 tstorHeld, taccReadWrite);
    TVAQMProperty property(nullptr, info);
    auto* text = dynamic_cast<TBVarString2*>(property.GetHeldValue().AsObject());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), u"x");
    EXPECT_EQ(text->GetClassInfo(), property.GetDescription().GetType()->GetClassInfo());
    EXPECT_FALSE(property.GetDescription().GetType()->IsOwner());
}

TEST_F(PropertyObject, AValueObjectOfTheClassTakesTextsAndNumbers) {
    TMixerStrip strip;
    IVAQPropertyIntern* name = strip.P(u"Name");
    EXPECT_EQ(strip.Read(u"Name").AsObject(), static_cast<IVAQClass*>(&strip.Name));
    EXPECT_EQ(name->SetValue(TVAQPropertyData(u"Desk")), prTaken);
    EXPECT_EQ(strip.Name.GetText(), u"Desk");
    EXPECT_EQ(name->SetValue(TVAQPropertyData(12)), prTaken);
    EXPECT_EQ(strip.Name.GetText(), u"12");
    EXPECT_EQ(name->SetValue(TVAQPropertyData(u"12")), prUnchanged);
}

// ---- Functions ----

TEST_F(PropertyObject, GetterAndSetterPropertiesGoThroughTheirFunctions) {
    TMixerStrip strip;
    IVAQPropertyIntern* load = strip.P(u"Load");
    EXPECT_EQ(strip.Read(u"Load").AsInt32(), 30);
    EXPECT_EQ(load->SetValue(TVAQPropertyData(50)), prTaken);
    EXPECT_EQ(strip.Load, 50);
    EXPECT_EQ(load->SetValue(TVAQPropertyData(150)), prUnchanged); // the setter's limit
    EXPECT_EQ(strip.Load, 50);
    strip.Load = 60;
    load->Update();
    EXPECT_EQ(load->GetHeldValue().AsInt32(), 60); // kept from the last read

    IVAQPropertyIntern* peak = strip.P(u"Peak");
    EXPECT_EQ(strip.Read(u"Peak").AsUInt8(), 9);
    EXPECT_EQ(peak->SetValue(TVAQPropertyData(static_cast<unsigned char>(1))), prNoWrite);
    strip.PeakFails = true;
    TVAQPropertyData out(5);
    EXPECT_FALSE(peak->ReadValue(out, false));
    EXPECT_FALSE(peak->GetValue(out));
}

// ---- Child vector ----

TEST_F(PropertyObject, AnElementOfTheChildVectorGrowsTheVectorWhenWritten) {
    TMixerStrip strip;
    strip.Slots->Resize(2, 0x11);
    EXPECT_EQ(strip.Read(u"Slot4").AsUInt8(), 0); // no element 4 yet: the type's default
    EXPECT_EQ(strip.P(u"Slot4")->SetValue(TVAQPropertyData(static_cast<unsigned char>(0xAB))), prTaken);
    ASSERT_EQ(strip.Slots->Size(), 5u);
    const uint32_t expected[] = {0x11, 0x11, 0, 0, 0xAB00};
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(strip.Slots->GetNumber(i), expected[i]) << i;
    EXPECT_EQ(strip.Read(u"Slot4").AsUInt8(), 0xAB);
    EXPECT_EQ(strip.P(u"Slot4")->SetValue(TVAQPropertyData(static_cast<unsigned short>(0x1AB))), prNoFit);
    EXPECT_EQ(strip.Slots->GetNumber(4), 0xAB00u);

    TMixerStrip bare(false);
    EXPECT_EQ(bare.Read(u"Slot4").AsUInt8(), 0);
    EXPECT_EQ(bare.P(u"Slot4")->SetValue(TVAQPropertyData(static_cast<unsigned char>(1))), prUnsupported);
}

// ---- Hash, order, upgrade ----

TEST_F(PropertyObject, TheHashIsComputedOnceFromNameKindAndText) {
    TVAQPropertyInfoTypesEx x(u"X", ttypInt32, tstorHeld, taccReadWrite);
    TVAQMProperty propertyX(nullptr, x);
    EXPECT_EQ(propertyX.GetHash(phfKind), 0x1F1D8697u); // CRC-32 of "X_3"
    EXPECT_EQ(propertyX.GetHash(phfKind | phfText), 0x1F1D8697u);

    TVAQPropertyInfoTypesEx level(u"Level", ttypInt32, tstorHeld, taccReadWrite);
    TVAQMProperty propertyLevel(nullptr, level);
    EXPECT_EQ(propertyLevel.Set(TVAQPropertyData(20)), prTaken);
    EXPECT_EQ(propertyLevel.GetHash(phfKind | phfText), 0x49EB7DC2u); // "Level_3_20"
}

TEST_F(PropertyObject, TagsFlagsGroupsAndOrderAreKeptForTheManager) {
    TMixerStrip strip;
    IVAQPropertyIntern* gain = strip.P(u"Gain");
    EXPECT_EQ(gain->GetOrder(), 4); // its place in the declaration array
    EXPECT_EQ(gain->GetGroupID(), 0xFFFE);
    gain->SetTag(reinterpret_cast<uintptr_t>(&strip));
    EXPECT_EQ(gain->GetTag(), reinterpret_cast<uintptr_t>(&strip));
    EXPECT_EQ(gain->GetOwnerIntern(), static_cast<IVAQPropertyManagerIntern*>(&strip));
    EXPECT_EQ(gain->GetOwner(), static_cast<IVAQPropertyManager*>(&strip));
    EXPECT_FALSE(gain->SetOwner(&strip));
    // A new order is handed to the manager's per-group order.
    IVAQPropertyIntern* mode = strip.P(u"Mode");
    EXPECT_EQ(strip.GetDynaPropByOrder(0, uint16_t{0xFFFE}).Get(), mode);
    mode->SetOrder(100);
    gain->SetOrder(0);
    EXPECT_EQ(strip.GetDynaPropByOrder(0, uint16_t{0xFFFE}).Get(), gain);
    EXPECT_EQ(strip.GetDynaPropByOrder(11, uint16_t{0xFFFE}).Get(), mode);
}

class TRecordingUpgrade : public IVAQPropertyUpgrade {
public:
    void UpgradeProperty(IDataUpgradeInfo* info, IVAQProperty* property) override { calls.push_back({info, property}); }
    std::vector<std::pair<IDataUpgradeInfo*, IVAQProperty*>> calls;
};

class TUpgradableDef : public TBaseVAQDataTypeDef, public IVAQNativeTypeDef {
public:
    explicit TUpgradableDef(IVAQPropertyUpgrade* handler)
        : TBaseVAQDataTypeDef(&EmptyClassID, dtkUInt8), handler_(handler) {}
    int32_t GetMinimum() const override { return 0; }
    int32_t GetMaximum() const override { return 3; }
    IVAQPropertyUpgrade* GetUpgradeHandler() const override { return handler_; }

private:
    IVAQPropertyUpgrade* handler_;
};

TEST_F(PropertyObject, AnUpgradeGoesToTheHandlerOfTheType) {
    TRecordingUpgrade handler;
    const TUpgradableDef definition(&handler);
    TVAQPropertyInfoTypesEx info(u"Range", ttyp(&definition, nullptr, nullptr), tstorHeld, taccReadWrite);
    TVAQMProperty property(nullptr, info);
    TDataUpgradeInfo upgrade(duiHardwareChanged, 0, 2);
    property.UpgradeData(&upgrade);
    ASSERT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(handler.calls[0].first, &upgrade);
    EXPECT_EQ(handler.calls[0].second, static_cast<IVAQProperty*>(&property));
    TVAQPropertyInfoTypesEx plain(u"Plain", ttypUInt8, tstorHeld, taccReadWrite);
    TVAQMProperty without(nullptr, plain);
    without.UpgradeData(&upgrade); // no handler: nothing happens
    EXPECT_EQ(handler.calls.size(), 1u);
}

} // namespace

} // namespace propertyobjecttests
