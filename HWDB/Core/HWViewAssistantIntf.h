// The TFT view assistants of the hardware definitions as their readers see them: an assistant with its view templates,
// their elements, the assisted keys and the term lists.
#pragma once

#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Bo_ns {
class IBOBaseVector;
}

namespace Platform {
class TXmlNode;
}

namespace Hwinfo_ns {

class IHWViewElem {
public:
    virtual IHWInfo* GetHWInfo() = 0;

protected:
    ~IHWViewElem() = default;
};

class IHWAssistedKey {
public:
    virtual IHWInfo* GetHWInfo() = 0;

protected:
    ~IHWAssistedKey() = default;
};

class IHWViewTemplate {
public:
    virtual IHWInfo* GetHWInfo() = 0;
    virtual Bo_ns::IBOBaseVector* GetElements() = 0;
    // The first element of that type and link id, or null.
    virtual IHWViewElem* GetElemByLinkID(uint32_t ElemType, uint32_t LinkID) = 0;

protected:
    ~IHWViewTemplate() = default;
};

class IHWViewAssistant {
public:
    virtual IHWInfo* GetHWInfo() = 0;
    virtual Bo_ns::IBOBaseVector* GetViewTemplates() = 0;
    virtual Bo_ns::IBOBaseVector* GetKeys() = 0;
    // The first key with that link id, or null.
    virtual IHWAssistedKey* GetKeyByLinkID(uint32_t LinkID) = 0;
    // Appends the terms of the key of the assistant's lists to the list; answers their count.
    virtual int32_t GetListTerms(const UnicodeString& Key, TObjectsList* List) = 0;
    // A "RELATION" element of the assistant into its lists.
    virtual void AddList(const Platform::TXmlNode& Node) = 0;

protected:
    ~IHWViewAssistant() = default;
};

} // namespace Hwinfo_ns
