// TPXIDProvider: a project object whose only job is to provide item ids of one kind that no configured object owns.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"

#include <memory>

namespace Bo_ns {
class TObjectIDSchema;
}

namespace Pxd_ns {

class IPXIDProvider {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual IItemIDProviding* AsItemIDProviding() = 0;

protected:
    ~IPXIDProvider() = default;
};

// The provider is owned and goes with the object, so the item register no longer finds its ids.
// Changes of static providers are not recorded for undo. The label shown is the dynamic
// string property "LABEL" while it holds a text, else the label it was made with. Further properties may come from an
// XML class definition, through the XML-defined part that the process's factory makes (none without a factory).
class TPXIDProvider : public TPXObject, public IItemIDProviding, public IPXIDProvider, public IPXXMLDefinedOwner {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPXIDProvider";

    // The creator's form: ID 0, the default scheme of providers, no owner.
    explicit TPXIDProvider(Bo_ns::IBlockObject* Parent);
    // A provider of the object's block ID in the scheme, registered with the project's item register;
    // the label is the hardware database's text of the definition name.
    TPXIDProvider(Bo_ns::IBlockObject* Parent, const UnicodeString& DefinitionName, uint32_t ID,
                  const Bo_ns::TObjectIDSchema* Schema, IPXObject* Owner);
    // The same with the label given.
    TPXIDProvider(Bo_ns::IBlockObject* Parent, uint32_t ID, const Bo_ns::TObjectIDSchema* Schema, IPXObject* Owner,
                  const UnicodeString& Label);
    ~TPXIDProvider() override;

    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
    // The scheme of providers made without one: "!!!INVALID ID SCHEMA !!!".
    static const Bo_ns::TObjectIDSchema* DefaultSchema();

    Bo_ns::IUndoManager* GetUndoManager() override { return nullptr; }
    Bo_ns::IVAQChangeRecorder* GetChangeRecorder() override { return nullptr; }
    IBaseDevice* GetDevice() override;
    const Bo_ns::TBBaseStringIntf* GetLabelObjectConst() override;
    Bo_ns::TBBaseStringIntf* GetLabelObject() override;
    bool ListSearchProps(Bo_ns::TObjectsList&) override { return false; }
    // Takes up the XML class definition again when the part reports that it has to; true.
    bool BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) override;
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;

    IPXObject* AsPXObject() override { return this; }
    IItemIDProviding* AsItemIDProviding() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override { return FProvider.get(); }
    IPXObject* GetOwner() const noexcept { return FOwner; }
    // Null when the object was made without XML-defined part.
    IPXXMLDefined* GetXMLDefined() const noexcept { return FXMLDefined.get(); }

    // What the XML-defined part asks: the hardware database's registry, conditions always hold,
    // this object's property manager, no project service.
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override;
    bool EvaluateCondition(const UnicodeString&) override { return true; }
    Bo_ns::IVAQPropertyManager* GetPropertyManager() override { return AsPropertyManager(); }
    void* GetProjectService() override { return nullptr; }
    // Rebuilds make group 0 only.
    bool UseNumberedGroups() override { return false; }

    // A provider of a hardware-database list entry takes the XML class that the entry names (its name after the
    // list's own name and a dot), when the definitions hold one: its group 0 gives the provider the entry's
    // properties. A name without class leaves it without.
    void TakeEntryClass(const UnicodeString& ListName, const UnicodeString& EntryName);

private:
    void AddLabelProperty();
    Bo_ns::TBBaseStringIntf* LabelProperty();

    void MakeXMLDefined();

    std::unique_ptr<IPXXMLDefined> FXMLDefined;
    UnicodeString FClassKey; // empty; kept for the XML-defined part
    std::unique_ptr<Bo_ns::TItemIDProvider> FProvider;
    IPXObject* FOwner = nullptr; // not owned
};

// For the id-provider collection when it reloads a provider: what BeforeHWInfoUpdate does, with the
// class definition looked up again only when the part holds none.
void TakeUpXMLClass(TPXIDProvider* Provider);

} // namespace Pxd_ns
