// TScript: construction, the stream, the firmware label, the clearing of "Tested" and copies.
#include "VAQPXData/Logic/Script.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Values/CharFilters.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Logic/LogicObjectParts.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr int32_t ScriptFWLabelLength = 16;

// The characters a firmware label may hold (the list as the device software spells it).
constinit TCharFilter CharFilterScriptName(u"CharFilterScriptName", 3,
                                           u"0123456789abcdefghijlkmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_");

ttyp ScriptFWLabelType() {
    return ttyp(&ClassID_TBVarString2,
                TVAQVarParam(TVAQPropertyData(std::u16string_view(u"")), TVAQPropertyData(ScriptFWLabelLength),
                             TVAQPropertyData(int32_t{vsfUTF8})));
}

} // namespace

TScript::TScript(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, 0), FLabel(this, ShortLabelLength, UnicodeString(), ShortLabelFlags, nullptr) {
    SetClassInfo(FindPXClassID("TScript"));
    const TVAQPropEvent Changed = PropEvent<&TScript::ScriptChanged>(this);
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &FLabel),
        PropHeld(u"Source", LogicSourceType(this, u"Source"), taccReadWrite, PresLogicID()),
        PropHeld(u"Script", ttypText4096, tacc(Changed, Changed)),
        PropBits<0, 1>(u"Tested", FFlags, ttyp(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{255})),
        PropHeld(u"FWLabel", ScriptFWLabelType()),
        PropHeld(u"Status", ttypText127),
    };
    AddProperties(Props);
    if (TLogicID* Source = GetSource())
        Source->SetName(u"Source");
}

TScript::~TScript() = default;

IVAQClass* TScript::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TScript(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

TLogicID* TScript::GetSource() {
    return TLogicID::GetLogicIDProperty(this, u"Source");
}

// Any write of the text, also one of the same text, asks for a new check.
void TScript::ScriptChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&, int32_t) {
    if ((FFlags & 1) != 0)
        SetPropValue(u"Tested", uint8_t{0});
}

UnicodeString TScript::MakeFirmwareLabel(uint32_t ID, const UnicodeString& Label, bool& Replaced) {
    UnicodeString Text = Platform::Format(u"%u", ID) + Label;
    Replaced = false;
    // Each UTF-16 unit on its own: the two halves of a surrogate pair become two "_".
    for (char16_t& Unit : Text)
        if (Unit == 0 || !CharFilterScriptName.IsValidChar(Unit, cfmAll)) {
            Unit = u'_';
            Replaced = true;
        }
    return Text;
}

bool TScript::SetLabel(const UnicodeString& Text) {
    const bool Changed = TPXObject::SetLabel(Text);
    bool Replaced = false;
    const UnicodeString Firmware = MakeFirmwareLabel(GetID(), FLabel.GetText(), Replaced);
    const int32_t Stored = SetPropValue(u"FWLabel", Firmware);
    return Changed || Replaced || Stored != 0;
}

int16_t TScript::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        if (Sub->GetPropertyIO() != nullptr)
            Sub->DoIOPropertyManager(this);
    });
}

int32_t TScript::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TScript*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    CopyLogicSource(GetSource(), Other->GetSource());
    FLabel.AssignFrom(&Other->FLabel);
    for (const char16_t* Name : {u"Script", u"FWLabel"})
        SetPropValue(Name, Other->GetPropText(Name, nullptr, UnicodeString()));
    // After the text, whose write clears it.
    FFlags = Other->FFlags;
    UpdateProperties();
    return 1;
}

} // namespace Pxd_ns
