// The TFT control: class selection by element type, texts, geometry, copy and paste, stream, and its roles as key
// carrier, encoder and id provider.
#include "VAQPXData/TFT/TFTControl.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/XMLClassDef.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Keys/KFCatalogue.h"
#include "VAQPXData/TFT/TFTSupport.h"
#include "VAQPXData/TFT/TFTView.h"
#include "VAQPXData/TFT/TFTViewGeometry.h"
#include "VAQUtil/VAQSync.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {
// The kind of the project's global id items whose default stands for "no view type".
constexpr uint32_t TFTViewTypeKind = 27;
// The key function that shows a container's pages in turn.
constexpr uint32_t TFTShowContainerFunction = 0xA001;
// Set while the next control made on this thread is to start without an XML class.
thread_local bool TFTControlWithoutClass = false;
} // namespace

uint8_t TFTButtonGridCount(int32_t Side, int32_t Button, int32_t Space) {
    const int64_t Width = std::max<int64_t>(1, Button);
    const int64_t Step = std::max<int64_t>(1, static_cast<int64_t>(Space) + Width);
    uint32_t Count = 0;
    for (int64_t Start = 0; Start + Width < Side && Count < 255; Start += Step)
        ++Count;
    return static_cast<uint8_t>(Count);
}

TTFTControl::TTFTControl(IBlockObject* Parent) : TPXXMLObject(Parent, 0, StartClassKey(), true, 2) {
    if (const TObjectIDSchema* Schema = FindNamedIDScheme(u"TFT Elements")) {
        IPXProject* Project = GetProject();
        IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
        ITFTView* View = GetView();
        IItemIDProviding* ViewProviding = View != nullptr ? View->GetItemIDProviding() : nullptr;
        FItemIDProvider.emplace(this, ViewProviding != nullptr ? ViewProviding->GetItemIDProvider() : nullptr, Register,
                                Schema, CachedCast<IIDSpace>(Parent));
        if (Register != nullptr)
            FItemIDProvider->Register();
    }
    SetClassID(FindPXClassID("TTFTControl"));
    // Made without a class, the control declares its own properties once the class is built (`SelectClassOf`).
    FOwnPending = GetXMLClassName(false).empty();
    if (!FOwnPending)
        DeclareOwnProperties();
    SetElemName(u"TFTCONTROL");
}

void TTFTControl::DeclareOwnProperties() {
    TVAQPropertyInfoTypesEx Props[] = {
        PropFunc<&TTFTControl::ReadTypeString>(u"TypeString", this, ttypText127),
        PropFunc<&TTFTControl::ReadSizeInfo>(u"SizeInfo", this, ttypText127),
        PropFunc<&TTFTControl::ReadPPMSourceType>(u"PPMSourcetype", this, ttypUInt32),
        PropMember(u"ZLevel", FZLevel, ttypUInt32),
    };
    AddProperties(Props);
}

TTFTControl::~TTFTControl() {
    if (FFaderSelRegistered)
        if (IPXProject* Project = GetProject())
            Project->RemoveObjectAfterLoadProc(FaderSelVersion, &FixFaderSelProc, static_cast<TPXObject*>(this));
    FStoredRect.reset();
    if (FItemIDProvider)
        FItemIDProvider->Withdraw();
}

IVAQClass* TTFTControl::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TTFTControl(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

TTFTControl::TMadeWithoutClass::TMadeWithoutClass() : FBefore(TFTControlWithoutClass) {
    TFTControlWithoutClass = true;
}

TTFTControl::TMadeWithoutClass::~TMadeWithoutClass() {
    TFTControlWithoutClass = FBefore;
}

UnicodeString TTFTControl::StartClassKey() {
    const bool Without = TFTControlWithoutClass;
    TFTControlWithoutClass = false;
    return Without ? UnicodeString() : UnicodeString(GenericClassKey);
}

// ---- property access

uint32_t TTFTControl::Number(std::u16string_view Name, uint32_t Default) {
    return TFTNumber(this, Name, Default);
}

bool TTFTControl::Has(std::u16string_view Name) {
    return HasProperty(Name, false);
}

bool TTFTControl::Loading() {
    return GetIOJob() != nullptr;
}

template <class I>
I* TTFTControl::ObjectProperty(std::u16string_view Name) {
    if (!Has(Name))
        return nullptr;
    IVAQClass* Object = GetPropValue<IVAQClass*>(Name);
    return Object != nullptr ? dynamic_cast<I*>(Object) : nullptr;
}

ILogicProviderID* TTFTControl::GetLogicProviderID() {
    return ObjectProperty<ILogicProviderID>(u"LPID");
}

IPotProviderID* TTFTControl::GetPotProviderID() {
    return ObjectProperty<IPotProviderID>(u"PotProviderID");
}

IKey* TTFTControl::GetKey() {
    return GetElemType() == tfteButton ? ObjectProperty<IKey>(u"KeyData") : nullptr;
}

IItemIDProvider* TTFTControl::GetItemIDProvider() {
    return FItemIDProvider ? &*FItemIDProvider : nullptr;
}

// ---- class selection

bool TTFTControl::SetElemType(uint16_t Type) {
    const int32_t Result = SetPropValue<uint16_t>(u"ElemType", Type);
    UpdateXMLClass();
    return Result != 0;
}

uint16_t TTFTControl::GetElemType() {
    return static_cast<uint16_t>(Number(u"ElemType", tfteGeneric));
}

UnicodeString TTFTControl::ClassKeyOf(uint16_t Type) {
    UnicodeString Name;
    IPXHWDBPort* Port = GetHWDBPort();
    if (Port == nullptr || !Port->GetListText(u"TFT_ELEMENT_TYPE", static_cast<int32_t>(Type), Name) || Name.empty())
        return GenericClassKey;
    const UnicodeString Prefix = u"TFT_ELEMENT_TYPE.";
    return Name.UpperCase().rfind(Prefix, 0) == 0 ? Name : Prefix + Name;
}

void TTFTControl::ApplyClassFlags() {
    if (const TXMLClassDef* Def = GetXMLClassDef()) {
        const auto Flags = static_cast<uint16_t>(Def->GetFlags());
        SetIOParam(&Flags);
    }
}

void TTFTControl::SelectClassOf(uint16_t Type) {
    const UnicodeString Current = GetXMLClassName(false);
    const UnicodeString Key = ClassKeyOf(Type);
    if (Key.UpperCase() != Current.UpperCase()) {
        SetXMLClass(Key);
        if (GetXMLClassDef() == nullptr)
            SetXMLClass(Current.empty() ? UnicodeString(GenericClassKey) : Current);
        ApplyClassFlags();
    }
    if (!FOwnPending)
        return;
    FOwnPending = false;
    const size_t Built = GetPropertyList().size();
    DeclareOwnProperties();
    ListAsSwitched(Built);
}

void TTFTControl::ListAsSwitched(size_t Built) {
    static const UnicodeString GenericName = UnicodeString(GenericClassKey).UpperCase();
    IVAQXMLDefinitionProvider* Registry = GetXMLClassRegistry();
    TGlobalDefBuffer* Buffer = Registry != nullptr ? Registry->GetClassDefBuffer() : nullptr;
    const TXMLClassDef* Generic = Buffer != nullptr ? Buffer->Find(GenericName) : nullptr;
    constexpr size_t NotShared = SIZE_MAX;
    // The place among the generic class's properties of a property of the class, when that class has it too.
    const auto GenericPlace = [Generic](const IVAQPropertyIntern* Property) {
        if (Generic == nullptr)
            return NotShared;
        const uint16_t GroupID = Property->GetGroupID();
        const auto Tag = static_cast<uint32_t>(Property->GetTag());
        size_t Place = 0;
        for (const auto& [Number, Group] : Generic->GetGroups())
            for (const auto& Def : Group->Definitions) {
                if (!Group->IsVector() && Group->Id == GroupID && Def->UniqueID == Tag)
                    return Place;
                ++Place;
            }
        return NotShared;
    };
    Vaqutil_ns::TBAutoLock Lock(&GetPropertyLock(), 1, "TTFTControl::ListAsSwitched");
    const TPropertyList& Listed = GetPropertyList();
    const size_t Classed = std::min(Built, Listed.size());
    // The class's properties: those the generic class has first, in its order, then the others as they are.
    std::vector<std::pair<size_t, IVAQPropertyIntern*>> Placed;
    Placed.reserve(Classed);
    for (size_t Index = 0; Index < Classed; ++Index)
        Placed.emplace_back(GenericPlace(Listed[Index]), Listed[Index]);
    std::stable_sort(Placed.begin(), Placed.end(), [](const auto& A, const auto& B) {
        return A.first != NotShared && (B.first == NotShared || A.first < B.first);
    });
    const size_t SharedCount = static_cast<size_t>(
        std::count_if(Placed.begin(), Placed.end(), [](const auto& Entry) { return Entry.first != NotShared; }));
    // The shared properties at the head of the list in their order stay; what follows them in the order goes to the
    // end: the rest of the shared ones (when out of order) and the own ones, then the class's others.
    size_t Head = 0;
    while (Head < SharedCount && Placed[Head].second == Listed[Head])
        ++Head;
    std::vector<IVAQPropertyIntern*> Moved;
    for (size_t Index = Head; Index < SharedCount; ++Index)
        Moved.push_back(Placed[Index].second);
    if (Head < SharedCount)
        for (size_t Index = Classed; Index < Listed.size(); ++Index)
            Moved.push_back(Listed[Index]);
    for (size_t Index = SharedCount; Index < Placed.size(); ++Index)
        Moved.push_back(Placed[Index].second);
    for (IVAQPropertyIntern* Property : Moved) {
        RemoveProperty(Property);
        InsertPropertyIntern(Property->GetGroupID(), Property);
    }
}

void TTFTControl::UpdateXMLClass() {
    FShortName.clear();
    UnicodeString Key = GenericClassKey;
    if (Has(u"ElemType")) {
        Key = ClassKeyOf(GetElemType());
        if (IVAQPropertyManager* Record = TFTReferencedRecord(*this, u"ElemType"))
            FShortName = Record->GetPropText(u"ShortName", nullptr, u"");
    }
    const UnicodeString Current = GetXMLClassName(false);
    if (Key.UpperCase() == Current.UpperCase())
        return;
    // The values both classes have survive the switch.
    struct TKept {
        UnicodeString Name;
        TVAQPropertyData Value;
    };
    std::vector<TKept> Kept;
    if (const TXMLClassDef* Def = GetXMLClassDef())
        for (const auto& [GroupNumber, Group] : Def->GetGroups())
            for (const auto& Prop : Group->Definitions) {
                TVAQPropertyData Value;
                if (!GetPropData(Prop->Name, Value) || Value.GetKind() == pdkObject || Value.GetKind() == pdkPointer)
                    continue;
                Kept.push_back({Prop->Name, Value});
            }
    SetXMLClass(Key);
    if (GetXMLClassDef() == nullptr)
        SetXMLClass(Current);
    ApplyClassFlags();
    for (const TKept& Value : Kept)
        if (Has(Value.Name) && Value.Name != u"ElemType")
            SetPropData(Value.Name, Value.Value);
    if (IVAQPropertyManager* Record = TFTReferencedRecord(*this, u"ElemType"))
        FShortName = Record->GetPropText(u"ShortName", nullptr, u"");
}

IBlockObject* TTFTControl::GetElemTypeRecord() {
    IVAQPropertyManager* Record = TFTReferencedRecord(*this, u"ElemType");
    return Record != nullptr ? dynamic_cast<IBlockObject*>(Record) : nullptr;
}

// ---- texts

ITFTView* TTFTControl::GetView() {
    IBlockObject* Vector = GetParent();
    IBlockObject* View = Vector != nullptr ? Vector->GetParent() : nullptr;
    return View != nullptr ? dynamic_cast<ITFTView*>(View) : nullptr;
}

ITFTScheme* TTFTControl::GetScheme() {
    ITFTView* View = GetView();
    return View != nullptr ? View->GetScheme() : nullptr;
}

namespace {

UnicodeString ViewLabel(ITFTView* View) {
    auto* Object = View != nullptr ? dynamic_cast<TPXObject*>(View->GetObject()) : nullptr;
    return Object != nullptr ? Object->GetLabel() : UnicodeString();
}

IVAQPropertyManager* RecordOf(TTFTControl& Control) {
    IBlockObject* Record = Control.GetElemTypeRecord();
    return Record != nullptr ? dynamic_cast<IVAQPropertyManager*>(Record) : nullptr;
}

} // namespace

TBBaseStringIntf* TTFTControl::GetLabelObject() {
    if (IKey* Key = GetKey())
        if (IPXObject* KeyObject = Key->AsPXObject())
            if (auto* Edit = dynamic_cast<TPXObject*>(KeyObject))
                return Edit->GetLabelObject();
    if (Has(u"Label"))
        if (auto* Text = dynamic_cast<TBBaseStringIntf*>(GetPropValue<IVAQClass*>(u"Label")))
            return Text;
    return TPXObject::GetLabelObject();
}

UnicodeString TTFTControl::GetDefaultLabel() {
    UnicodeString Text = GetLabelObject() != nullptr ? UnicodeString(GetLabelObject()->GetText()) : UnicodeString();
    if (Text.empty())
        if (IVAQPropertyManager* Record = RecordOf(*this))
            Text = Record->GetPropText(u"DefaultLabel", nullptr, u"");
    switch (GetElemType()) {
    case tfteButton:
        Text = Platform::Format(u"Key %d", static_cast<int32_t>(GetID()));
        if (IKey* Key = GetKey())
            Text = Key->GetKeyLabel();
        break;
    case tfteContainer:
        Text = Platform::Format(u"%s.(Container %u)", ViewLabel(GetView()), GetID());
        break;
    default:
        break;
    }
    return Text;
}

UnicodeString TTFTControl::GetDisplayName() {
    UnicodeString Text = Platform::Format(u"%s %s", FShortName, ViewLabel(GetView()));
    if (Has(u"Label"))
        if (const UnicodeString Label = GetPropText(u"Label", nullptr, u""); !Label.empty())
            Text += u"." + Label;
    return Text;
}

UnicodeString TTFTControl::GetKeyIDStr() {
    return Platform::Format(u"%s.Key %d", ViewLabel(GetView()), static_cast<int32_t>(GetID()));
}

bool TTFTControl::ReadTypeString(TVAQPropertyData& Value) {
    IVAQPropertyManager* Record = RecordOf(*this);
    const UnicodeString Name = Record != nullptr ? Record->GetPropText(u"Name", nullptr, u"") : UnicodeString();
    IBOBaseVector* Controls = dynamic_cast<IBOBaseVector*>(GetParent());
    const int32_t Index = Controls != nullptr ? Controls->GetIndexOf(this) : -1;
    Value = TVAQPropertyData(
        std::u16string_view(Platform::Format(u"%s (ID%u/Idx%u)", Name, GetID(), static_cast<uint32_t>(Index))));
    return true;
}

bool TTFTControl::ReadSizeInfo(TVAQPropertyData& Value) {
    const auto Left = static_cast<int32_t>(Number(u"Left", 0));
    const auto Top = static_cast<int32_t>(Number(u"Top", 0));
    const auto Width = static_cast<int32_t>(Number(u"WIDTH", 0));
    const auto Height = static_cast<int32_t>(Number(u"HEIGHT", 0));
    UnicodeString Text = Platform::Format(u"Position: %d x %d, Size: %d x %d", Left, Top, Width, Height);
    if (GetElemType() == tftePicture)
        Text += Platform::Format(u"(%u x %u px)", static_cast<uint32_t>(Width) * 5, static_cast<uint32_t>(Height) * 5);
    Value = TVAQPropertyData(std::u16string_view(Text));
    return true;
}

bool TTFTControl::ReadPPMSourceType(TVAQPropertyData& Value) {
    uint32_t Type = 0;
    const uint16_t Elem = GetElemType();
    if ((Elem == tftePPM || Elem == tftePPMLU || Elem == tftePPM51) && Has(u"leveldetect"))
        if (IVAQPropertyManager* Detect = TFTReferencedRecord(*this, u"leveldetect"))
            if (Detect->HasProperty(u"Mode"))
                Type = TFTNumber(Detect, u"Mode", 0) == 2 ? 2 : 1;
    Value = TVAQPropertyData(Type);
    return true;
}

bool TTFTControl::ReadContainerTypeIntention(TVAQPropertyData& Value) {
    uint8_t Intention = 1;
    if (IVAQPropertyManager* Type = TFTReferencedRecord(*this, u"ContainerTypeID"))
        if (Type->HasProperty(u"Intention"))
            Intention = static_cast<uint8_t>(TFTNumber(Type, u"Intention", 1));
    Value = TVAQPropertyData(Intention);
    return true;
}

int32_t TTFTControl::GetColorIndex(const UnicodeString& Name) {
    const UnicodeString Property = Name + u".__color_idx";
    if (!Has(Property))
        return 1;
    return static_cast<int32_t>(Number(Property, 1));
}

int32_t TTFTControl::GetStackIndex() {
    IBOBaseVector* Controls = dynamic_cast<IBOBaseVector*>(GetParent());
    if (Controls == nullptr)
        return 0;
    return static_cast<int32_t>(Controls->Size()) - Controls->GetIndexOf(this);
}

// ---- geometry

Platform::TPoint TTFTControl::GetPosition() {
    return {static_cast<int32_t>(static_cast<uint16_t>(Number(u"Left", 0))),
            static_cast<int32_t>(static_cast<uint16_t>(Number(u"Top", 0)))};
}

bool TTFTControl::SetPosition(int32_t X, int32_t Y) {
    const int32_t A = SetPropValue<uint16_t>(u"Left", static_cast<uint16_t>(X));
    const int32_t B = SetPropValue<uint16_t>(u"Top", static_cast<uint16_t>(Y));
    return A != 0 || B != 0;
}

Platform::TPoint TTFTControl::GetSize() {
    return {static_cast<int32_t>(static_cast<uint16_t>(Number(u"Width", 0))),
            static_cast<int32_t>(static_cast<uint16_t>(Number(u"Height", 0)))};
}

bool TTFTControl::SetSize(int32_t Width, int32_t Height) {
    const int32_t A = SetPropValue<uint16_t>(u"Width", static_cast<uint16_t>(Width));
    const int32_t B = SetPropValue<uint16_t>(u"Height", static_cast<uint16_t>(Height));
    return A != 0 || B != 0;
}

Platform::TRect TTFTControl::GetRect(int32_t Mode) {
    if (FStoredRect && (Mode == 0 || Mode == 1))
        return *FStoredRect;
    const Platform::TPoint Position = GetPosition();
    const Platform::TPoint Size = GetSize();
    return {Position.x, Position.y, Position.x + Size.x, Position.y + Size.y};
}

bool TTFTControl::SetRect(const Platform::TRect& Rect) {
    const bool A = SetPosition(Rect.left, Rect.top);
    const bool B = SetSize(Rect.Width(), Rect.Height());
    return A || B;
}

void TTFTControl::SetStoredRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    if (!FStoredRect)
        FStoredRect = std::make_unique<Platform::TRect>();
    *FStoredRect = {Left, Top, Right, Bottom};
}

namespace {

bool PointIn(const Platform::TRect& Rect, int32_t X, int32_t Y) {
    return Rect.left <= X && X < Rect.right && Rect.top <= Y && Y < Rect.bottom;
}

} // namespace

bool TTFTControl::IsInsideRect(const Platform::TRect& Rect) {
    const Platform::TRect Own = GetRect(0);
    return PointIn(Rect, Own.left, Own.top) && PointIn(Rect, Own.right, Own.bottom);
}

bool TTFTControl::IntersectsRect(const Platform::TRect& Rect) {
    return !Platform::IntersectRect(GetRect(0), Rect).IsEmpty();
}

bool TTFTControl::IsResizable() {
    IVAQPropertyManager* Record = RecordOf(*this);
    if (Record == nullptr)
        return false;
    const auto Limit = [Record](const char16_t* Name) { return static_cast<uint16_t>(TFTNumber(Record, Name, 0)); };
    return Limit(u"MinWidth") != Limit(u"MaxWidth") || Limit(u"MinHeight") != Limit(u"MaxHeight");
}

bool TTFTControl::ScaleGeometry(int32_t OldWidth, int32_t NewWidth, int32_t OldHeight, int32_t NewHeight, bool Force,
                                bool ScaleEdges) {
    Platform::TRect Rect = GetRect(0);
    if (!Force && Rect.left != 0 && Rect.top != 0)
        return false;
    if (OldWidth == 0 || OldHeight == 0)
        return false;
    Rect.left = Rect.left * NewWidth / OldWidth;
    Rect.top = Rect.top * NewHeight / OldHeight;
    if (ScaleEdges || Rect.left != 0)
        Rect.right = Rect.right * NewWidth / OldWidth;
    if (ScaleEdges || Rect.top != 0)
        Rect.bottom = Rect.bottom * NewHeight / OldHeight;
    return SetRect(Rect);
}

bool TTFTControl::CanScale(int32_t OldWidth, int32_t NewWidth, int32_t OldHeight, int32_t NewHeight, bool& CanMove,
                           bool& CanResize) {
    IVAQPropertyManager* Record = RecordOf(*this);
    const bool MoveAsked = CanMove && Record != nullptr;
    CanResize = CanResize && Record != nullptr;
    if (OldWidth == 0 || OldHeight == 0) {
        CanMove = false;
        CanResize = false;
        return false;
    }
    const Platform::TRect Old = GetRect(0);
    const Platform::TRect Rect{Old.left * NewWidth / OldWidth, Old.top * NewHeight / OldHeight,
                               Old.right * NewWidth / OldWidth, Old.bottom * NewHeight / OldHeight};
    ITFTView* View = GetView();
    const bool FitsX = View != nullptr && View->GetWidth() > Rect.right;
    const bool FitsY = View != nullptr && View->GetHeight() > Rect.bottom;
    if (CanResize) {
        const auto Limit = [Record](const char16_t* Name) { return static_cast<int32_t>(TFTNumber(Record, Name, 0)); };
        const bool Changed = Rect.Width() != Old.Width() || Rect.Height() != Old.Height();
        CanResize = Changed && Limit(u"MinWidth") <= Rect.Width() && Rect.Width() <= Limit(u"MaxWidth") &&
                    Limit(u"MinHeight") <= Rect.Height() && Rect.Height() <= Limit(u"MaxHeight");
    }
    CanMove = (MoveAsked && FitsX && FitsY && CanResize && OldWidth >= NewWidth && OldHeight >= NewHeight) ||
              (FitsX && FitsY && OldWidth <= NewWidth && OldHeight <= NewHeight);
    return CanMove;
}

// ---- copy and paste

int32_t TTFTControl::CopyPropertiesFrom(IVAQEditObject* SourceEdit) {
    auto* Source = SourceEdit != nullptr ? dynamic_cast<TTFTControl*>(SourceEdit) : nullptr;
    if (Source == nullptr || Source == this)
        return 0;
    const uint16_t Type = Source->GetElemType();
    const uint32_t SourceID = Source->GetID();
    ITFTView* SourceView = Source->GetView();
    ITFTView* OwnView = GetView();
    CopyFrom(Source, nullptr);
    UpdateXMLClass();
    if (SourceView != OwnView) {
        IBOBaseVector* Controls = OwnView != nullptr ? OwnView->GetControls() : nullptr;
        if (Controls != nullptr && Controls->GetByID(SourceID) == nullptr && FItemIDProvider)
            FItemIDProvider->SetIDEx(SourceID, true);
    } else {
        const auto Shift = [](int32_t Start, int32_t Size) {
            if (TFTRasterSize - Size < 2)
                return 0;
            return Start + Size < TFTRasterSize ? 2 : -2;
        };
        const Platform::TPoint Position = GetPosition();
        const Platform::TPoint Size = GetSize();
        SetPosition(Position.x + Shift(Position.x, Size.x), Position.y + Shift(Position.y, Size.y));
    }
    switch (Type) {
    case tfteButton:
        if (ILogicProviderID* Logic = GetLogicProviderID())
            Logic->Deduplicate();
        break;
    case tfteUpDown:
        if (IPotProviderID* Pot = GetPotProviderID())
            if (Pot->Reallocate())
                Pot->GetOrInsertEncoder(u"UpDown", false);
        break;
    case tfteContainer:
        if (IItemIDProvider* Range = ObjectProperty<IItemIDProvider>(u"ContainerIDProvider")) {
            IPXObject* View = OwnView != nullptr ? OwnView->GetObject() : nullptr;
            const uint32_t ViewID = View != nullptr ? View->AsBlockObject()->GetID() : 0;
            Range->SetIDEx((ViewID << 16) + GetID(), true);
        }
        break;
    default:
        break;
    }
    LocalizeIDs(false);
    return 1;
}

// ---- stream

void TTFTControl::FixFaderSelProc(void* Object, TPXProject*) {
    FixPFaderSel(static_cast<TPXObject*>(Object));
}

void TTFTControl::ResetOpt7Proc(void* Object, TPXProject*) {
    auto* Control = dynamic_cast<TTFTControl*>(static_cast<TPXObject*>(Object));
    if (Control != nullptr && Control->GetElemType() == tfteCompressor && Control->Has(u"opt7"))
        Control->SetPropValue<uint32_t>(u"opt7", 0);
}

void TTFTControl::RegisterAfterLoad(TBlockFilter* Filter) {
    IPXProject* Project = GetProject();
    if (Project == nullptr)
        return;
    void* Self = static_cast<TPXObject*>(this);
    if (!FFaderSelRegistered)
        FFaderSelRegistered = Project->AddObjectAfterLoadProc(FaderSelVersion, &FixFaderSelProc, Self);
    if (Filter->IsFileVersionLess(Opt7Version))
        Project->AddObjectAfterLoadProc(FaderSelVersion, &ResetOpt7Proc, Self);
}

int16_t TTFTControl::DoIOObject(TBlockFilter* Filter) {
    const int16_t Result = TPXXMLObject::DoIOObject(Filter);
    if (Filter->GetState() == bfsReading) {
        if (Result < bfrFirstError)
            UpdateXMLClass();
        RegisterAfterLoad(Filter);
    }
    return Result;
}

// ---- roles

int32_t TTFTControl::GetEncoderKind() {
    int32_t Kind = 0;
    if (IPotProviderID* Pot = GetPotProviderID())
        Pot->GetPotKind(Kind);
    return Kind;
}

int32_t TTFTControl::UpdateKeysProvider() {
    IKey* Key = GetKey();
    IPXObject* Object = Key != nullptr ? Key->AsPXObject() : nullptr;
    if (Object == nullptr)
        return 0;
    Object->AsBlockObject()->SetID(4, sidQuiet);
    return 1;
}

bool TTFTControl::KeyFunctionAllowed(uint8_t Number, uint16_t Function) {
    if (Number == 0)
        return false;
    if (Function == 0)
        return true;
    IKey* Key = GetOrInsertKey(Number, 0);
    if (Key == nullptr)
        return false;
    return Keyfunctions_ns::IsKeyFunctionAllowedFor(Pxd_ns::GetKeyFunctionCatalogue(), Function, this, Key,
                                                    static_cast<int32_t>(CarrierType));
}

int32_t TTFTControl::GetCarrierMode() {
    ITFTView* View = GetView();
    IVAQPropertyManager* Props =
        View != nullptr && View->GetObject() != nullptr ? View->GetObject()->AsPropertyManager() : nullptr;
    return TFTNumber(Props, u"ViewTypeIntention", 0) != 0 ? 1 : 2;
}

void TTFTControl::UpdateEncoderEntry(const UnicodeString& Name) {
    if (IPotProviderID* Pot = GetPotProviderID())
        Pot->GetOrInsertEncoder(Name, false);
}

void TTFTControl::HardwareHookA() {
    if (Has(u"PotProviderID"))
        if (IPotProviderID* Pot = GetPotProviderID())
            Pot->RemoveEncoder();
}

void TTFTControl::HardwareHookB() {
    if (Has(u"PotProviderID"))
        UpdateEncoderEntry(GetLabel());
}

void TTFTControl::LinkButtonToPageKey(int16_t FirstProvider) {
    if (static_cast<uint8_t>(GetElemType()) == tfteButton) {
        const auto ButtonID = static_cast<uint8_t>(Number(u"ButtonID", 0));
        ILogicProviderID* Logic = GetLogicProviderID();
        ITFTView* View = GetView();
        IKeyCarrier* Page = View != nullptr ? View->GetKeyCarrier() : nullptr;
        IKey* PageKey = Page != nullptr ? Page->GetKeyByID(ButtonID) : nullptr;
        IKey* Own = ObjectProperty<IKey>(u"KeyData");
        if (PageKey != nullptr) {
            if (Own != nullptr && Own->AsPXObject() != nullptr && PageKey->AsPXObject() != nullptr)
                Own->AsPXObject()->AsBlockObject()->CopyFrom(PageKey->AsPXObject()->AsBlockObject(), nullptr);
            if (Number(u"viewtype", 0) == 1) {
                if (ILogicIDProviding* KeyIDs = PageKey->AsLogicIDProviding())
                    if (KeyIDs->GetLogicProviderCount(0) != 0)
                        if (ILogicProviderID* KeyProvider = KeyIDs->GetLogicProvider(0, 0))
                            KeyProvider->SetBase(0, false, false);
                if (Logic != nullptr) {
                    Logic->SetBase(static_cast<uint16_t>(FirstProvider + ButtonID - 1), false, false);
                    Logic->SetCount(1, false, false);
                }
            }
        } else if (Logic != nullptr) {
            Logic->SetCount(0, false, true);
            Logic->SetCount(1, false, true);
        }
    }
    SetPropValue<uint16_t>(u"PFaderSel", 16636);
}

void TTFTControl::MapProvidedIDs(ITFTControl* Source, ITFTImportExportControl* Control) {
    if (Source == nullptr || Control == nullptr)
        return;
    const uint16_t Type = GetElemType();
    if (Control->GetMode() == 1) {
        IPXObject* From = Source->AsPXObject();
        if (From != nullptr && From != this) {
            CopyFrom(From->AsBlockObject(), nullptr);
            UpdateXMLClass();
        }
        const uint16_t Copied = GetElemType();
        if (Copied == tfteButton) {
            if (ILogicProviderID* Logic = GetLogicProviderID()) {
                const uint16_t Noted = Logic->GetAddress();
                Logic->Deduplicate();
                IKey* Key = GetKey();
                Control->SetResult(3, Noted & ~0x2000u, 2, Key != nullptr ? Key->AsPXObject() : nullptr);
            }
        } else if (Copied == tfteUpDown) {
            if (IPotProviderID* Pot = GetPotProviderID()) {
                const uint16_t Noted = Pot->GetPotAddr();
                Pot->Reallocate();
                IEncoder* Encoder = Pot->GetEncoder();
                Control->SetResult(4, Noted, 2, Encoder != nullptr ? Encoder->GetEncoderObject() : nullptr);
            }
        }
        LocalizeIDs(true);
    } else if (Control->GetMode() == 0) {
        if (Type == tfteButton) {
            if (ILogicProviderID* Logic = GetLogicProviderID()) {
                const uint32_t Value = Logic->GetAddress() & ~0x2000u;
                Control->SetElem(3, Value, 2);
                Control->SetResult(3, Value, 2, nullptr);
            }
        } else if (Type == tfteUpDown) {
            if (IPotProviderID* Pot = GetPotProviderID()) {
                const uint32_t Value = Pot->GetPotAddr();
                Control->SetElem(4, Value, 2);
                Control->SetResult(4, Value, 2, nullptr);
            }
        }
    }
}

void TTFTControl::ResetAll() {
    const uint16_t Type = GetElemType();
    if (IKey* Key = GetKey())
        if (auto* Object = dynamic_cast<TPXObject*>(Key->AsPXObject()))
            Object->InitValues();
    if (Type == tfteUpDown)
        if (IPotProviderID* Pot = GetPotProviderID())
            Pot->RemoveEncoder();
    if (Type == tfteContainer)
        if (IItemIDProvider* Range = ObjectProperty<IItemIDProvider>(u"ContainerIDProvider"))
            Range->SetIDEx(0, true);
    if (FItemIDProvider)
        FItemIDProvider->SetIDEx(0, true);
    if (ITFTView* View = GetView())
        View->InvalidatePreview();
    InitValues();
}

// ---- property events

bool TTFTControl::OnXMLPropertyEvent(IVAQProperty* Property, int32_t Event, const UnicodeString& Text) {
    if (Property == nullptr)
        return false;
    const UnicodeString Name = UnicodeString(Property->GetDescription().GetName());
    const auto Is = [&Name](std::u16string_view Other) { return Name.UpperCase() == UnicodeString(Other).UpperCase(); };
    const auto Names = [&Text](std::u16string_view Action) { return Text.find(Action) != UnicodeString::npos; };
    const uint16_t Type = GetElemType();
    ITFTView* View = GetView();
    if (Event == 4) {
        switch (Type) {
        case tfteButton:
            if (Is(u"LPID")) {
                ILogicProviderID* Logic = GetLogicProviderID();
                IVAQPropertyManager* ViewProps =
                    View != nullptr && View->GetObject() != nullptr ? View->GetObject()->AsPropertyManager() : nullptr;
                TBlockFilter* Job = GetIOJob();
                uint16_t Count = 0;
                if (Job != nullptr && Job->IsFileVersionLess(TFTContainerTypesVersion))
                    Count = TFTNumber(ViewProps, u"viewtype", 0) == 1 ? 1 : 0;
                else
                    Count = static_cast<uint8_t>(TFTNumber(ViewProps, u"ViewTypeIntention", 0));
                if (Logic != nullptr)
                    Logic->SetCount(Count, false, true);
                return true;
            }
            if (Is(u"KeyData")) {
                UpdateKeysProvider();
                return true;
            }
            return false;
        case tfteBtnList2:
            if (Is(u"buttoncount_y")) {
                UpdateButtonGrid();
                return true;
            }
            return false;
        case tfteUpDown:
            if (Is(u"PotProviderID")) {
                TBlockFilter* Job = GetIOJob();
                if (Job == nullptr || Job->IsFileVersionLess(0x07630000))
                    UpdateEncoderEntry(u"UpDown");
                return true;
            }
            return false;
        case tfteContainer:
            if (Names(u"SETUPRUNTIMEPROPS")) {
                if (!FIntentionAdded && !Has(u"ContainerTypeIntention")) {
                    TVAQPropertyInfoTypesEx Intention =
                        PropFunc<&TTFTControl::ReadContainerTypeIntention>(u"ContainerTypeIntention", this, ttypUInt8);
                    AddProperties(&Intention, 1, FixedPropGroup);
                    FIntentionAdded = true;
                }
                return true;
            }
            return false;
        default:
            return false;
        }
    }
    if (Event != 2)
        return false;
    bool Handled = false;
    if (View != nullptr)
        View->InvalidatePreview();
    if (Is(u"Height") || Is(u"Top") || Is(u"Left") || Is(u"Width")) {
        if (View != nullptr && !Loading()) {
            Platform::TRect Rect = GetRect(0);
            FitRect(View, this, Rect, RecordOf(*this), false);
            SetRect(Rect);
        }
    }
    if (Is(u"Mode") && Names(u"HANDLEAFTERMODECHANGE")) {
        switch (static_cast<uint8_t>(Number(u"Mode", 0))) {
        case 2:
            SetPropValue<uint16_t>(u"PFaderSel", 0x8000);
            break;
        case 0:
            SetPropValue<uint16_t>(u"PFaderSel", 0x00FC);
            break;
        case 3:
            SetPropValue<uint16_t>(u"PFaderSel", 0xC000);
            break;
        default:
            break;
        }
        Handled = true;
    }
    if (!Loading() && Names(u"UPDTVIEWMAP")) {
        if (View != nullptr)
            View->RebuildHitMap();
        Handled = true;
    }
    if (Names(u"HANDLESHOWMONO")) {
        if (Number(u"ShowMono", 1) == 0 && Has(u"ChannelSelect"))
            SetPropValue<uint32_t>(u"ChannelSelect", 0);
        Handled = true;
    }
    switch (Type) {
    case tfteBtnList2:
        for (const char16_t* Size : {u"ButtonWidth", u"ButtonHeight"})
            if (Is(Size) && static_cast<int32_t>(Number(Size, 1)) < 1)
                SetPropValue<uint32_t>(Size, 1);
        if (!Loading() && Names(u"UPDATEBUTTONLISTINFO")) {
            UpdateButtonGrid();
            Handled = true;
        }
        break;
    case tfteUpDown:
        if (Names(u"UPDATEENCODER")) {
            UpdateEncoderEntry(GetLabel());
            Handled = true;
        }
        break;
    case tftePPM:
    case tftePPM51:
        if (Names(u"HANDLESOURCECHANGE")) {
            SetPropValue<uint8_t>(u"ppm_source_point", 0);
            Handled = true;
        }
        break;
    case tfteContainer:
        if (Names(u"AFTERCONTAINERTYPECHANGE")) {
            ApplyContainerType();
            Handled = true;
        }
        break;
    default:
        break;
    }
    return Handled;
}

bool TTFTControl::UpdateButtonGrid() {
    if (!Has(u"buttoncount_x") || !Has(u"buttoncount_y"))
        return false;
    int32_t Font = 0;
    if (Has(u"FontOptions"))
        if (IVAQPropertyManager* Record = TFTReferencedRecord(*this, u"FontOptions"))
            Font = static_cast<int32_t>(static_cast<int32_t>(TFTNumber(Record, u"Points", 0)) * 0.35275 + 0.5);
    const bool PageNumber = Has(u"ShowPageNr") && Number(u"ShowPageNr", 0) != 0;
    const auto Width = static_cast<int32_t>(Number(u"WIDTH", 0));
    const auto Height = static_cast<int32_t>(Number(u"HEIGHT", 0));
    const bool Labelled = Has(u"Label") && !GetPropText(u"Label", nullptr, u"").empty();
    const int32_t Usable = PageNumber || Labelled ? Height - Font : Height;
    const auto Read = [this](const char16_t* Name, uint32_t Default) {
        return static_cast<int32_t>(Has(Name) ? Number(Name, Default) : Default);
    };
    const uint8_t CountX = TFTButtonGridCount(Width, Read(u"ButtonWidth", 15), Read(u"SpaceX", 0));
    const uint8_t CountY = TFTButtonGridCount(Usable, Read(u"ButtonHeight", 10), Read(u"SpaceY", 0));
    const int32_t A = SetPropValue<uint8_t>(u"buttoncount_x", CountX);
    const int32_t B = SetPropValue<uint8_t>(u"buttoncount_y", CountY);
    return A != 0 || B != 0;
}

void TTFTControl::ApplyContainerType() {
    ITFTView* View = GetView();
    IPXProject* Project = GetProject();
    // The project's "TFT View Type" default item stands for no type: it has no size.
    IItemIDProvider* Providing = GetItemIDRef(u"ContainerTypeID");
    IItemIDProvider* NoType = Project != nullptr ? Project->GetGlobalIDItem(TFTViewTypeKind) : nullptr;
    IVAQPropertyManager* Type =
        Providing != nullptr && Providing != NoType ? Providing->GetOwnerPropertyManager() : nullptr;
    if (Has(u"ContainerSizeInfo"))
        SetPropValue(u"ContainerSizeInfo", Type == nullptr ? UnicodeString(u"Not available")
                                                           : Platform::Format(u"%u x %u", TFTNumber(Type, u"Width", 0),
                                                                              TFTNumber(Type, u"Height", 0)));
    if (Has(u"FaderOffset"))
        SetPropValue<uint8_t>(u"FaderOffset", Number(u"ContainerTypeIntention", 0) != 0 ? 255 : 0);
    const int32_t AvailableWidth =
        (View != nullptr ? View->GetWidth() : TFTRasterSize) - static_cast<int32_t>(Number(u"Left", 0));
    const int32_t AvailableHeight =
        (View != nullptr ? View->GetHeight() : TFTRasterSize) - static_cast<int32_t>(Number(u"Top", 0));
    uint32_t WantedWidth = 0;
    uint32_t WantedHeight = 0;
    if (Type != nullptr) {
        WantedWidth = TFTNumber(Type, u"Width", 0);
        WantedHeight = TFTNumber(Type, u"Height", 0);
    } else if (IVAQPropertyManager* Record = RecordOf(*this)) {
        WantedWidth = TFTNumber(Record, u"DefaultWidth", 0);
        WantedHeight = TFTNumber(Record, u"DefaultHeight", 0);
    }
    SetPropValue<uint32_t>(u"Width", std::min(WantedWidth, static_cast<uint32_t>(AvailableWidth)));
    SetPropValue<uint32_t>(u"Height", std::min(WantedHeight, static_cast<uint32_t>(AvailableHeight)));
    IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    if (Type != nullptr && Has(u"ViewID")) {
        // The pages this container may show, as its choice lists them: the first entry is never taken.
        TObjectsList Views(nullptr, u"CT_Views_Dftlt");
        const auto* Definition =
            dynamic_cast<const IVAQItemIDDef*>(GetClassBroker()->FindClassByName(u"PX5_TFT_VIEW_CONTAINER"));
        if (Definition != nullptr && Register != nullptr)
            Register->FilterObjectProviderIDs(this, Definition, &Views);
        if (Views.size() > 1)
            SetPropValue<uint32_t>(u"ViewID", Views[1].id);
        else
            SetPropValue<uint32_t>(u"ViewID", Number(u"ContainerTypeID", 0));
    }
    // Keys that show this container's pages start again at its first one.
    if (IItemIDProvider* Range = ObjectProperty<IItemIDProvider>(u"ContainerIDProvider")) {
        TValueRegister Referring;
        Range->ListReferences(&Referring, nullptr);
        for (IRegisteredValue* Value : Referring) {
            IBlockObject* Owner = Value != nullptr ? Value->GetOwner() : nullptr;
            auto* Key = Owner != nullptr ? dynamic_cast<IKey*>(Owner) : nullptr;
            auto* Props = Key != nullptr ? dynamic_cast<IVAQPropertyManager*>(Owner) : nullptr;
            if (Props != nullptr && TFTNumber(Props, u"FunctionID", 0) == TFTShowContainerFunction)
                Props->SetPropValue<uint8_t>(u"VIEWCONTAINER", 0);
        }
    }
}

} // namespace Pxd_ns
