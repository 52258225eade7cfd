// The display-line controller: cell texts of the lines, the encoder question and the in-place lists.
#include "VAQPXLogic/Keys/EditControllerDisplayLine.h"

#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXLogic/Keys/DisplayConfigLink.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <string_view>

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IVAQClass;
using Bo_ns::IVAQEditObject;
using Bo_ns::IVAQPropertyManager;

namespace {

constexpr uint32_t DisplayLineLogCode = 0x20005; // GUI, debug

struct TLineColumn {
    const char16_t* Property;
    const char16_t* ListLink;
    int64_t Highest; // the largest value the property's written width takes
};

// Columns 1 to 3; null for the others.
const TLineColumn* ColumnOf(int32_t Column) {
    static const TLineColumn Columns[] = {
        {u"LineMode", u"DLM_LIST_MODES", 0xFF},
        {u"LineParm", u"DLM_LIST_ENCODERS", 0xFFFF},
        {u"LineLayer", u"DLM_LIST_LAYERS", 0xFFFFFFFF},
    };
    return Column >= 1 && Column <= 3 ? &Columns[Column - 1] : nullptr;
}

IDisplayLine* LineOf(IVAQEditObject* Object) {
    return Object != nullptr ? dynamic_cast<IDisplayLine*>(Object) : nullptr;
}

IVAQClass* ClassOf(IVAQEditObject* Object) {
    return Object != nullptr ? dynamic_cast<IVAQClass*>(Object) : nullptr;
}

// The number a property of the line holds; -1 when it has none.
int64_t LineValue(IVAQEditObject* Object, std::u16string_view Name) {
    auto* Properties = Object != nullptr ? dynamic_cast<IVAQPropertyManager*>(Object) : nullptr;
    if (Properties == nullptr || !Properties->HasProperty(Name, true))
        return -1;
    return Properties->ReadPropValue(Name, true).AsUInt32();
}

} // namespace

TEditControllerDisplayLine::TEditControllerDisplayLine(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init),
      FLinkControl(std::make_unique<TDisplayConfigLink>(u"DLM_USES_ENCODER")) {
    SetName(u"DisplayLine");
    // A choice in a cell is one undo step.
    SetActionSet(UndoActions(), {ecaSetProperty});
}

TEditControllerDisplayLine::~TEditControllerDisplayLine() {
    // The link control goes before the base does.
    FLinkControl.reset();
}

void* TEditControllerDisplayLine::GetInterface(const Bo_ns::TVAQClassID& InterfaceID) {
    if (Bo_ns::IsSameClassID(InterfaceID, IVSTInplaceEdit::InterfaceID))
        return static_cast<IVSTInplaceEdit*>(this);
    return TEditControllerPXBOBase::GetInterface(InterfaceID);
}

bool TEditControllerDisplayLine::UsesEncoder(IVAQEditObject* Row) {
    if (FLinkControl == nullptr || LineOf(Row) == nullptr)
        return false;
    return FLinkControl->Load(ClassOf(Row)) && FLinkControl->GetControlValue() >= 1;
}

UnicodeString TEditControllerDisplayLine::GetCellText(IVAQEditObject* Row, int32_t Column) {
    const int32_t Index = IndexOfObject(Row);
    if (Index < 0)
        return {};
    switch (Column) {
    case 0:
        return Platform::Format(u"%d", Index + 1);
    case 1:
        return DoGetPropertyLabel(Index, u"LineMode");
    case 2:
        return UsesEncoder(Row) ? DoGetPropertyLabel(Index, u"LineParm") : UnicodeString();
    case 3:
        return DoGetPropertyLabel(Index, u"LineLayer");
    default:
        return {};
    }
}

bool TEditControllerDisplayLine::DoEditing(int32_t Row, int32_t Column) {
    switch (Column) {
    case 1:
    case 3:
        return true;
    case 2: {
        const int64_t Mode = LineValue(GetObjectAt(Row), u"LineMode");
        return Mode >= 5 && Mode <= 7;
    }
    default:
        return false;
    }
}

TECInplaceEditor TEditControllerDisplayLine::DoCreateEditor(int32_t Row, int32_t Column) {
    TECInplaceEditor Editor;
    IVAQEditObject* Object = GetObjectAt(Row);
    const TLineColumn* Cell = ColumnOf(Column);
    if (LineOf(Object) == nullptr || Cell == nullptr)
        return Editor;
    Editor.Kind = TECInplaceEditor::iekList;
    TDisplayConfigLink List(Cell->ListLink);
    List.Load(ClassOf(Object));
    Editor.Items = List.GetItems();
    const int64_t Current = LineValue(Object, Cell->Property);
    for (size_t Index = 0; Index < Editor.Items.size(); ++Index)
        if (Editor.Items[Index].Value == Current) {
            Editor.Selected = static_cast<int32_t>(Index);
            break;
        }
    return Editor;
}

void TEditControllerDisplayLine::DoEditChanged(int32_t Row, int32_t Column, const TECInplaceResult& Result) {
    IVAQEditObject* Object = GetObjectAt(Row);
    const TLineColumn* Cell = ColumnOf(Column);
    if (LineOf(Object) == nullptr || Cell == nullptr || Result.Index < 0 || !DoEditing(Row, Column))
        return;
    if (Result.Value < 0 || Result.Value > Cell->Highest) {
        VAQLog(DisplayLineLogCode, u"Display line %d: %d does not fit %s, not written", Row + 1, Result.Value,
               Cell->Property);
        return;
    }
    LockGUI();
    if (TVAQEditCtrlDragObject* Parameters = GetDragObject(ecaSetProperty)) {
        // The edited row, whatever is selected.
        Parameters->ClearDragSrcObjs();
        Parameters->AddDragSrcObj(Object);
        Parameters->SetParameter(u"PropertyName", UnicodeString(Cell->Property));
        switch (Column) {
        case 1:
            Parameters->SetParameter(u"PropertyValue", static_cast<uint8_t>(Result.Value));
            break;
        case 2:
            Parameters->SetParameter(u"PropertyValue", static_cast<uint16_t>(Result.Value));
            break;
        default:
            Parameters->SetParameter(u"PropertyValue", static_cast<uint32_t>(Result.Value));
            break;
        }
        Parameters->SetParameter(u"PropertyValueStr", Result.Text);
        const bool Written =
            ExecuteAction(ecaSetProperty, Parameters) && Parameters->GetParameter<int32_t>(u"ResProperty") == 1;
        if (!Written)
            VAQLog(DisplayLineLogCode, u"Display line %d: %s refused %d", Row + 1, Cell->Property, Result.Value);
        Parameters->Reset();
    }
    // The last unlock redraws the tree.
    UnlockGUI();
}

} // namespace Pxd_ns
