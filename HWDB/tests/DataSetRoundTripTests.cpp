// Tests of a whole hand-built data set through binary32: identical values and bytes, values only, and damaged streams.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/Records/HWChangeMessage.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWKeyLogic.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWPartMode.h"
#include "HWDB/Records/HWPatchRouting.h"
#include "HWDB/Records/HWProperty.h"
#include "HWDB/Records/HWResource.h"
#include "Platform/Streams.h"
#include "Platform/XmlDocument.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"

// This file's own names, apart from those of the other test files built with it.
namespace datasetroundtriptests {

using namespace hwdbtest;

namespace {

std::vector<uint8_t> Write(THWInfoRoot& root, uint32_t flags = 0) {
    Platform::TMemoryStream stream;
    // The write time is kept (0), so two writes of one tree give the same bytes at any time.
    Bo_ns::TBinaryFilter32 writer(&stream, flags | Bo_ns::bffKeepWriteTime, &Bo_ns::HWInfoFileVersion);
    EXPECT_LE(writer.Write(u"BO", &root), 0);
    const auto* bytes = static_cast<const uint8_t*>(stream.Memory());
    return std::vector<uint8_t>(bytes, bytes + stream.Size());
}

int16_t Read(const std::vector<uint8_t>& bytes, THWInfoRoot& root, uint32_t flags = 0) {
    Platform::TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
    Bo_ns::TBinaryFilter32 reader(&stream, flags, &Bo_ns::HWInfoFileVersion);
    return reader.Read(u"BO", &root, false);
}

template <class T>
T* Append(THWDBObjectVector* vector, uint32_t id) {
    auto* record = dynamic_cast<T*>(vector->Add(Bo_ns::InvalidIndex));
    EXPECT_NE(record, nullptr);
    record->SetID(id, Bo_ns::sidNotify);
    return record;
}

// Two parts with function blocks holding every kind of built record, plus modes, patches,
// constants and change messages.
void Build(THWInfoRoot& root) {
    THWInfoRootInfo info;
    info.Version = 0x07400102;
    info.Timestamp = 0x5A5A1234;
    info.DataSource = hdsXMLImport;
    info.Comment.SetText(u"hand-built");
    root.SetRootInfo(info);
    root.AddDefine(u"PartType", u"FADER", 7);
    Platform::TXmlDocument doc;
    EXPECT_TRUE(doc.LoadXml(u"<MESSAGE Version=\"3\">root message</MESSAGE>"));
    root.AddChangeMessage(doc.DocumentElement());

    for (int32_t type : {7, 9}) {
        auto* part = Append<THWPartInfo>(root.GetParts(), static_cast<uint32_t>(type));
        part->SetTypeID(type);
        part->SetName(type == 7 ? u"Fader" : u"Router");
        part->SetDefaultLabel(u"F");
        part->SetClass(14);
        part->SetMetaKeyCount(4);
        for (uint32_t blockID : {0u, 1u}) {
            THWFctBlock* block =
                blockID == 0 ? part->GetDefaultFctBlock(0) : Append<THWFctBlock>(part->GetFctBlocks(), 1);
            block->SetConstValue(u"MAX", 8 + static_cast<int32_t>(blockID));
            block->SetResourceValue(u"DSP", -2);
            block->AddResourceRecord(hfcRules)->SetPropValue(u"Condition", UnicodeString(u"$MAX > 2"));
            for (uint32_t k = 1; k <= 3; ++k) {
                auto* key = Append<THWKeyInfo>(block->GetContainer(hfcKeyInfo), k + 16 * blockID);
                key->SetPropValue(u"DefaultText", UnicodeString(u"K"));
                key->SetPropValue(u"Type", k);
            }
            auto* logic = Append<THWLogic>(block->GetContainer(hfcLogic), 1);
            logic->SetPropValue(u"Label", UnicodeString(u"GPO"));
            logic->SetPropValue(u"Type", 29u);
            auto* sub = Append<THWPartCombi>(block->GetContainer(hfcSubPart), 4);
            sub->SetPropValue(u"TypeID", 12u);
            auto* routing = Append<THWRouting>(block->GetContainer(hfcRoutingTable), THWRouting::RoutingID(1, 2));
            routing->SetPropValue(u"Count", 4u);
            auto* message = Append<THWChangeMessage>(block->GetContainer(hfcMessage), 5 + blockID);
            message->SetPropValue(u"Message", UnicodeString(u"changed"));
        }
        auto* mode = Append<THWPartMode>(part->GetPartModes(), 1);
        mode->SetPropValue(u"Name", UnicodeString(u"Both"));
        mode->SetPropValue(u"ActiveFctBlockBits", 3u);
        auto* patch = Append<THWPatch>(part->GetPatches(), 1);
        patch->SetPropValue(u"FromRev", 0x7A000u);
        auto* property = Append<THWProperty>(part->GetProperties(), 1);
        property->SetPropValue(u"DWIndex", 3u);
        property->SetBitSize(4);
        property->SetPropValue(u"PropText", UnicodeString(u"Gain"));
        part->CalcKeyAddressRange();
    }
}

} // namespace

TEST_F(THWDBTest, HandBuiltDataSetRoundTripsWithIdenticalValuesAndBytes) {
    THWInfoRoot root(nullptr);
    Build(root);
    const std::vector<uint8_t> bytes = Write(root);

    THWInfoRoot copy(nullptr);
    ASSERT_LE(Read(bytes, copy), 0);
    EXPECT_EQ(copy.GetDebugText(&Bo_ns::HWInfoFileVersion), root.GetDebugText(&Bo_ns::HWInfoFileVersion));
    EXPECT_EQ(Write(copy), bytes);
    EXPECT_EQ(copy.GetChangeMessages()->Size(), 0u);
    auto* part = dynamic_cast<THWPartInfo*>(copy.GetParts()->GetByIDFast(9));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetPartModes()->Size(), 2u);
    EXPECT_EQ(part->GetFctBlockConst(0b10, u"max").Value, 9);
    EXPECT_EQ(part->CountUniqueElems(hfcKeyInfo, 0b11, nullptr), 6);

    // With 0x800 every record writes only its values: the parts stay behind.
    THWInfoRoot valuesOnly(nullptr);
    ASSERT_LE(Read(Write(root, Bo_ns::bffValuesOnly), valuesOnly, Bo_ns::bffValuesOnly), 0);
    EXPECT_EQ(valuesOnly.GetParts()->Size(), 0u);
    EXPECT_EQ(valuesOnly.GetRootInfo()->Comment.GetText(), u"hand-built");
}

TEST_F(THWDBTest, DamagedDataSetStreamsFailCleanly) {
    vaqtest::TWatchdog watchdog(std::chrono::seconds(300));
    // The read results are checked, not the log: below the debug level the 800 damaged reads do not each format a
    // debug line for every failed block (the bad-input tables of the other tests read theirs at that level).
    log.reset();
    log = std::make_unique<vaqtest::TLogCapture>(0x3104);
    THWInfoRoot root(nullptr);
    Build(root);
    const std::vector<uint8_t> bytes = Write(root);
    // Every truncation is an error; the step keeps the run short on large streams.
    const size_t step = std::max<size_t>(1, bytes.size() / 400);
    for (size_t length = 0; length < bytes.size(); length += step) {
        THWInfoRoot copy(nullptr);
        EXPECT_GE(Read(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)), copy),
                  Bo_ns::bfrFirstError)
            << "truncated at " << length;
    }
    // Flipped bytes and huge counts never crash or hang; whatever they give is an answer.
    for (size_t at = 0; at < bytes.size(); at += std::max<size_t>(1, bytes.size() / 200)) {
        for (uint8_t value : {uint8_t{0xFF}, uint8_t{0x7F}}) {
            std::vector<uint8_t> damaged = bytes;
            damaged[at] ^= value;
            THWInfoRoot copy(nullptr);
            Read(damaged, copy);
        }
    }
}

} // namespace datasetroundtriptests
