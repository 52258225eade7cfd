// A test object's project-object face: the property controllers edit project objects only, so a test object that
// stands for one answers the interface with its own block, edit, property and class faces and nothing else.
#pragma once

#include "VAQPXData/Base/PXObject.h"

namespace Pxd_ns {

template <class TOwner>
class TTestProjectObjectFace : public IPXObject {
public:
    IBaseDevice* GetDevice() override { return nullptr; }
    IAllocProvider* GetAllocProvider() override { return nullptr; }
    IIOUnit* GetIOUnit() override { return nullptr; }
    IPXObject* GetProjectObject(uint32_t) override { return nullptr; }
    IPXProject* GetProject() override { return nullptr; }
    UnicodeString GetName() override { return {}; }
    UnicodeString GetLabelText() override { return Owner()->GetLabel(); }
    int32_t GetConst(std::u16string_view, Bo_ns::IVAQClass*, int32_t Default, uint32_t) override { return Default; }
    int32_t GetConstDefault(std::u16string_view, Bo_ns::IVAQClass*, int32_t Default, uint32_t) override {
        return Default;
    }
    Bo_ns::IBlockObject* AsBlockObject() override { return Owner(); }
    const Bo_ns::IBlockObject* AsBlockObjectConst() const override { return Owner(); }
    Bo_ns::IVAQEditObject* AsEditObject() override { return Owner(); }
    const Bo_ns::IVAQEditObject* AsEditObjectConst() const override { return Owner(); }
    Bo_ns::IVAQPropertyManager* AsPropertyManager() override { return Owner(); }
    IValidateData* AsValidateData() override { return nullptr; }
    const Bo_ns::IVAQPropertyManager* AsPropertyManagerConst() const override { return Owner(); }
    Bo_ns::IVAQClass* AsClass() override { return Owner(); }
    const Bo_ns::IVAQClass* AsClassConst() const override { return Owner(); }
    IVAQTaggableObject* AsTaggableObject() override { return nullptr; }
    bool HWInfoUpdate(int32_t, int32_t) override { return false; }
    UnicodeString GetDisplayName() override { return Owner()->GetLabel(); }
    IAudioIDProvider* GetAudioIDProvider(IAudioID*) override { return nullptr; }
    uint32_t GetHWNumber() override { return 0; }
    Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override { return nullptr; }
    Bo_ns::IBlockObject* GetTreeParent() override { return Owner()->GetParent(); }
    const Bo_ns::TBBaseStringIntf* GetLabelObjectConst() override { return nullptr; }
    UnicodeString GetTypeTag() override { return {}; }
    bool ListSearchProps(Bo_ns::TObjectsList&) override { return false; }
    Bo_ns::IItemIDProvider* GetItemIDRef(std::u16string_view) override { return nullptr; }
    IPXObject* GetReferencedObject(std::u16string_view) override { return nullptr; }
    bool ValidData() override { return true; }
    bool FixData(std::vector<TPXResultMessage>*) override { return false; }
    void LocalizeIDs(bool) override {}
    bool IsCompatibleRef(ILogicID*, ILogicID*) override { return false; }
    bool CanReference(ILogicID*, ILogicID*) override { return false; }
    bool CanBeReferenced() override { return false; }
    int16_t WriteToStream(Platform::TStream*, Bo_ns::TBlockFilterVersion*) override { return 0; }
    int16_t ReadFromStream(Platform::TStream*, Bo_ns::TBlockFilterVersion*) override { return 0; }
    void ListProvidedIDs(Bo_ns::TObjectsList*, uint32_t, bool) override {}

private:
    TOwner* Owner() { return static_cast<TOwner*>(this); }
    const TOwner* Owner() const { return static_cast<const TOwner*>(this); }
};

} // namespace Pxd_ns
