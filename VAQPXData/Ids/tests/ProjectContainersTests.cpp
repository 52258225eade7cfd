// Tests of the containers of the project's id values: binary32 round trips, register membership, class texts, lookups
// and listings.
#include "VAQDSPData/DSPPluginIDs.h"
#include "VAQPXData/Ids/ProjectContainers.h"

#include "TestSupport/BlockTreeFixture.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Filters/Binary32Filter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace projectcontainerstests {

namespace {

using namespace Bo_ns;
using Pxd_ns::TAudioID;
using Pxd_ns::TLogicID;
using Pxd_ns::TPotID;
using Vaqdspinfo_ns::TDSPPluginID;
using Vaqdspinfo_ns::TDSPPluginIDs;

// Appends elements with the numbers through the vector's own element creation.
void AddNumbers(IBVBaseVector& Vector, std::initializer_list<uint32_t> Numbers) {
    for (uint32_t Number : Numbers) {
        IBlockValue* Added = Vector.AddNew(InvalidIndex);
        ASSERT_NE(Added, nullptr);
        Added->SetAsText(Platform::Format(u"%u", Number));
    }
}

std::vector<uint32_t> Numbers(IBVBaseVector& Vector) {
    std::vector<uint32_t> Result;
    for (uint32_t I = 0; I < Vector.Size(); ++I)
        Result.push_back(Vector.GetNumber(I));
    return Result;
}

template <class V>
void ListOf(TBlockObject& Container, TObjectsList* List) {
    dynamic_cast<V&>(Container).ListObjects(List);
}

// One container of id values: how to make it over a register (which the plug-in ids do without),
// its class text and its listing.
struct TIDContainer {
    const char* name;
    std::function<TBlockObject*(TValueRegister*)> make;
    const char16_t* classText;
    void (*list)(TBlockObject&, TObjectsList*);
    bool registered;
    std::vector<uint8_t> stored; // the bytes of the container with the ids 0x12 and 0xFE
};

void PrintTo(const TIDContainer& Container, std::ostream* Out) {
    *Out << Container.name;
}

const std::vector<TIDContainer>& Containers() {
    static const std::vector<TIDContainer> containers = {
        {"DSPPluginIDs",
         [](TValueRegister*) { return new TDSPPluginIDs(nullptr, 2, u"DSPFct"); },
         u"TBVVector<Vaqdspinfo_ns::TDSPPluginID/DSPFct>",
         &ListOf<TDSPPluginIDs>,
         false,
         {0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2, 0x12, 0xFE}},
        {"PotIDs",
         [](TValueRegister* R) { return new TBVIVector<TPotID>(nullptr, R, 4, u"PotID"); },
         u"TBVVector<Pxd_ns::TPotID/PotID>",
         &ListOf<TBVIVector<TPotID>>,
         true,
         {0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0x12, 0, 0, 0, 0xFE}},
        {"AudioIDs",
         [](TValueRegister* R) { return new TBVIVector<TAudioID>(nullptr, R, 3, u"MCSource"); },
         u"TBVVector<Pxd_ns::TAudioID/MCSource>",
         &ListOf<TBVIVector<TAudioID>>,
         true,
         {0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0x12, 0, 0, 0, 0xFE}},
        {"LogicIDs",
         [](TValueRegister* R) { return new TBVIVector<TLogicID>(nullptr, R, 2, u"LogicSrcID"); },
         u"TBVVector<Pxd_ns::TLogicID/LogicSrcID>",
         &ListOf<TBVIVector<TLogicID>>,
         true,
         {0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0x12, 0, 0, 0, 0xFE}},
    };
    return containers;
}

class IDContainer : public ::testing::TestWithParam<TIDContainer> {
protected:
    static bool HasRegister() { return GetParam().registered; }

    TValueRegister sourceRegister;
    TValueRegister copyRegister;
};

// Written, read back into an empty container and written again, the bytes are the same. The ids
// read are members of the copy's register, and the element used for reading is gone.
TEST_P(IDContainer, RoundTripsThroughBinary32ByteExact) {
    std::unique_ptr<TBlockObject> Source(GetParam().make(&sourceRegister));
    auto& SourceIDs = dynamic_cast<IBVBaseVector&>(*Source);
    AddNumbers(SourceIDs, {0x12, 0xFE, 0x7F});
    EXPECT_EQ(sourceRegister.size(), HasRegister() ? 3u : 0u);

    int16_t Code = 0;
    const std::vector<uint8_t> Bytes = blocktree::WriteTree<TBinaryFilter32>(*Source, 0, &Code);
    ASSERT_LT(Code, bfrWarning);
    std::unique_ptr<TBlockObject> Copy(GetParam().make(&copyRegister));
    const blocktree::TReadResult Read = blocktree::ReadTree<TBinaryFilter32>(Bytes, *Copy, 0);
    EXPECT_LT(Read.Code, bfrWarning) << Read.Report.ToUtf8();
    auto& CopyIDs = dynamic_cast<IBVBaseVector&>(*Copy);
    EXPECT_EQ(Numbers(CopyIDs), (std::vector<uint32_t>{0x12, 0xFE, 0x7F}));
    EXPECT_EQ(blocktree::WriteTree<TBinaryFilter32>(*Copy, 0), Bytes);
    if (HasRegister()) {
        ASSERT_EQ(copyRegister.size(), 3u);
        for (uint32_t I = 0; I < 3; ++I) {
            auto* Member = dynamic_cast<IRegisteredValue*>(CopyIDs.GetValueAt(I));
            ASSERT_NE(Member, nullptr);
            EXPECT_TRUE(copyRegister.contains(Member));
            EXPECT_EQ(Member->GetOwner(), static_cast<IBlockObject*>(Copy.get()));
        }
    }
}

// The element type's part of the container: class text, no lookup by id, every element listed as
// an edit object in order.
TEST_P(IDContainer, ClassTextLookupAndListing) {
    std::unique_ptr<TBlockObject> Container(GetParam().make(&sourceRegister));
    auto& IDs = dynamic_cast<IBVBaseVector&>(*Container);
    EXPECT_EQ(Container->GetClassName(), GetParam().classText);
    AddNumbers(IDs, {31, 5});
    EXPECT_EQ(IDs.GetByID(31), nullptr);
    EXPECT_EQ(IDs.GetNumber(0), 31u);

    TObjectsList List;
    GetParam().list(*Container, nullptr);
    GetParam().list(*Container, &List);
    ASSERT_EQ(List.size(), 2u);
    for (uint32_t I = 0; I < 2; ++I) {
        IVAQEditObject* Entry = List[I].GetEditObject();
        ASSERT_NE(Entry, nullptr);
        EXPECT_EQ(Entry, dynamic_cast<IVAQEditObject*>(IDs.GetValueAt(I)));
    }
    // A logic or pot id shows its source (none outside a project); the other numbers their hexadecimal text.
    const bool Logic = std::string(GetParam().name) == "LogicIDs";
    const bool Pot = std::string(GetParam().name) == "PotIDs";
    EXPECT_EQ(List[0].GetEditObject()->GetLabel(), Logic           ? u" (unknown)"
                                                   : Pot           ? u"(none)"
                                                   : HasRegister() ? u"0x0000001F"
                                                                   : u"0x1F");
}

INSTANTIATE_TEST_SUITE_P(Project, IDContainer, ::testing::ValuesIn(Containers()),
                         [](const ::testing::TestParamInfo<TIDContainer>& Info) {
                             return std::string(Info.param.name);
                         });

// Elements made, copied, inserted and dropped by an id vector keep the register's membership in
// step with the elements that exist.
TEST(IDVector, RegisterFollowsTheElements) {
    TValueRegister Register;
    {
        TBVIVector<TPotID> Pots(nullptr, &Register, 4, u"PotID");
        TPotID Prototype(nullptr, &Register);
        Prototype.SetValue(9);
        EXPECT_EQ(Register.size(), 1u);
        TPotID& First = Pots.Insert(InvalidIndex, Prototype);
        EXPECT_EQ(First.GetValue(), 9u);
        EXPECT_EQ(Pots.Size(), 1u);
        EXPECT_EQ(Register.size(), 2u);
        Pots.Resize(3, Prototype);
        Pots.Insert(0u, Prototype);
        EXPECT_EQ(Register.size(), 5u);
        Pots.Delete(1u);
        EXPECT_EQ(Register.size(), 4u);
        Pots.Resize(0, Prototype);
        EXPECT_EQ(Pots.Size(), 0u);
        EXPECT_EQ(Register.size(), 1u);
    }
    EXPECT_TRUE(Register.empty());

    TLogicID Logic(nullptr, &Register, u"Source", 0);
    Logic.SetValue(0x40);
    TLogicID Other(Logic);
    EXPECT_EQ(Other.GetValue(), 0x40u);
    EXPECT_EQ(Other.GetName(), u""); // a copy is a free value of the same owner
    EXPECT_EQ(Register.size(), 2u);
    Logic.Reset();
    EXPECT_EQ(Logic.GetValue(), 0u);

    TDSPPluginID Plugin(0x2A);
    EXPECT_EQ(Plugin.GetValue(), 0x2A);
    EXPECT_TRUE(IsSameClassID(*Plugin.GetClassInfo()->GetClassID(), Vaqdspinfo_ns::ClassID_TDSPPluginID));
    EXPECT_EQ(TDSPPluginID().GetValue(), 0);
}

} // namespace

// The stored form of each container, byte for byte: the block header (ID, option, size, 32 bits
// each, most significant byte first), then the ids in the element type's stored width, one byte for
// a plug-in id and four for the others, without an element count.
TEST_P(IDContainer, WritesTheStoredBytes) {
    std::unique_ptr<TBlockObject> Source(GetParam().make(&sourceRegister));
    AddNumbers(dynamic_cast<IBVBaseVector&>(*Source), {0x12, 0xFE});
    int16_t Code = 0;
    const std::vector<uint8_t> Bytes = blocktree::WriteTree<TBinaryFilter32>(*Source, bffNoStreamHeader, &Code);
    ASSERT_LT(Code, bfrWarning);
    EXPECT_EQ(Bytes, GetParam().stored);
}

} // namespace projectcontainerstests
