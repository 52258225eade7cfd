// Keys, their carriers' assistants and colour references, as the model's values and value filters call them.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <string_view>

namespace Hwinfo_ns {
class IHWViewAssistant;
}

namespace Pxd_ns {

class IPXObject;
class ITFTView;

// A key of a key carrier.
class IKey {
public:
    // The carrier type of the key's carrier.
    virtual uint32_t GetCarrierType() = 0;
    // The 16-bit function code of the key.
    virtual uint16_t GetKeyFunction() = 0;
    // The unit type of the unit the key sits on (2: a fader).
    virtual int32_t GetUnitType() = 0;
    // The key kind (8 a TFT button, 11 a key with free fonts).
    virtual int32_t GetKeyKind() = 0;
    // The type name of the key's hardware key information; empty when it has none.
    virtual UnicodeString GetKeyTypeName() = 0;
    // The TFT control that carries the key, or null.
    virtual IPXObject* GetCarrierTFTControl() { return nullptr; }
    // The container element that the key's "ViewContainer" reference names, or null (the id itself
    // is the property's value).
    virtual IPXObject* GetViewContainerElement() { return nullptr; }
    // The position text that the key's carrier gives for the key, and the key's own text.
    virtual UnicodeString GetKeyPositionText() { return {}; }
    virtual UnicodeString GetKeyText() { return {}; }
    // ---- what a unit's initialisation does with its keys: give the key a function (false when
    // refused), the key-function flag word of the key (value 2: a default may be applied over a
    // function), and apply a configuration text to the settings of the key's function.
    virtual bool SetKeyFunction(int32_t Function) { return false; }
    virtual uint32_t GetKeyFctFlags() { return 0; }
    virtual bool ApplyKeyConfig(const UnicodeString& Text) { return false; }
    // Whether the key's function is the one of the name ("UserDefined").
    virtual bool HasKeyFunction(std::u16string_view Name) { return false; }

protected:
    ~IKey() = default;
};

// A carrier of keys: a key module of a unit, the keys of a mixer, a TFT view.
class IKeyCarrier {
public:
    // The number of keys the carrier holds.
    virtual uint32_t GetKeyCount() = 0;

protected:
    ~IKeyCarrier() = default;
};

// A key-carrier assistant of an I/O unit.
class IKeyCarrierAssistant {
public:
    virtual bool IsAssistantEmpty() = 0;
    virtual bool UsesTFTView(uint32_t ID) = 0;
    // ---- what its unit asks of the assistant: apply the view-assistant definition of the
    // hardware database (false when it does not take it), its view, its TFT group, and the
    // "ActiveView" text of its active page.
    virtual bool ApplyAssistantDefinition(Hwinfo_ns::IHWViewAssistant* Definition) { return false; }
    virtual ITFTView* GetAssistantView() { return nullptr; }
    virtual void SetAssistantTFTGroup(uint32_t Group) {}
    virtual UnicodeString GetActiveViewText() { return {}; }

protected:
    ~IKeyCarrierAssistant() = default;
};

// A page of a key-carrier assistant, told apart by its kind alone.
class IKeyCarrierAssistantPage {
protected:
    ~IKeyCarrierAssistantPage() = default;
};

// A colour reference: its colour belongs to the parent object.
class IColorRef {
public:
    virtual IPXObject* GetColorParent() = 0;

protected:
    ~IColorRef() = default;
};

} // namespace Pxd_ns
