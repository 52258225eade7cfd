// The editor factory: editor kinds by class id with their create and documentation functions, aliases by which the
// GUI definitions name them, and the registration of the standard kinds.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassID.h"

#include <cstdint>
#include <functional>

class QWidget;

namespace EC_ns {
class TVAQEditControllerBase;
}

namespace Vaqobjecteditor_ns {

class TVAQEditorBase;
class TVAQEditorGUIFrame;

// Documentation record of an editor kind or of one of its parts; the child records are static and owned elsewhere.
struct TVAQClassDocInfo {
    UnicodeString Name;
    UnicodeString Description;
    uint32_t ChildCount = 0;
    const TVAQClassDocInfo* Children = nullptr;
};

// Makes an editor of one kind: frame, parent control, data source and property name, passed to the editor's
// constructor in that order.
using TEditorCreateFunc =
    std::function<TVAQEditorBase*(TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                                  const UnicodeString& PropertyName)>;
using TEditorDocFunc = std::function<const TVAQClassDocInfo*()>;

// One entry of the factory. The kind name goes into editors' log lines and debug texts; no lookup uses it.
struct TFactoryInfo {
    TEditorCreateFunc Create;
    TEditorDocFunc Doc;
    UnicodeString KindName;
};

// Inserts the entry when the class id is not yet registered; false (the first entry kept) otherwise.
bool RegisterEditor(const Bo_ns::TVAQClassID& ClassID, TFactoryInfo Info);
// Inserts the alias (without regard to case) when it is not yet registered; false (the first kept) otherwise.
bool RegisterEditorAlias(const UnicodeString& Alias, const Bo_ns::TVAQClassID& ClassID);
// The entry of the class id, or the null entry (kind name "ED_NULL", no functions) when it is not registered.
const TFactoryInfo& GetEditorFactoryInfo(const Bo_ns::TVAQClassID& ClassID);
// The class id the alias names (without regard to case), or null when the alias is not registered.
const Bo_ns::TVAQClassID* FindEditorClassID(const UnicodeString& Alias);
// A new editor of the kind the alias names (without regard to case), or null when the alias or its class id is not
// registered or the kind has no create function yet; nothing is logged.
TVAQEditorBase* CreateEditor(const UnicodeString& Alias, TVAQEditorGUIFrame* Frame, QWidget* Parent,
                             EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
// Registers the standard kinds (each entry, then its alias; a refused one changes nothing). A kind whose editor
// is not built yet is registered without create function. Answers the number of entries afterwards.
size_t RegisterStandardEditors();
// The number of registered entries and aliases.
size_t GetEditorCount();
size_t GetEditorAliasCount();
// Calls Visit with each registered class id and entry, in the factory's order (by the 16 bytes of the id).
void ForEachEditor(const std::function<void(const Bo_ns::TVAQClassID&, const TFactoryInfo&)>& Visit);

// Class ids of the kinds the editors of this library bind.
inline constexpr Bo_ns::TVAQClassID ClassID_EDGroup{
    0x79FDC5F4, 0x889E, 0x4B7E, {0x8F, 0x4A, 0x56, 0xF3, 0x83, 0x2A, 0xF6, 0x09}};
inline constexpr Bo_ns::TVAQClassID ClassID_SimpleRO{
    0x4B9E339A, 0x6B13, 0x44DB, {0xBF, 0xA5, 0x7F, 0x17, 0xEA, 0x8B, 0xBA, 0x3B}};

// Class ids of the information, page-control and picture editors.
inline constexpr Bo_ns::TVAQClassID ClassID_InfoIcon{
    0xFC664391, 0x7FB4, 0x44F1, {0xB3, 0x47, 0x5C, 0x36, 0x24, 0x58, 0x2C, 0x52}};
inline constexpr Bo_ns::TVAQClassID ClassID_InfoText{
    0x9A46CE72, 0xECFB, 0x4A22, {0xA1, 0x72, 0xC8, 0xAC, 0x10, 0x28, 0xCB, 0xB1}};
inline constexpr Bo_ns::TVAQClassID ClassID_PageControl{
    0x0DAB36FF, 0x913A, 0x4C0F, {0xBD, 0x52, 0x17, 0x56, 0xE3, 0xD3, 0x6E, 0x92}};
inline constexpr Bo_ns::TVAQClassID ClassID_PictureView{
    0x253F91B5, 0xE8B2, 0x4335, {0x84, 0x6E, 0x38, 0x19, 0x5E, 0xF2, 0x24, 0x78}};
inline constexpr Bo_ns::TVAQClassID ClassID_PictureSelect{
    0x7396EE6B, 0xB225, 0x43F0, {0xAF, 0xC4, 0x49, 0xC7, 0xCE, 0x3A, 0x64, 0x65}};

} // namespace Vaqobjecteditor_ns
