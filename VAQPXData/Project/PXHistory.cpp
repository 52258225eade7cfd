// The project diary and its entries.
#include "VAQPXData/Project/PXHistory.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Values/BVarString.h"
#include "VAQPXData/Base/PXSharedTypes.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Global/PXModelClock.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/Project/PXProjectClassIDs.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cstdlib>
#include <cstring>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t LogDebugCode = 0x105;
constexpr uint32_t LogWarningCode = 0x103;

UnicodeString FormatVersion(IVAQPropertyManager*, int32_t Value, const TVAQVarParam&) {
    const auto V = static_cast<uint32_t>(Value);
    return Platform::Format(u"%d.%d.%d.%d", static_cast<int32_t>(V >> 24), static_cast<int32_t>((V >> 16) & 0xFF),
                            static_cast<int32_t>((V >> 8) & 0xFF), static_cast<int32_t>(V & 0xFF));
}

} // namespace

UnicodeString HistoryUserName() {
    using TLookup = Vaqapp::IVAQProgramFacts::TLookup;
    // The platform's display name is read into a buffer of this many characters.
    constexpr size_t DisplayNameCapacity = 256;
    Vaqinfo_ns::TVAQInfoFormatter& Log = Vaqinfo_ns::InfoFormatter();
    const Vaqapp::IVAQProgramFacts::TDisplayNameLookup Lookup = Vaqapp::ProgramFacts().LookupDisplayName();
    switch (Lookup.Outcome) {
    case TLookup::Found: {
        UnicodeString Name = Lookup.Name;
        if (Name.Length() > static_cast<int>(DisplayNameCapacity))
            Name = Name.SubString(1, static_cast<int>(DisplayNameCapacity));
        Log.Print(LogDebugCode, u"History message -> Got username from system. %s; Res: 0x%08x", Name, 1u);
        return Name;
    }
    case TLookup::TooLong:
        Log.Print(LogWarningCode, u"History message -> Got no username from system. User Name is to long!");
        break;
    case TLookup::NoEntry:
        Log.Print(LogWarningCode,
                  u"History message -> Got no username from system. User Name not availabl in requested format!");
        break;
    case TLookup::Failed:
        Log.Print(LogWarningCode, u"History message -> Got no username from system! %s",
                  UnicodeString(Platform::OutsideTextToUtf16(std::strerror(Lookup.Error))));
        break;
    }
    // Then the environment: "USERNAME", else "USER" (the one Linux sets).
    for (const char* Variable : {"USERNAME", "USER"}) {
        const char* Env = std::getenv(Variable);
        if (Env != nullptr && *Env != '\0') {
            const UnicodeString Name(Platform::OutsideTextToUtf16(Env));
            Log.Print(LogDebugCode, u"Got username from environment: %s", Name);
            return Name;
        }
    }
    return u"NO User";
}

uint32_t PXProgramVersion() {
    InitProjectFileVersion();
    return ProjectFileVersion.CurrentFileVersion.GetValue();
}

// ---- entries

THistoryItem::THistoryItem(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
    SetClassInfo(&ClassID_THistoryItem);
    const TPXSharedTypes& Types = PXSharedTypes();
    static tpres VersionPresentation(2, TVAQVarParam(tpres::FormatterParam(&FormatVersion)));
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"TimeStamp", Types.Text16A, taccReadWrite, PresHistoryTime()),
        PropHeld(u"UserName", Types.Text16A),
        PropHeld(u"Message", Types.LongText),
        PropMember(u"PXVersion", FVersion, ttypUInt32, taccReadWrite, &VersionPresentation),
        PropBits<0, 1>(u"Hidden", FFlags, ttypUInt8),
        PropBits<1, 1>(u"Open", FFlags, ttypUInt8),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

IVAQClass* THistoryItem::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Item = new THistoryItem(Parent);
    ClassInfo = Item->GetClassInfo();
    return static_cast<TPXObject*>(Item);
}

int16_t THistoryItem::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [this](TBlockFilter* Sub) { Sub->DoIOPropertyManager(this); });
}

bool THistoryItem::ListSearchProps(TObjectsList& List) {
    if ((FFlags & FlagHidden) != 0)
        return false;
    List.push_back(TListObject(u"Message, UserName, PXVersion"));
    return true;
}

void THistoryItem::AfterAdd() {
    Stamp();
}

UnicodeString THistoryItem::GetTimeStamp() {
    IVAQClass* Value = GetPropValue<IVAQClass*>(u"TimeStamp");
    auto* Text = Value != nullptr ? dynamic_cast<TBBaseStringIntf*>(Value) : nullptr;
    return Text != nullptr ? Text->GetText() : UnicodeString();
}

void THistoryItem::Stamp() {
    SetPropValue(u"TimeStamp", PXLocalStamp(PXModelNow()));
    SetPropValue(u"UserName", HistoryUserName());
}

// ---- the diary

TPXHistory::TPXHistory(IBlockObject* Parent, uint32_t ID)
    : TPXObjectVec(&ClassID_THistoryItem, Parent, ID, u"History", 0) {}

UnicodeString TPXHistory::GetUserNote() {
    auto* Project = dynamic_cast<TPXProject*>(GetProject());
    if (Project == nullptr || !Project->HasProperty(u"UserNote", false))
        return UnicodeString();
    return Project->GetPropText(u"UserNote", nullptr, u"");
}

bool TPXHistory::SetUserNote(const UnicodeString& Note) {
    auto* Project = dynamic_cast<TPXProject*>(GetProject());
    if (Project == nullptr)
        return false;
    return Project->SetPropValue(u"UserNote", Note) >= 0;
}

bool TPXHistory::CommitUserNote() {
    const UnicodeString Note = GetUserNote();
    if (Note.empty())
        return false;
    auto* Project = dynamic_cast<TPXProject*>(GetProject());
    if (Project == nullptr)
        return false;
    Project->AddHistoryMessage(Note, false);
    SetUserNote(UnicodeString());
    return true;
}

THistoryItem* TPXHistory::AddEntry() {
    uint32_t ID = 1;
    if (const uint32_t Count = Size(); Count > 0)
        if (IBlockObject* Last = GetByIndex(Count - 1))
            ID = Last->GetID() + 1;
    while (ID == 0 || GetByIDFast(ID) != nullptr)
        ++ID;
    IBlockObject* Element = CreateElement();
    if (Element == nullptr)
        return nullptr;
    Element->SetID(ID, sidQuiet);
    InsertNewElement(InvalidIndex, Element);
    Element->AfterAdd();
    return dynamic_cast<THistoryItem*>(Element);
}

} // namespace Pxd_ns
