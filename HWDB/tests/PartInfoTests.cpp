// Tests of the part definition record: defaults, labels, modes, function-block constants, the key address range and the
// stream.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWKeyLogic.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWPartMode.h"
#include "Platform/Streams.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyDecl.h"

// This file's own names, apart from those of the other test files built with it.
namespace partinfotests {

using namespace hwdbtest;

namespace {

class TPartTest : public THWDBTest {
protected:
    THWPartInfo* AddPart(THWInfoRoot* root, int32_t type) {
        auto* part = dynamic_cast<THWPartInfo*>(root->GetParts()->Add(Bo_ns::InvalidIndex));
        part->SetID(static_cast<uint32_t>(type), Bo_ns::sidNotify);
        part->SetTypeID(type);
        return part;
    }
    static THWFctBlock* AddBlock(THWPartInfo* part, uint32_t id) {
        auto* block = dynamic_cast<THWFctBlock*>(part->GetFctBlocks()->Add(Bo_ns::InvalidIndex));
        block->SetID(id, Bo_ns::sidNotify);
        return block;
    }
    static void AddKeys(THWFctBlock* block, uint32_t first, uint32_t last, uint32_t mappedFrom = 0xFFFFFFFF) {
        for (uint32_t id = first; id <= last; ++id) {
            auto* key = block->GetContainer(hfcKeyInfo)->Add(Bo_ns::InvalidIndex);
            key->SetID(id, Bo_ns::sidNotify);
            dynamic_cast<THWKeyInfo*>(key)->SetPropValue(u"Flags", id >= mappedFrom ? 1u : 0u);
        }
    }
};

} // namespace

TEST_F(TPartTest, DefaultsLabelsAndTheImplicitMode) {
    THWPartInfo* part = AddPart(AddSet(1), 7);
    EXPECT_EQ(part->GetStripCount(), 1);
    EXPECT_EQ(part->GetStripWidth(), 400);
    EXPECT_EQ(part->GetKeyAddressOffset(), 0xFFFFFFFFu);
    ASSERT_EQ(part->GetPartModes()->Size(), 1u);
    auto* mode = dynamic_cast<THWPartMode*>(part->GetPartModes()->GetByIndex(0));
    EXPECT_EQ(mode->GetID(), 0u);
    EXPECT_EQ(mode->GetDisplayName(), u"(default)");
    EXPECT_EQ(mode->GetBitFilter(), 0xFFFFFFFFu);
    EXPECT_EQ(mode->GetActiveFctBlockBits(), 1u);

    part->SetName(u"Fader Module");
    EXPECT_EQ(part->GetDefaultLabel(), u"Fader Module");
    EXPECT_EQ(part->GetWizardLabel(), u"Fader Module");
    part->SetDefaultLabel(u"FM");
    part->SetDefaultLabel(u"FM2");
    EXPECT_EQ(part->GetDefaultLabel(), u"FM2");
    EXPECT_EQ(part->GetWizardLabel(), u"FM");

    part->SetDefaultMode(9);
    EXPECT_EQ(part->GetDefaultModeFctBlockBits(), 1u);
    EXPECT_EQ(part->GetFctBlockConst(0, u"X"), TKindedValue{});
}

TEST_F(TPartTest, ModesMatchUnderTheirFilterAndBlockConstantsFollowTheBits) {
    THWPartInfo* part = AddPart(AddSet(1), 7);
    auto* mode = dynamic_cast<THWPartMode*>(part->GetPartModes()->Add(Bo_ns::InvalidIndex));
    mode->SetID(1, Bo_ns::sidNotify);
    mode->SetPropValue(u"ActiveFctBlockBits", 0b0110u);
    mode->SetPropValue(u"BitFilter", 0b0010u);
    // The default mode (filter all bits, active 1) matches only the set {0}.
    EXPECT_EQ(part->FindModeByFctBlockBits(0b0010), mode);
    EXPECT_EQ(part->FindModeByFctBlockBits(0b1011), mode);
    EXPECT_EQ(part->FindModeByFctBlockBits(0b0001)->GetID(), 0u);
    EXPECT_EQ(part->FindModeByFctBlockBits(0b0100), nullptr);

    THWFctBlock* block0 = part->GetDefaultFctBlock(0);
    ASSERT_NE(block0, nullptr);
    EXPECT_EQ(block0->GetName(), u"(default)");
    EXPECT_EQ(part->GetDefaultFctBlock(0), block0);
    EXPECT_EQ(part->GetDefaultFctBlock(2), nullptr);
    THWFctBlock* block2 = AddBlock(part, 2);
    block0->SetConstValue(u"A", 1);
    block2->SetConstValue(u"A", 2);
    block2->SetConstValue(u"B", 3);
    EXPECT_EQ(part->GetFctBlockConst(0b101, u"a").Value, 1);
    EXPECT_EQ(part->GetFctBlockConst(0b100, u"a").Value, 2);
    EXPECT_EQ(part->GetFctBlockConst(0b101, u"b").Value, 3);
    EXPECT_EQ(part->GetAllFctBlockBits(), 0b101u);

    // A block id of 32 or more, or a negative one, is taken modulo 32.
    AddBlock(part, 0xFFFFFFFF);
    EXPECT_EQ(part->GetAllFctBlockBits(), 0x80000005u);
}

TEST_F(TPartTest, TheDefaultModeAndItsStatusAreKeptUntilTheDefinitionsChange) {
    THWPartInfo* part = AddPart(AddSet(1), 7);
    THWFctBlock* block0 = part->GetDefaultFctBlock(0);
    ASSERT_NE(block0, nullptr);
    EXPECT_EQ(part->GetDefaultModeStatus(), (THWPartDefaultMode{1, {}}));
    // A state set in place (as an article file sets it) is seen at the next ask.
    block0->SetConstValue(u"RESOURCE.ITEMSTATUS", 2);
    EXPECT_EQ(part->GetDefaultModeStatus(), (THWPartDefaultMode{1, {2, hkvFixed}}));
    block0->SetConstValue(u"RESOURCE.ITEMSTATUS", 3);
    EXPECT_EQ(part->GetDefaultModeStatus().ItemStatus.Value, 3);

    // Another default mode selects other blocks and their state.
    auto* mode = dynamic_cast<THWPartMode*>(part->GetPartModes()->Add(Bo_ns::InvalidIndex));
    mode->SetID(1, Bo_ns::sidNotify);
    mode->SetPropValue(u"ActiveFctBlockBits", 0b100u);
    AddBlock(part, 2)->SetConstValue(u"RESOURCE.ITEMSTATUS", 1);
    part->SetDefaultMode(1);
    EXPECT_EQ(part->GetDefaultModeStatus(), (THWPartDefaultMode{0b100, {1, hkvFixed}}));

    // The answer is the record's own until the definitions are marked changed.
    mode->SetPropValue(u"ActiveFctBlockBits", 0b001u);
    EXPECT_EQ(part->GetDefaultModeStatus().FctBlockBits, 0b100u);
    NoteHWDefinitionsChanged();
    EXPECT_EQ(part->GetDefaultModeStatus(), (THWPartDefaultMode{0b001, {3, hkvFixed}}));
}

TEST_F(TPartTest, KeyAddressRange) {
    THWInfoRoot* root = AddSet(1);
    THWPartInfo* mapped = AddPart(root, 1);
    mapped->SetClass(HWStripMappedKeysClass);
    AddKeys(AddBlock(mapped, 0), 1, 8, 7);
    mapped->CalcKeyAddressRange();
    EXPECT_EQ(mapped->GetKeyAddressOffset(), 0xFFFFFFFFu);
    EXPECT_EQ(mapped->GetKeyAddressCount(), 6u);

    // The offset comes from the last block's lowest key id, as the stored files expect.
    THWPartInfo* twoBlocks = AddPart(root, 2);
    twoBlocks->SetClass(HWStripMappedKeysClass);
    AddKeys(AddBlock(twoBlocks, 0), 1, 4);
    AddKeys(AddBlock(twoBlocks, 1), 17, 20);
    twoBlocks->CalcKeyAddressRange();
    EXPECT_EQ(static_cast<int32_t>(twoBlocks->GetKeyAddressOffset()), -17);
    EXPECT_EQ(twoBlocks->GetKeyAddressCount(), 4u);

    THWPartInfo* other = AddPart(root, 3);
    other->SetClass(3);
    other->SetMetaKeyCount(12);
    AddKeys(AddBlock(other, 0), 1, 4);
    other->CalcKeyAddressRange();
    EXPECT_EQ(other->GetKeyAddressOffset(), 0xFFFFFFFFu);
    EXPECT_EQ(other->GetKeyAddressCount(), 12u);
}

TEST_F(TPartTest, OldStreamsRecomputeTheKeyRangeAndMayLackTheWizardLabel) {
    THWInfoRoot* root = AddSet(1);
    THWPartInfo* part = AddPart(root, 4);
    part->SetClass(HWStripMappedKeysClass);
    part->SetName(u"Keys");
    part->SetDefaultLabel(u"K");
    AddKeys(AddBlock(part, 0), 3, 5);
    // Streamed values that a recomputation would change.
    ASSERT_EQ(part->GetKeyAddressOffset(), 0xFFFFFFFFu);

    const struct {
        uint32_t version;
        bool recomputed;
    } cases[] = {{0x08100000, true}, {0x08100040, true}, {0x08630000, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        Bo_ns::TBlockFilterVersion version(c.version, 0, 0, 0);
        THWPartInfo copy(nullptr);
        ASSERT_LE(RoundTrip(*part, copy, 0, &version), 0);
        EXPECT_EQ(copy.GetName(), u"Keys");
        EXPECT_EQ(copy.GetKeyAddressOffset(), c.recomputed ? static_cast<uint32_t>(-3) : 0xFFFFFFFFu);
        EXPECT_EQ(copy.GetKeyAddressCount(), c.recomputed ? 3u : 0u);
        EXPECT_EQ(copy.GetPartModes()->Size(), 1u);
        EXPECT_EQ(copy.GetFctBlocks()->Size(), 1u);
        EXPECT_EQ(copy.GetWizardLabel(), u"K");
    }

    // Below 0x08016C74 the stream has no "WizardLabel": none is read. (This stream has one, so its
    // bytes are left over at the end of the block and skipped.)
    Bo_ns::TBlockFilterVersion old(0x08000000, 0, 0, 0);
    THWPartInfo copy(nullptr);
    EXPECT_LT(RoundTrip(*part, copy, 0, &old), Bo_ns::bfrFirstError);
    EXPECT_EQ(copy.GetName(), u"Keys");
    EXPECT_EQ(copy.GetDefaultLabel(), u"K");
    EXPECT_EQ(copy.GetWizardLabel(), u"Keys"); // empty, so the name
}

TEST_F(TPartTest, DataSetFindsTheFunctionBlockOfAnArticle) {
    THWInfoRoot* root = AddSet(1);
    THWPartInfo* first = AddPart(root, 1);
    THWPartInfo* second = AddPart(root, 2);
    AddBlock(first, 0)->SetConstValue(u"RESOURCE.ARTIKELNUMMER", 100);
    THWFctBlock* wanted = AddBlock(second, 1);
    wanted->SetConstValue(u"RESOURCE.ARTIKELNUMMER", 200);
    AddBlock(second, 2)->SetConstValue(u"RESOURCE.ARTIKELNUMMER", 200);
    EXPECT_EQ(root->FindFctBlockByArticle(200), static_cast<IHWArticleBlock*>(wanted));
    EXPECT_EQ(root->FindFctBlockByArticle(300), nullptr);
    EXPECT_EQ(root->GetPartInfo(2), static_cast<IHWInfo*>(second));
}

TEST_F(TPartTest, ModeAlternativeNamesComeFromTheActiveBlocks) {
    THWPartInfo* part = AddPart(AddSet(1), 5);
    auto* mode = dynamic_cast<THWPartMode*>(part->GetPartModes()->Add(Bo_ns::InvalidIndex));
    mode->SetID(2, Bo_ns::sidNotify);
    mode->SetPropValue(u"ActiveFctBlockBits", 0b1010u);
    THWFctBlock* block1 = AddBlock(part, 1);
    THWFctBlock* block3 = AddBlock(part, 3);
    UnicodeString text = u"unchanged";
    EXPECT_FALSE(mode->GetAltName(text));
    EXPECT_EQ(text, u"");
    block3->SetPropValue(u"altname", UnicodeString(u"Three"));
    block1->SetPropValue(u"altdescription", UnicodeString(u"One"));
    EXPECT_TRUE(mode->GetAltName(text));
    EXPECT_EQ(text, u"Three");
    EXPECT_TRUE(mode->GetAltDescription(text));
    EXPECT_EQ(text, u"One");

    // Bit 31 is asked last.
    mode->SetPropValue(u"ActiveFctBlockBits", 0x80000000u);
    AddBlock(part, 31)->SetPropValue(u"altname", UnicodeString(u"Last"));
    EXPECT_TRUE(mode->GetAltName(text));
    EXPECT_EQ(text, u"Last");

    // A mode whose grandparent is not a part leaves the text alone.
    THWFctBlock holder(nullptr);
    auto* stray = new THWPartMode(holder.GetContainer(hfcMessage));
    text = u"unchanged";
    EXPECT_FALSE(stray->GetAltName(text));
    EXPECT_EQ(text, u"unchanged");
    delete stray;
}

} // namespace partinfotests
