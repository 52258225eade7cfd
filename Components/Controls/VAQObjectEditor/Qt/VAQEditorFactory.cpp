// The editor factory's maps (made on first use, main thread only, nothing removed) and the standard kinds.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditInfo.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditPageControl.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditPictureSelect.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditPictures.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditSimple.h"
// Text, drop label, time text, pot and up-down.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditLabel.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditNumber.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditTimeStr.h"

// The check-box, bit-field, combo-box, button, colour and radio kinds.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditButton.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditCheckBox.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditComboBox.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditRadio.h"

#include <cstring>
#include <map>

namespace Vaqobjecteditor_ns {

namespace {

// Orders class ids by their 16 bytes as they lie in memory.
struct TClassIDLess {
    bool operator()(const Bo_ns::TVAQClassID& a, const Bo_ns::TVAQClassID& b) const noexcept {
        return std::memcmp(&a, &b, sizeof(Bo_ns::TVAQClassID)) < 0;
    }
};

using TClassMap = std::map<Bo_ns::TVAQClassID, TFactoryInfo, TClassIDLess>;
using TAliasMap = std::map<UnicodeString, Bo_ns::TVAQClassID>;

TClassMap& ClassMap() {
    static TClassMap map;
    return map;
}

TAliasMap& AliasMap() {
    static TAliasMap map;
    return map;
}

const TFactoryInfo& NullEntry() {
    static const TFactoryInfo entry{{}, {}, u"ED_NULL"};
    return entry;
}

struct TStandardKind {
    const char16_t* KindName;
    const char16_t* Alias;
    Bo_ns::TVAQClassID ClassID;
};

// The kinds whose editors are built: their create and documentation functions.
struct TBuiltKind {
    const Bo_ns::TVAQClassID* ClassID;
    TVAQEditorBase* (*Create)(TVAQEditorGUIFrame*, QWidget*, EC_ns::TVAQEditControllerBase*, const UnicodeString&);
    const TVAQClassDocInfo* (*Doc)();
};

const TBuiltKind BuiltKinds[] = {
    {&ClassID_SimpleRO, &CreateEditSimple, &EditSimpleDocInfo},
    // Text, drop label, time text, pot and up-down.
    {&ClassID_LabelEdit, &CreateEditLabel, &EditLabelDocInfo},
    {&ClassID_LabelDrop, &CreateEditLabelDrop, &EditLabelDropDocInfo},
    {&ClassID_TimeStr, &CreateEditTimeStr, &EditTimeStrDocInfo},
    {&ClassID_Pot, &CreateEditPot, &EditPotDocInfo},
    {&ClassID_UpDown, &CreateEditUpDown, &EditUpDownDocInfo},
    // The information editors.
    {&ClassID_InfoIcon, &CreateEditInfoIcon, &EditInfoIconDocInfo},
    {&ClassID_InfoText, &CreateEditInfoText, &EditInfoTextDocInfo},
    {&ClassID_PictureView, &CreateEditPictureView, &EditPictureViewDocInfo},
    {&ClassID_PageControl, &CreateEditPageControl, &EditPageControlDocInfo},
    {&ClassID_PictureSelect, &CreateEditPictureSelect, &EditPictureSelectDocInfo},
};

// The check-box, bit-field, combo-box, button, colour and radio kinds.
const TBuiltKind BuiltChoiceKinds[] = {
    {&ClassID_ComboBox, &CreateEditComboBox, &EditComboBoxDocInfo},
    {&ClassID_CheckBox, &CreateEditCheckBox, &EditCheckBoxDocInfo},
    {&ClassID_Bitfield, &CreateEditBitfield, &EditBitfieldDocInfo},
    {&ClassID_Button, &CreateEditButton, &EditButtonDocInfo},
    {&ClassID_ColorDialog, &CreateEditColorDialog, &EditColorDialogDocInfo},
    {&ClassID_RadioGroup, &CreateEditRadioGroup, &EditRadioGroupDocInfo},
    {&ClassID_RadioButton, &CreateEditRadioButton, &EditRadioButtonDocInfo},
};

// The standard kinds in registration order.
constexpr TStandardKind StandardKinds[] = {
    {u"ED_SimpleRO", u"StringRO", {0x4B9E339A, 0x6B13, 0x44DB, {0xBF, 0xA5, 0x7F, 0x17, 0xEA, 0x8B, 0xBA, 0x3B}}},
    {u"ED_ComboBox", u"ComboBox", {0xF5E0CD1A, 0x6CD8, 0x4D5B, {0xB3, 0x74, 0x64, 0x91, 0x77, 0xD5, 0x7B, 0x44}}},
    {u"ED_CheckBox", u"CheckBox", {0xD194CDE8, 0x91DE, 0x4B71, {0xA5, 0x01, 0xAE, 0xB6, 0x8B, 0x06, 0x52, 0x47}}},
    {u"ED_LabelEdit", u"LabelEdit", {0x090FC501, 0x0B98, 0x4715, {0xA2, 0x67, 0xF5, 0x75, 0x7D, 0x28, 0xA4, 0x5B}}},
    {u"ED_TimeStr", u"TimeStr", {0x31C82DC8, 0xFCA2, 0x46D8, {0xA0, 0xA9, 0xA2, 0x63, 0x3A, 0x08, 0x2B, 0x07}}},
    {u"ED_UpDown", u"UpDown", {0x7F903943, 0x2044, 0x4926, {0xA9, 0xF0, 0x79, 0xFF, 0xD4, 0xE6, 0xBA, 0x58}}},
    {u"ED_CheckBoxMulti",
     u"CheckBoxMulti",
     {0x247E6EA1, 0xBA99, 0x4573, {0x95, 0x3E, 0x36, 0x50, 0xD8, 0x3C, 0x66, 0x14}}},
    {u"ED_LabelDrop", u"LabelDrop", {0x8470A7E3, 0xEB45, 0x4670, {0x84, 0x57, 0x80, 0x1B, 0x77, 0x0F, 0xBC, 0x1A}}},
    {u"ED_RadioGroup", u"RadioGroup", {0xC954654C, 0xDD80, 0x449E, {0x8A, 0xAD, 0xD6, 0x78, 0x48, 0xFD, 0xAB, 0x66}}},
    {u"ED_RadioButton", u"RadioButton", {0xF800CC1E, 0x020D, 0x422E, {0x99, 0x0B, 0xDA, 0x3C, 0xC4, 0x3D, 0x32, 0xCD}}},
    {u"ED_InfoText", u"InfoText", {0x9A46CE72, 0xECFB, 0x4A22, {0xA1, 0x72, 0xC8, 0xAC, 0x10, 0x28, 0xCB, 0xB1}}},
    {u"ED_Button", u"Button", {0x61BC5305, 0x238C, 0x40BE, {0xBF, 0x19, 0x7F, 0xA6, 0x6A, 0x58, 0xA0, 0x9A}}},
    {u"ED_Pot", u"Potentiometer", {0x37F4CC23, 0xDE3F, 0x426F, {0xB4, 0xE4, 0x09, 0x8B, 0x87, 0xE2, 0x0F, 0x73}}},
    {u"ED_Icon", u"Icon", {0xFC664391, 0x7FB4, 0x44F1, {0xB3, 0x47, 0x5C, 0x36, 0x24, 0x58, 0x2C, 0x52}}},
    {u"ED_PageControl", u"PageControl", {0x0DAB36FF, 0x913A, 0x4C0F, {0xBD, 0x52, 0x17, 0x56, 0xE3, 0xD3, 0x6E, 0x92}}},
    {u"ED_ColorDialog", u"ColorDialog", {0x259505E8, 0x5408, 0x42CD, {0xA1, 0x8C, 0xCC, 0xAF, 0xB0, 0x58, 0x6F, 0xC9}}},
    {u"ED_PictureView", u"PictureView", {0x253F91B5, 0xE8B2, 0x4335, {0x84, 0x6E, 0x38, 0x19, 0x5E, 0xF2, 0x24, 0x78}}},
    {u"ED_PictureSelect",
     u"PictureSelect",
     {0x7396EE6B, 0xB225, 0x43F0, {0xAF, 0xC4, 0x49, 0xC7, 0xCE, 0x3A, 0x64, 0x65}}},
};

} // namespace

bool RegisterEditor(const Bo_ns::TVAQClassID& ClassID, TFactoryInfo Info) {
    return ClassMap().emplace(ClassID, std::move(Info)).second;
}

bool RegisterEditorAlias(const UnicodeString& Alias, const Bo_ns::TVAQClassID& ClassID) {
    return AliasMap().emplace(Alias.UpperCase(), ClassID).second;
}

const TFactoryInfo& GetEditorFactoryInfo(const Bo_ns::TVAQClassID& ClassID) {
    const auto& map = ClassMap();
    const auto found = map.find(ClassID);
    return found == map.end() ? NullEntry() : found->second;
}

const Bo_ns::TVAQClassID* FindEditorClassID(const UnicodeString& Alias) {
    const auto& aliases = AliasMap();
    const auto found = aliases.find(Alias.UpperCase());
    return found == aliases.end() ? nullptr : &found->second;
}

TVAQEditorBase* CreateEditor(const UnicodeString& Alias, TVAQEditorGUIFrame* Frame, QWidget* Parent,
                             EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    const Bo_ns::TVAQClassID* classID = FindEditorClassID(Alias);
    if (!classID)
        return nullptr;
    const TFactoryInfo& info = GetEditorFactoryInfo(*classID);
    if (!info.Create)
        return nullptr;
    return info.Create(Frame, Parent, DataSource, PropertyName);
}

size_t RegisterStandardEditors() {
    for (const TStandardKind& kind : StandardKinds) {
        TFactoryInfo info{{}, {}, kind.KindName};
        for (const TBuiltKind& built : BuiltKinds)
            if (Bo_ns::IsSameClassID(*built.ClassID, kind.ClassID)) {
                info.Create = built.Create;
                info.Doc = built.Doc;
            }
        for (const TBuiltKind& built : BuiltChoiceKinds)
            if (Bo_ns::IsSameClassID(*built.ClassID, kind.ClassID)) {
                info.Create = built.Create;
                info.Doc = built.Doc;
            }
        RegisterEditor(kind.ClassID, std::move(info));
        RegisterEditorAlias(kind.Alias, kind.ClassID);
    }
    return ClassMap().size();
}

size_t GetEditorCount() {
    return ClassMap().size();
}

size_t GetEditorAliasCount() {
    return AliasMap().size();
}

void ForEachEditor(const std::function<void(const Bo_ns::TVAQClassID&, const TFactoryInfo&)>& Visit) {
    for (const auto& [id, info] : ClassMap())
        Visit(id, info);
}

} // namespace Vaqobjecteditor_ns
