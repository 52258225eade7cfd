// The audio-id register: free places, the provider of an id, the range list, the export lines, the two list
// filters, the encoder-bus name strings and bad records and values.
#include "AudioIDTestSupport.h"
#include "VAQData/Values/IndexedStrings.h"
#include "VAQPXData/Ids/APIDFilters.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the other test files built with it.
namespace apidregistertests {

namespace {

using namespace audioidtest;

// A range given by its numbers alone.
struct TRange : IAudioIDProvider {
    TRange(uint32_t Addr, uint32_t Size, uint32_t Format = 3, bool Output = false, uint32_t Type = 63)
        : Addr(Addr), Size(Size), Format(Format), Output(Output), Type(Type) {}
    bool IsSecondProvider() override { return false; }
    UnicodeString GetProviderText() override { return u"range"; }
    uint32_t GetAddr() override { return Addr; }
    uint32_t GetSize() override { return Size; }
    uint32_t GetFormat() override { return Format; }
    bool IsOutput() override { return Output; }
    uint32_t GetType() override { return Type; }
    uint32_t GetChildCount() override { return Children; }
    uint32_t Addr, Size, Format;
    bool Output;
    uint32_t Type;
    uint32_t Children = 0;
};

TEST(APIDRegister, FindFreeAddr) {
    TRange A(0x00, 2), B(0x04, 2);
    const std::vector<uint32_t> Zero{0}, ZeroTwo{0, 2};
    struct TCase {
        bool WithRanges;
        uint32_t Start, Size;
        const std::vector<uint32_t>* Excluded;
        bool Found;
        uint32_t Place;
    } Cases[] = {
        {false, 0x10, 8, nullptr, true, 0x10}, {false, 0x11, 8, nullptr, true, 0x18},
        {true, 0, 2, nullptr, true, 0x02},     {true, 0, 4, nullptr, true, 0x08},
        {false, 0, 2, &Zero, true, 0x02},      {false, 0, 2, &ZeroTwo, true, 0x04},
        {false, 0x7FF9, 8, nullptr, false, 0}, {false, 0x7FF8, 8, nullptr, true, 0x7FF8},
        {false, 0x10, 0, nullptr, true, 0x10},
    };
    for (const TCase& Case : Cases) {
        TAPIDRegister Register(nullptr);
        if (Case.WithRanges) {
            Register.Register(&A);
            Register.Register(&B);
        }
        uint32_t Start = Case.Start;
        EXPECT_EQ(Register.FindFreeAddr(Start, Case.Size, Case.Excluded), Case.Found) << Case.Start;
        if (Case.Found) {
            EXPECT_EQ(Start, Case.Place) << Case.Start;
        }
    }
}

TEST(APIDRegister, FindProviderPrefersChannelRangesThenTheSmallest) {
    TRange Outer(0x00, 0x100), Inner(0x10, 0x20), Stereo(0x12, 2, 1), Out(0x12, 2, 1, true);
    TAPIDRegister Register(nullptr);
    for (TRange* Range : {&Outer, &Inner, &Stereo, &Out})
        Register.Register(Range);
    EXPECT_EQ(Register.FindProviderOf(0x03000013), &Stereo);
    EXPECT_EQ(Register.FindProviderOf(0x03008013), &Out);
    EXPECT_EQ(Register.FindProviderOf(0x03000015), &Inner);
    EXPECT_EQ(Register.FindProviderOf(0x03000050), &Outer);
    EXPECT_EQ(Register.FindProviderOf(0x03000100), nullptr);
    // Registering and unregistering keep to one entry per call.
    Register.Unregister(&Stereo);
    EXPECT_EQ(Register.FindProviderOf(0x03000013), &Inner);
    EXPECT_EQ(Register.size(), 3u);
}

TEST(APIDRegister, ListFilters) {
    TRange Block(0x100, 16);
    TRange Empty(0x100, 0);
    TAddrFindInRange At100(0x100), At10F(0x10F), AtFF(0xFF), At110(0x110);
    EXPECT_TRUE(At100.Test(&Block));
    EXPECT_TRUE(At10F.Test(&Block));
    EXPECT_FALSE(AtFF.Test(&Block));
    EXPECT_FALSE(At110.Test(&Block));
    EXPECT_FALSE(At100.Test(&Empty));

    TRange PhysOut(0x10, 1, 0, true), Parent(0x20, 8, 3, true), Input(0x30, 1, 0, false), Bus(0x40, 2, 1, true, 2);
    Parent.Children = 2;
    TAPIDRegister Register(nullptr);
    for (TRange* Range : {&PhysOut, &Parent, &Input, &Bus})
        Register.Register(Range);
    TListPhysOutputs Outputs;
    EXPECT_FALSE(Register.Filter(Outputs));
    EXPECT_EQ(Outputs.GetList(), (std::vector<IAudioIDProvider*>{&PhysOut}));
}

TEST(APIDRegister, EncoderBusNames) {
    TIBString<uint32_t, 16> Name;
    EXPECT_TRUE(Name.SetAsText(u"0x0000000A Main"));
    UnicodeString Text;
    Name.GetAsText(Text, false);
    EXPECT_EQ(Text, u"0x0000000A Main");
    Name.SetAsText(u"0x0000000A ABCDEFGHIJKLMNOPQRST");
    Name.GetAsText(Text, false);
    EXPECT_EQ(Text, u"0x0000000A ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Name.GetIOSize(nullptr, true), 36);
    EXPECT_EQ(Name.GetIOSize(nullptr, false), 20);
}

class APIDRegisterOfDevice : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        Project = std::make_unique<TAudioProject>();
        Desk = std::make_unique<TAudioDevice>(Project.get(), 3);
        Signals = Desk->Make<TSignalOwner>(20);
    }
    void TearDown() override {
        Desk.reset();
        Project.reset();
        PXTest::TearDown();
    }
    TAudioIDProvider* At(uint32_t Type, uint32_t Format, uint32_t Size, uint32_t Addr, bool Output = false) {
        return Signals->Add(TAudioIDCreationInfo(Type, Format, Size, Output, Addr, Addr, 1), Desk.get());
    }
    std::unique_ptr<TAudioProject> Project;
    std::unique_ptr<TAudioDevice> Desk;
    TSignalOwner* Signals = nullptr;
};

TEST_F(APIDRegisterOfDevice, RangesListUsedAndFreeSpaceOfOneDirection) {
    At(63, 3, 8, 0x00);
    At(2, 1, 2, 0x10);
    At(2, 1, 2, 0x40, true);
    std::vector<TAPIDRangeNodeData> Ranges;
    Desk->Register.GetRanges(false, Ranges);
    ASSERT_EQ(Ranges.size(), 3u);
    const uint32_t Expected[][3] = {{63, 0x00, 8}, {0, 0x08, 8}, {2, 0x10, 2}};
    for (size_t Index = 0; Index < 3; ++Index) {
        EXPECT_EQ(Ranges[Index].Type, Expected[Index][0]) << Index;
        EXPECT_EQ(Ranges[Index].Start, Expected[Index][1]) << Index;
        EXPECT_EQ(Ranges[Index].Size, Expected[Index][2]) << Index;
        EXPECT_EQ(Ranges[Index].Device, Desk.get());
    }
}

TEST_F(APIDRegisterOfDevice, ExportLinesSortedAndWithoutFixedOrBaseRanges) {
    Desk->Name = u"Desk";
    At(2, 1, 2, 0x10, true);
    At(63, 0, 1, 0x04);
    At(63, 3, 8, 0x20);
    Desk->Make<TSignalOwner>(21)->Add(TAudioIDCreationInfo(10, 3, 8, false), Desk.get());
    Desk->Make<TSignalOwner>(22)->Add(TAudioIDCreationInfo(19, 3, 8, false), Desk.get());
    std::vector<UnicodeString> Lines;
    Desk->Register.WriteIDList(Lines);
    EXPECT_EQ(Lines,
              (std::vector<UnicodeString>{u"\n[Audio.Desk]", u"0x03000004=(unknown)", u"0x03408010=(unknown)",
                                          u"0x03c00020=(unknown)", u"0x03c07c00=(unknown)", u"0x03c07f00=(unknown)"}));
    Lines.clear();
    Desk->Register.WriteIDDetails(Lines);
    EXPECT_EQ(Lines, (std::vector<UnicodeString>{u"\n[Audio.Desk]", u"; ID = Name;Type;Format;IOUnit;Original Label",
                                                 u"0x03000004=(unknown);IN;Mono;;",
                                                 u"0x03408010=(unknown);PGM OUT;Stereo;;"}));
}

// ---- bad input

TEST_F(APIDRegisterOfDevice, BadRecordsAndValuesEndCleanly) {
    struct TRecords {
        uint32_t Addr, Info;
    } Records[] = {
        {0x03000010, 0x00020000}, // size 0
        {0x03000010, 0x0002FFFF}, // size 0xFFFF
        {0x03C07FFF, 0x003F0010}, // base 0x7FFF with 16 addresses
        {0x03C00100, 0x003F0000}, // a base-address range of size 0
        {0x03000200, 0x00FF0001}, // type 255
        {0x05008300, 0x00020002}, // a device id that is not the device's
        {0x03000010, 0x00020004}, // overlaps the first
    };
    std::vector<TAudioIDProvider*> Loaded;
    for (const TRecords& Record : Records) {
        auto* Provider = new TAudioIDProvider(Signals->Providers, nullptr, 0);
        Signals->Providers->InsertElem(InvalidIndex, Provider, false);
        LoadRecords(Provider, Record.Addr, Record.Info);
        Provider->DoAfterLoading(nullptr);
        Loaded.push_back(Provider);
    }
    ASSERT_EQ(Loaded[0]->GetAddrRecord(), Records[0].Addr);
    ASSERT_EQ(Loaded[0]->GetInfoRecord(), Records[0].Info);
    for (TAudioIDProvider* Provider : Loaded) {
        for (uint32_t Index : {0u, 1u, 63u, 64u, 0xFFFFu})
            Provider->GetAudioID(Index);
        Provider->GetCapacity();
    }
    TFaderOwner* Input = Desk->Make<TFaderOwner>(30);
    for (uint32_t Value : {0xFFFFFFFFu, 0x00008000u, 0x00FF0000u, 0x03007FFFu, 0x0300800Fu, 0x03000010u}) {
        TAudioID* Ref = Input->AddRef(Value);
        Desk->Register.FindProviderOf(Value);
        Ref->Validate();
        Ref->ValidateAndClear(&Project->Results, 0);
    }
    // An output id offered to an owner that is no device link is refused.
    ASSERT_TRUE(Loaded[5]->GetAudioID(0)->IsOutput());
    EXPECT_FALSE(Input->AddRef(0)->IsAcceptedHere(Loaded[5]->GetAudioID(0)));
    std::vector<TAPIDRangeNodeData> Ranges;
    Desk->Register.GetRanges(false, Ranges);
    Desk->Register.GetRanges(true, Ranges);
    std::vector<UnicodeString> Lines;
    Desk->Register.WriteIDDetails(Lines);
    EXPECT_GE(Lines.size(), 2u);
}

} // namespace

} // namespace apidregistertests
