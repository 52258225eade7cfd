// THWStringList and THWStringInfo: entries by key hash, lookups and streaming.
#include "HWDB/Records/HWStringList.h"

#include "HWDB/Core/HWLogCodes.h"

#include "HWDB/Expr/HWXMLAttr.h"
#include "Platform/Format.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

void ReplaceAll(UnicodeString& Text, std::u16string_view From, std::u16string_view To) {
    for (size_t At = Text.find(From); At != UnicodeString::npos; At = Text.find(From, At + To.size()))
        Text.replace(At, From.size(), To);
}
} // namespace

UnicodeString ReplaceHWStringEscapes(UnicodeString Text) {
    ReplaceAll(Text, u"\\n", u"\n");
    ReplaceAll(Text, u"\\t", u"\t");
    ReplaceAll(Text, u"<br>", u"\n");
    return Text;
}

THWStringInfo::THWStringInfo(IBlockObject* Parent) : THWInfo(Parent), FText(this) {}

int16_t THWStringInfo::DoIOObject(TBlockFilter* Filter) {
    Filter->DoIO(u"String", FText, nullptr);
    return Filter->GetResult();
}

THWStringList::THWStringList(IBlockObject* Parent) : THWInfo(Parent), FLanguage(this) {
    FEntries = new THWDBObjectVector(&THWStringInfo::ClassID, this, 2, u"HWString", 0);
}

THWStringList::~THWStringList() {
    delete FEntries;
}

int16_t THWStringList::DoIOObject(TBlockFilter* Filter) {
    AttachIOJob(Filter, GetValuesName(), 1, 0, 0, false);
    Filter->DoIO(u"LangString", FLanguage, nullptr);
    FinishIOJob(Filter);
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Entries = FEntries;
        Filter->DoIONamedBO(u"&Strings", Entries, 2);
    }
    return Filter->GetResult();
}

THWStringInfo* THWStringList::FindEntry(uint32_t Hash) {
    IBlockObject* Found = FEntries->GetByIDFast(Hash);
    return Found != nullptr ? dynamic_cast<THWStringInfo*>(Found) : nullptr;
}

UnicodeString THWStringList::GetString(const UnicodeString& Key) {
    THWStringInfo* Entry = FindEntry(HWStringHash(Key));
    return Entry != nullptr ? Entry->GetText() : Key;
}

bool THWStringList::HasString(uint32_t Hash) {
    return FindEntry(Hash) != nullptr;
}

UnicodeString THWStringList::GetStringByHash(uint32_t Hash) {
    if (THWStringInfo* Entry = FindEntry(Hash))
        return Entry->GetText();
    IHWInfoDB* Database = GetHWInfoDB();
    return Database != nullptr ? GetString(Database->HashToStr(Hash)) : UnicodeString();
}

void THWStringList::SetString(const UnicodeString& Key, const UnicodeString& Text) {
    const uint32_t Hash = HWStringHash(Key);
    THWStringInfo* Entry = FindEntry(Hash);
    if (Entry == nullptr) {
        Entry = dynamic_cast<THWStringInfo*>(FEntries->Add(InvalidIndex));
        if (Entry == nullptr)
            return;
        Entry->SetID(Hash, sidNotify);
    }
    Entry->SetText(Text);
}

void THWStringList::AddString(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWStringList::AddString");
    const UnicodeString Key = NormaliseHWName(GetStringAttribute(this, Node, u"NAME", {}));
    UnicodeString Text = Node.Text();
    const UnicodeString ReferTo = GetStringAttribute(this, Node, u"ReferTo", {}).UpperCase();
    if (!ReferTo.empty()) {
        // The reference is hashed as the keys are, so "$NAME" finds the entry of NAME.
        if (THWStringInfo* Referred = FindEntry(HWStringHash(ReferTo))) {
            Text = Referred->GetText();
        } else {
            const UnicodeString Message = Platform::Format(u"STR %s refers to non-existent %s", Key, ReferTo);
            VAQLog(LogWarning, u"%s", Message);
            if (IHWInfoDB* Database = GetHWInfoDB())
                Database->ReportImportWarning(Message, &Node);
        }
    }
    SetString(Key, ReplaceHWStringEscapes(Text));
}

} // namespace Hwinfo_ns
