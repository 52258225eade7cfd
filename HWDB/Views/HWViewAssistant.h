// TFT view assistants of the hardware definitions: assistants (THWViewAssistant) with their view templates
// (THWViewTemplate) and elements (THWViewElem), assisted keys (THWAssistedKey) and term lists.
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "HWDB/Core/HWViewAssistantIntf.h"
#include "HWDB/Records/HWRelations.h"

#include <cstdint>

namespace Platform {
class TXmlNode;
}

namespace Hwinfo_ns {

inline constexpr TVAQClassID THWViewAssistantClassID{
    0x07E49E4F, 0xA8C4, 0x418D, {0x8F, 0xB6, 0x62, 0xA7, 0x26, 0xCD, 0x5F, 0x93}};

inline constexpr TVAQClassID THWViewTemplateClassID{
    0x0FDD5F4C, 0x6F95, 0x4BC3, {0x96, 0x75, 0x2F, 0xC9, 0x9C, 0xA1, 0xBF, 0x98}};
inline constexpr TVAQClassID THWViewElemClassID{
    0xE8596B9E, 0xE5AC, 0x4C02, {0x83, 0xD5, 0x3E, 0xA5, 0x41, 0x4A, 0x39, 0xAB}};
inline constexpr TVAQClassID THWAssistedKeyClassID{
    0x81025D55, 0xDCA4, 0x4D7F, {0xAC, 0x23, 0x8D, 0x43, 0x70, 0x44, 0xD7, 0xA5}};

// Templates per assistant and elements per template.
constexpr uint32_t MaxViewTemplates = 100;
constexpr uint32_t MaxViewElements = 400;

// "elemtype", "linkid", "options", "configstr" (up to 4096 characters).
class THWViewElem : public THWInfo, public IHWViewElem {
public:
    static constexpr TVAQClassID ClassID = THWViewElemClassID;
    explicit THWViewElem(IBlockObject* Parent);
    // A "VIEWELEMENT" element of a template: the new element (numbered after the template's
    // elements), or null.
    static IHWInfo* Add(IHWInfo* Parent, const Platform::TXmlNode& Node);
    // The "Label" text (none of these records has one: empty).
    UnicodeString GetDisplayName() override { return GetPropText(u"Label", nullptr, u""); }
    int16_t DoIOObject(TBlockFilter* Filter) override;
    IHWInfo* GetHWInfo() override { return this; }
};

// "linkid", "keydata" (up to 4096 characters), "ConfigLocked".
class THWAssistedKey : public THWInfo, public IHWAssistedKey {
public:
    static constexpr TVAQClassID ClassID = THWAssistedKeyClassID;
    explicit THWAssistedKey(IBlockObject* Parent);
    // A "KEY" element of an assistant: the new key (its id the "ID" attribute), the existing key of
    // that id, or null.
    static IHWInfo* Add(IHWInfo* Parent, const Platform::TXmlNode& Node);
    UnicodeString GetDisplayName() override { return GetPropText(u"Label", nullptr, u""); }
    int16_t DoIOObject(TBlockFilter* Filter) override;
    IHWInfo* GetHWInfo() override { return this; }
};

// "viewname", "viewtype", "designtype", "color", "centerview"; its elements ("&Elements", id 2).
class THWViewTemplate : public THWInfo, public IHWViewTemplate {
public:
    static constexpr TVAQClassID ClassID = THWViewTemplateClassID;
    explicit THWViewTemplate(IBlockObject* Parent);
    // A "VIEWTEMPLATE" element of an assistant: the new template, or null.
    static IHWInfo* Add(IHWInfo* Parent, const Platform::TXmlNode& Node);
    ~THWViewTemplate() override;
    UnicodeString GetDisplayName() override { return GetPropText(u"Label", nullptr, u""); }
    int16_t DoIOObject(TBlockFilter* Filter) override;
    IHWInfo* GetHWInfo() override { return this; }
    Bo_ns::IBOBaseVector* GetElements() override { return FElements; }
    IHWViewElem* GetElemByLinkID(uint32_t ElemType, uint32_t LinkID) override;
    THWDBObjectVector* GetElementVector() noexcept { return FElements; }

private:
    THWDBObjectVector* FElements;
};

// "Name" (upper-cased at import), "Replaces"; its templates ("&ViewTemplates", id 2), keys ("&Keys",
// id 3) and term lists ("&Lists", id 4).
class THWViewAssistant : public THWInfo, public IHWViewAssistant {
public:
    static constexpr TVAQClassID ClassID = THWViewAssistantClassID;
    explicit THWViewAssistant(IBlockObject* Parent);
    // A "VIEWASSISTANT" element: the new assistant in the parent's data set (its id the "id"
    // attribute), the existing one of that id, or null.
    static IHWInfo* Add(IHWInfo* Parent, const Platform::TXmlNode& Node);
    ~THWViewAssistant() override;
    UnicodeString GetDisplayName() override { return GetPropText(u"Label", nullptr, u""); }
    int16_t DoIOObject(TBlockFilter* Filter) override;
    IHWInfo* GetHWInfo() override { return this; }
    Bo_ns::IBOBaseVector* GetViewTemplates() override { return FTemplates; }
    Bo_ns::IBOBaseVector* GetViewTemplates2() { return FTemplates; }
    Bo_ns::IBOBaseVector* GetKeys() override { return FKeys; }
    IHWAssistedKey* GetKeyByLinkID(uint32_t LinkID) override;
    int32_t GetListTerms(const UnicodeString& Key, TObjectsList* List) override;
    void AddList(const Platform::TXmlNode& Node) override;

    THWDBObjectVector* GetTemplateVector() noexcept { return FTemplates; }
    THWDBObjectVector* GetKeyVector() noexcept { return FKeys; }
    THWRelations* GetLists() noexcept { return FLists; }

private:
    THWDBObjectVector* FTemplates;
    THWDBObjectVector* FKeys;
    THWRelations* FLists;
};

} // namespace Hwinfo_ns
