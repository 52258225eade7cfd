// TPXObject: the base of every project object (labels, constants, hardware-database updates, passes, tags, copies,
// provided ids) and its interface IPXObject.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/FitterIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform {
class TStream;
}

namespace Bo_ns {
class IObjectTag;
class IUndoManager;
class TBBaseStringIntf;
class TBlockFilterVersion;
class TObjectsList;
} // namespace Bo_ns

namespace Pxd_ns {

class TPXObject;

// Hooks for encoder repair.
class IFixEncoders {
public:
    virtual void HardwareHookA() = 0;
    virtual void HardwareHookB() = 0;

protected:
    ~IFixEncoders() = default;
};

// Object tags of an object.
class IVAQTaggableObject {
public:
    virtual Bo_ns::IObjectTag* GetObjectTag(bool Create) = 0;
    virtual bool DeleteTagIfEmpty() = 0;
    virtual bool IsTaggableClass() = 0;
    virtual bool HasTag() = 0;
    virtual bool ClearTag() = 0;

protected:
    ~IVAQTaggableObject() = default;
};

class IValidateData {
public:
    virtual int32_t ValidateDataResult() = 0;
    virtual Bo_ns::IBlockObject* GetValidateSource() = 0;
    virtual Bo_ns::IBlockObject* GetBlockObject() = 0;

protected:
    ~IValidateData() = default;
};

// The data layer's localising interface, so that its id-localising pass reaches project objects.
using Bo_ns::IIDLocalize;

// Tags of ListProvidedIDs entries.
enum : uint32_t {
    pidItemID = 0,
    pidAudioFirst = 1,
    pidAudioSecond = 2,
    pidLogic = 3,
    pidPot = 4,
};

// Flags of GetConst.
enum : uint32_t {
    gcfAnyFittingState = 0x01, // the part resource is asked whatever the device's fitting state
    gcfNoOverride = 0x02,      // the device's override table is skipped
};

// The main interface of project objects; other subsystems reach a project object through it.
class IPXObject {
public:
    virtual IBaseDevice* GetDevice() = 0;
    virtual IAllocProvider* GetAllocProvider() = 0;
    virtual IIOUnit* GetIOUnit() = 0;
    virtual IPXObject* GetProjectObject(uint32_t Reference) = 0;
    virtual IPXProject* GetProject() = 0;
    virtual UnicodeString GetName() = 0;
    virtual UnicodeString GetLabelText() = 0;
    virtual int32_t GetConst(std::u16string_view Key, Bo_ns::IVAQClass* Context, int32_t Default, uint32_t Flags) = 0;
    virtual int32_t GetConstDefault(std::u16string_view Key, Bo_ns::IVAQClass* Context, int32_t Default,
                                    uint32_t Flags) = 0;
    virtual Bo_ns::IBlockObject* AsBlockObject() = 0;
    virtual const Bo_ns::IBlockObject* AsBlockObjectConst() const = 0;
    virtual Bo_ns::IVAQEditObject* AsEditObject() = 0;
    virtual const Bo_ns::IVAQEditObject* AsEditObjectConst() const = 0;
    virtual Bo_ns::IVAQPropertyManager* AsPropertyManager() = 0;
    virtual IValidateData* AsValidateData() = 0;
    virtual const Bo_ns::IVAQPropertyManager* AsPropertyManagerConst() const = 0;
    virtual Bo_ns::IVAQClass* AsClass() = 0;
    virtual const Bo_ns::IVAQClass* AsClassConst() const = 0;
    virtual IVAQTaggableObject* AsTaggableObject() = 0;
    virtual bool HWInfoUpdate(int32_t OldVersion, int32_t NewVersion) = 0;
    virtual UnicodeString GetDisplayName() = 0;
    virtual IAudioIDProvider* GetAudioIDProvider(IAudioID* ID) = 0;
    // Whether the value (a member of this object) may refer to the audio id in the context. The base
    // rule takes an empty id and otherwise only ids of this object's device.
    virtual bool CanReferenceAudio(IAudioID* Value, IAudioID* ID, const TAudioIDContext& Context);
    virtual uint32_t GetHWNumber() = 0;
    virtual Hwinfo_ns::IHWInfoDB* GetHWInfoDB() = 0;
    virtual Bo_ns::IBlockObject* GetTreeParent() = 0;
    virtual const Bo_ns::TBBaseStringIntf* GetLabelObjectConst() = 0;
    virtual UnicodeString GetTypeTag() = 0;
    virtual bool ListSearchProps(Bo_ns::TObjectsList& List) = 0;
    virtual Bo_ns::IItemIDProvider* GetItemIDRef(std::u16string_view Name) = 0;
    virtual IPXObject* GetReferencedObject(std::u16string_view Name) = 0;
    virtual bool ValidData() = 0;
    virtual bool FixData(std::vector<TPXResultMessage>* Results) = 0;
    virtual void LocalizeIDs(bool Flag) = 0;
    virtual bool IsCompatibleRef(ILogicID* A, ILogicID* B) = 0;
    virtual bool CanReference(ILogicID* A, ILogicID* B) = 0;
    virtual bool CanBeReferenced() = 0;
    // Whether the holder, a pot id of this object, may refer to the candidate from the device and
    // mixer of the filter; true unless the class decides otherwise.
    virtual bool CanReferencePot(IPotID* Holder, IPotID* Candidate, IBaseDevice* Device, IVirtualMixer* Mixer) {
        return true;
    }
    virtual int16_t WriteToStream(Platform::TStream* Stream, Bo_ns::TBlockFilterVersion* Version) = 0;
    virtual int16_t ReadFromStream(Platform::TStream* Stream, Bo_ns::TBlockFilterVersion* Version) = 0;
    virtual void ListProvidedIDs(Bo_ns::TObjectsList* List, uint32_t Selector, bool Recursive) = 0;

protected:
    ~IPXObject() = default;
};

// The base of every project object. The project pointer follows the object's root: the object
// itself when it is a project, else the root of its tree when that is one, else none. An object
// without project records nothing for undo, has no tags and switches no item register.
class TPXObject : public Bo_ns::IVAQClass,
                  public Bo_ns::TBlockObject,
                  public Bo_ns::TVAQPropertyManager,
                  public Bo_ns::TVAQEditObject,
                  public IHWConfigPart,
                  public IFixEncoders,
                  public IPXObject,
                  public IVAQTaggableObject,
                  public IValidateData,
                  public IIDLocalize {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPXObject";
    // Maximum length of the label.
    static constexpr uint16_t LabelMaxLength = 100;

    TPXObject(Bo_ns::IBlockObject* Parent, uint32_t ID, bool Notify, uint16_t BlockFlags);
    // The class broker's form: the ID from the class info's parameter 2 as decimal text.
    TPXObject(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo);
    ~TPXObject() override;

    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // ---- class identity and block object
    bool Assign(Bo_ns::IVAQClass* Source) override;
    virtual bool ClassHookA() { return false; }
    virtual bool ClassHookB() { return false; }
    bool SetParent(Bo_ns::IBlockObject* NewParent) override;
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    void UpgradeAfterRead(Bo_ns::TBlockFilter* Filter) override;
    // Copies another object's data into this one through a memory stream; the read's code.
    int16_t CopyFromObject(Bo_ns::IBlockObject* Source, Bo_ns::TBlockFilterVersion* Version);
    void CopyFrom(Bo_ns::IBlockObject* Source, Bo_ns::TBlockFilterVersion* Version) override;
    Bo_ns::TBlockObject* GetBlockObject() override { return this; }

    // ---- property manager
    Bo_ns::IVAQChangeRecorder* GetChangeRecorder() override;

    // ---- project and relatives
    IPXProject* GetProject() override { return FProject; }
    virtual Bo_ns::IUndoManager* GetUndoManager();
    IBaseDevice* GetDevice() override;
    IAllocProvider* GetAllocProvider() override;
    IIOUnit* GetIOUnit() override;
    IPXObject* GetProjectObject(uint32_t Reference) override;
    Bo_ns::IBlockObject* GetTreeParent() override;

    // ---- interfaces
    Bo_ns::IBlockObject* AsBlockObject() override { return this; }
    const Bo_ns::IBlockObject* AsBlockObjectConst() const override { return this; }
    Bo_ns::IVAQEditObject* AsEditObject() override { return this; }
    const Bo_ns::IVAQEditObject* AsEditObjectConst() const override { return this; }
    Bo_ns::IVAQClass* AsClass() override { return this; }
    const Bo_ns::IVAQClass* AsClassConst() const override { return this; }
    Bo_ns::IVAQPropertyManager* AsPropertyManager() override { return this; }
    const Bo_ns::IVAQPropertyManager* AsPropertyManagerConst() const override { return this; }
    IVAQTaggableObject* AsTaggableObject() override { return this; }
    IValidateData* AsValidateData() override { return this; }

    IAudioIDProvider* GetAudioIDProvider(IAudioID* ID) override;
    bool IsCompatibleRef(ILogicID* A, ILogicID* B) override;
    bool CanReference(ILogicID* A, ILogicID* B) override;
    bool CanBeReferenced() override { return true; }

    // ---- passes and copies
    bool ValidData() override;
    bool FixData(std::vector<TPXResultMessage>* Results) override;
    void LocalizeIDs(bool Flag) override;
    int16_t WriteToStream(Platform::TStream* Stream, Bo_ns::TBlockFilterVersion* Version) override;
    int16_t ReadFromStream(Platform::TStream* Stream, Bo_ns::TBlockFilterVersion* Version) override;
    int32_t ValidateDataResult() override { return 1; }
    Bo_ns::IBlockObject* GetValidateSource() override { return nullptr; }
    virtual void AfterReadHook(Bo_ns::TBlockFilter* Filter) {}

    // ---- labels
    virtual const Bo_ns::TBBaseStringIntf* GetLabelObjectConst() override;
    Bo_ns::TBBaseStringIntf* GetLabelObject() override;
    UnicodeString GetTypeTag() override { return UnicodeString(); }
    UnicodeString GetLabel() override;
    UnicodeString GetDefaultLabel() override;
    uint32_t GetEditFlags() override { return 0; }
    bool SetLabel(const UnicodeString& Text) override;
    UnicodeString GetDisplayName() override;
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override { return 0; }
    // The number shown in labels: the ID plus 1, the ID itself under a vector with block flag 0x80.
    uint32_t GetShownNumber();
    // The label value itself.
    Bo_ns::TBVarString2& GetOwnLabel() noexcept { return FLabel; }

    // ---- hardware database
    bool HWInfoUpdate(int32_t OldVersion, int32_t NewVersion) override;
    virtual bool BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) { return true; }
    void HWInfoUpdateChilds(int32_t OldVersion, int32_t NewVersion);
    virtual uint32_t CountUnits() { return 0; }
    uint32_t CountChildUnits();
    virtual bool UpgradeProperties(int32_t OldVersion, int32_t NewVersion);
    uint32_t GetHWConfigValueA() override { return 0; }
    int32_t GetHWConfigValueB(bool) override { return 0; }
    Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override;
    int32_t GetConst(std::u16string_view Key, Bo_ns::IVAQClass* Context, int32_t Default, uint32_t Flags) override;
    int32_t GetConstDefault(std::u16string_view Key, Bo_ns::IVAQClass* Context, int32_t Default,
                            uint32_t Flags) override {
        return GetConst(Key, Context, Default, Flags);
    }
    uint32_t GetHWNumber() override { return 0; }
    uint32_t GetBlockID() override { return GetID(); }
    UnicodeString GetName() override { return GetDisplayName(); }
    UnicodeString GetLabelText() override { return UnicodeString(); }
    virtual uint32_t GetHWConfigValueC() { return 0; }
    UnicodeString GetInterfaceText() override { return UnicodeString(); }
    void HardwareHookA() override {}
    void HardwareHookB() override {}

    // ---- tags
    Bo_ns::IObjectTag* GetObjectTag(bool Create) override;
    bool DeleteTagIfEmpty() override;
    bool IsTaggableClass() override;
    bool HasTag() override;
    bool ClearTag() override;

    // ---- search, references and provided ids
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;
    Bo_ns::IItemIDProvider* GetItemIDRef(std::u16string_view Name) override;
    IPXObject* GetReferencedObject(std::u16string_view Name) override;
    void ListProvidedIDs(Bo_ns::TObjectsList* List, uint32_t Selector, bool Recursive) override;
    // A project object has no localiser of its own: both localising operations change nothing.
    virtual void* GetIDLocalizer(void* Argument) { return nullptr; }
    bool LocalizeID(void* Argument) override { return GetIDLocalizer(Argument) != nullptr; }
    bool LocalizeIDAlt(void* Argument) override { return LocalizeID(Argument); }

protected:
    // Finds the project again from the object and its root.
    void RefreshProject();
    // Erases from the list the names (compared in upper case) that occur in the text the hardware
    // database keeps under "ExcludeSearchProps"; the text is fetched once per process.
    void ExcludeSearchProps(Bo_ns::TObjectsList& List);

private:
    Bo_ns::IObjectTagManager* TagManagerIfTaggable();

    IPXProject* FProject = nullptr; // not owned
    Bo_ns::TBVarString2 FLabel;
};

// The change recorder of a project: saves the object about to change into the open edit operation
// of the project's undo manager (nothing without one).
class TPXUndoRecorder : public Bo_ns::IVAQChangeRecorder {
public:
    explicit TPXUndoRecorder(Bo_ns::IUndoManager* Undo) noexcept : FUndo(Undo) {}
    void RecordChange(Bo_ns::IBlockObject* Object, const char16_t* Action, const UnicodeString& PropertyName,
                      const UnicodeString& OldText) override;
    // The undo manager keeps a record only inside an edit step.
    bool IsRecording() override;

private:
    Bo_ns::IUndoManager* FUndo;
};

// The nearest ancestor of the object, starting at its parent, whose class id is the given one;
// null for a null object or when there is none.
IPXObject* FindAncestorByClass(IPXObject* Object, const Bo_ns::TVAQClassID* ClassID);

// Tests only, with no search running: the next search fetches the excluded names again.
void ResetSearchExclusionForTesting();

// The after-load repair of a key's or TFT control's "PFaderSel" (and "Mode"). Without a device the
// value is left as it is.
void FixPFaderSel(IPXObject* Object);

// The CRC-32 of the text's UTF-16LE bytes: the key of a device's override of a constant.
uint32_t OverrideKeyOf(std::u16string_view UpperKey) noexcept;

// The process's file-version record of project files: the program's file version, 0x09016400,
// 0x09640000, oldest readable 0x08020400. Filled once; later calls change nothing.
void InitProjectFileVersion();

} // namespace Pxd_ns
