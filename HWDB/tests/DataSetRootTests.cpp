// Tests of the data-set root: its display text, constants, containers and their stream, and the steps after loading.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/Expr/HWXMLAttr.h"
#include "HWDB/Records/HWChangeMessage.h"
#include "HWDB/Records/HWRelations.h"
#include "Platform/Streams.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"

#include <algorithm>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace datasetroottests {

using namespace hwdbtest;
using Bo_ns::TObjectsList;

namespace {

// The XML class and relation records are the database's own.
class TRootTest : public THWDBTest {};

} // namespace

TEST_F(TRootTest, DisplayTextAndConstants) {
    THWInfoRoot* root = AddSet(0x0A010203, hdsXMLImport, u"X");
    EXPECT_EQ(root->GetDisplayName(), u"V1.2.3 (X)");
    root->AddDefine(u"", u"MAX", 8);
    root->AddDefine(u"", u"*STAR", 3);
    root->AddDefine(u"", u"GONE", 0x7FFFFFFF);

    EXPECT_TRUE(root->HasConst(u"*"));
    EXPECT_TRUE(root->HasConst(u"*x"));
    EXPECT_TRUE(root->HasConst(u"$$MAX"));
    EXPECT_EQ(root->GetConst(u"$$MAX").Value, 8);
    // A '*' behind the '$' is an ordinary character of the name.
    EXPECT_TRUE(root->HasConst(u"$*STAR"));
    EXPECT_FALSE(root->HasConst(u"$*x"));

    const size_t before = LogCount(u"not defined");
    const TKindedValue star = root->GetConst(u"*");
    EXPECT_EQ(star.Value, 0);
    EXPECT_EQ(star.Kind, hkvFixed);
    EXPECT_EQ(LogCount(u"not defined"), before + 1);

    // The undefined marker counts as not defined everywhere.
    EXPECT_FALSE(root->HasConst(u"GONE"));
    EXPECT_EQ(root->GetConst(u"GONE").Kind, 0);
    const uint32_t hash = HWStringHash(u"GONE");
    EXPECT_EQ(root->GetConstByHash(hash).Kind, 0);
    EXPECT_EQ(root->GetConstByHash(hash).Value, 0x7FFFFFFF);
}

TEST_F(TRootTest, StreamsItsContainersButNotItsChangeMessages) {
    THWInfoRoot* root = AddSet(0x07400000, hdsXMLImport, u"full");
    root->AddDefine(u"", u"MAX", 8);
    root->GetXMLClasses()->Add(Bo_ns::InvalidIndex)->SetID(77, Bo_ns::sidNotify);
    root->GetRelations()->Add(Bo_ns::InvalidIndex)->SetID(78, Bo_ns::sidNotify);
    Platform::TXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(u"<MESSAGE Version=\"3\">m</MESSAGE>"));
    root->AddChangeMessage(doc.DocumentElement());

    const UnicodeString text = root->GetDebugText(&Bo_ns::HWInfoFileVersion);
    size_t last = 0;
    // Empty containers leave no trace in the text; the filled ones come in stream order.
    for (auto name : {u"<Values>", u"<Consts>", u"<Relations>", u"<XMLClasses>"}) {
        const size_t at = text.find(name);
        ASSERT_NE(at, UnicodeString::npos) << Platform::Utf16ToUtf8(name);
        EXPECT_GT(at, last);
        last = at;
    }
    EXPECT_EQ(text.find(u"ChangeMessage"), UnicodeString::npos);

    THWInfoRoot copy(nullptr);
    ASSERT_LE(RoundTrip(*root, copy), 0);
    EXPECT_EQ(copy.GetID(), 0x07400000u);
    EXPECT_EQ(copy.GetRootInfo()->Comment.GetText(), u"full");
    EXPECT_EQ(copy.GetConst(u"MAX").Value, 8);
    EXPECT_EQ(copy.GetXMLClasses()->Size(), 1u);
    EXPECT_EQ(copy.GetRelations()->Size(), 1u);
    EXPECT_EQ(copy.GetChangeMessages()->Size(), 0u);

    // With 0x800 only the four values travel.
    THWInfoRoot valuesOnly(nullptr);
    ASSERT_LE(RoundTrip(*root, valuesOnly, Bo_ns::bffValuesOnly), 0);
    EXPECT_EQ(valuesOnly.GetID(), 0x07400000u);
    EXPECT_EQ(valuesOnly.GetRootInfo()->Comment.GetText(), u"full");
    EXPECT_EQ(valuesOnly.GetConsts()->Size(), 0u);
    EXPECT_EQ(valuesOnly.GetXMLClasses()->Size(), 0u);
}

TEST_F(TRootTest, OldDataSetBorrowsClassesRelationsAndConstantsOfTheNewestWithClasses) {
    THWInfoRoot* newer = AddSet(0x07400000);
    newer->AddDefine(u"", u"NEW", 1);
    newer->GetXMLClasses()->Add(Bo_ns::InvalidIndex)->SetID(5, Bo_ns::sidNotify);
    newer->GetRelations()->Add(Bo_ns::InvalidIndex)->SetID(6, Bo_ns::sidNotify);
    AddSet(0x07500000); // newer still, but without classes

    THWInfoRoot* old = AddSet(0x073EFFFF);
    old->AddDefine(u"", u"OLD", 2);
    THWInfoRoot* own = AddSet(0x073F0000);
    own->AddDefine(u"", u"OWN", 3);

    old->UpgradeAfterRead(nullptr);
    own->UpgradeAfterRead(nullptr);
    EXPECT_EQ(old->GetXMLClasses()->Size(), 1u);
    EXPECT_EQ(old->GetRelations()->Size(), 1u);
    EXPECT_TRUE(old->HasConst(u"NEW"));
    EXPECT_FALSE(old->HasConst(u"OLD"));
    EXPECT_EQ(own->GetXMLClasses()->Size(), 0u);
    EXPECT_TRUE(own->HasConst(u"OWN"));

    // Nothing is copied when no other data set has classes.
    newer->GetXMLClasses()->DeleteAll();
    old->GetXMLClasses()->DeleteAll();
    THWInfoRoot* older = AddSet(0x07000000);
    older->AddDefine(u"", u"KEEP", 4);
    older->UpgradeAfterRead(nullptr);
    EXPECT_TRUE(older->HasConst(u"KEEP"));
    EXPECT_EQ(older->GetRelations()->Size(), 0u);
}

TEST_F(TRootTest, CachingClassDefinitionsRegistersTheFallbackAliasesLastTermWins) {
    THWInfoRoot* root = AddSet(0x07400000);
    root->GetRelations()->AddTerms(u"DATATYPES_FALLBACK", u"", u"FITTERREF");
    root->GetRelations()->AddTerms(u"FITTERREF", u"", u"NO_SUCH_TYPE, HWI_HWFITTER");
    EXPECT_TRUE(root->DoCacheXMLClassDefs());
    auto* broker = Bo_ns::GetClassBroker();
    ASSERT_NE(broker->FindClassByName(u"HWI_HWFITTER"), nullptr);
    EXPECT_EQ(broker->FindClassByName(u"FITTERREF"), broker->FindClassByName(u"HWI_HWFITTER"));
}

TEST_F(TRootTest, ReadingThroughBinary32CachesTheRawBlockAsAReadableStream) {
    THWInfoRoot* root = AddSet(0x07400000);
    root->GetRelations()->AddTerms(u"PORTA", u"", u"PORTB, PORTC");
    root->AddDefine(u"Mode", u"Fast", 2);
    THWInfoRoot copy(nullptr);
    const size_t before = LogCount(u"HWInfo: failed to cache stream for the blockobject!");
    ASSERT_LE(RoundTrip(*root, copy), 0);
    EXPECT_EQ(LogCount(u"HWInfo: failed to cache stream for the blockobject!"), before);
    // The cached stream is a binary32 stream of its own: it reads into an equal data set, and a
    // second read of the same data set caches the same bytes again.
    Platform::TMemoryStream* cached = copy.GetCachedStream();
    ASSERT_NE(cached, nullptr);
    ASSERT_GT(cached->Size(), Bo_ns::BinStreamHeaderSize);
    THWInfoRoot again(nullptr);
    cached->SetPosition(0);
    {
        Bo_ns::TBinaryFilter32 reader(cached, 0, &Bo_ns::HWInfoFileVersion);
        ASSERT_LE(reader.Read(u"BO", &again, false), 0);
    }
    EXPECT_TRUE(again.GetRelations()->HasKeyTerm(u"PORTA", u"PORTC"));
    EXPECT_EQ(again.GetRelations()->Size(), root->GetRelations()->Size());
    EXPECT_EQ(again.GetConsts()->Size(), root->GetConsts()->Size());
    ASSERT_NE(again.GetCachedStream(), nullptr);
    EXPECT_EQ(again.GetCachedStream()->Size(), cached->Size());
    // Filters of another kind hand out no raw bytes.
    Platform::TMemoryStream target;
    Bo_ns::TBinaryFilter32 other(cached, 0, &Bo_ns::HWInfoFileVersion);
    EXPECT_FALSE(other.GetCurrentBOStream(&target, 3, true));
    EXPECT_EQ(target.Size(), 0);
}

// The raw block is the same bytes whether the data set is read from a plain memory stream of
// either kind (handed over where they lie) or from another stream (copied through a buffer).
TEST_F(TRootTest, TheCachedBlockIsTheSameBytesFromEveryKindOfStream) {
    THWInfoRoot* root = AddSet(0x07400000);
    root->GetRelations()->AddTerms(u"PORTA", u"", u"PORTB, PORTC");
    root->AddDefine(u"Mode", u"Fast", 2);
    Platform::TMemoryStream written;
    {
        Bo_ns::TBinaryFilter32 writer(&written, Bo_ns::bffKeepWriteTime, &Bo_ns::HWInfoFileVersion);
        ASSERT_LE(writer.Write(u"BO", root), 0);
    }
    const auto* Bytes = static_cast<const uint8_t*>(written.Memory());
    const std::vector<uint8_t> Whole(Bytes, Bytes + written.Size());
    // A derived stream is not read in place.
    struct TOtherStream : Platform::TMemoryStream {};
    auto CachedFrom = [&](Platform::TStream& Source) {
        Source.Write(Whole.data(), static_cast<int64_t>(Whole.size()));
        Source.SetPosition(0);
        THWInfoRoot copy(nullptr);
        Bo_ns::TBinaryFilter32 reader(&Source, 0, &Bo_ns::HWInfoFileVersion);
        EXPECT_LE(reader.Read(u"BO", &copy, false), 0);
        EXPECT_EQ(Source.Position(), static_cast<int64_t>(Whole.size()));
        Platform::TMemoryStream* cached = copy.GetCachedStream();
        if (cached == nullptr)
            return std::vector<uint8_t>();
        const auto* Cached = static_cast<const uint8_t*>(cached->Memory());
        std::vector<uint8_t> Result(Cached, Cached + cached->Size());
        // The cache's own stream header carries the time it was made: a second may tick between reads.
        if (Result.size() >= 12)
            std::fill(Result.begin() + 8, Result.begin() + 12, uint8_t(0));
        return Result;
    };
    Platform::TMemoryStream plain;
    Bo_ns::TVAQMemoryStream own;
    TOtherStream other;
    const std::vector<uint8_t> FromPlain = CachedFrom(plain);
    ASSERT_GT(FromPlain.size(), static_cast<size_t>(Bo_ns::BinStreamHeaderSize));
    EXPECT_EQ(CachedFrom(own), FromPlain);
    EXPECT_EQ(CachedFrom(other), FromPlain);
    // Past the stream header the cache holds the root's block as it was written.
    const std::vector<uint8_t> Block(FromPlain.begin() + Bo_ns::BinStreamHeaderSize, FromPlain.end());
    EXPECT_NE(std::search(Whole.begin(), Whole.end(), Block.begin(), Block.end()), Whole.end());
}

} // namespace datasetroottests
