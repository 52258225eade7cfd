// Test doubles of the project model's neighbours: a small project, a device, a unit, a fitter, the hardware database,
// the passes and the constants table; a labelled project object.
#pragma once

#include "Platform/Format.h"
#include "TestSupport/PropertyTestSupport.h"
#include "VAQData/Core/DataObjectsIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/XMLClassDef.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pxtest {

using namespace Bo_ns;
using namespace Pxd_ns;

// A project object with the type tag "Cat", a streamed label and three numbers, and an optional
// vector of further cats ("Items").
class TCat : public TPXObject {
public:
    static constexpr TVAQClassID ClassID{0x5CA70001, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
    static constexpr const char* ClassName = "pxtest::TCat";

    explicit TCat(IBlockObject* Parent, uint32_t ID = 0, bool WithItems = false) : TPXObject(Parent, ID, false, 0) {
        SetClassInfo(&ClassID);
        TVAQPropertyInfoTypesEx Props[] = {
            PropObject(u"Label", &GetOwnLabel()),
            PropMember(u"Level", Level, ttypInt32),
            PropMember(u"PFaderSel", PFaderSel, ttypUInt16),
            PropMember(u"Mode", Mode, ttypUInt8),
        };
        AddProperties(Props);
        if (WithItems)
            Items = new TPXObjectVec(&ClassID, this, 7, u"Cat", 0);
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Cat = new TCat(Parent);
        ClassInfo = Cat->GetClassInfo();
        return static_cast<TPXObject*>(Cat);
    }
    UnicodeString GetTypeTag() override { return u"Cat"; }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIOPropertyManager(this);
        if (Items != nullptr) {
            IBlockObject* Child = Items;
            Filter->DoIONamedBO(u"Items", Child, 0);
        }
        return Filter->GetResult();
    }
    bool BeforeHWInfoUpdate(int32_t Old, int32_t New) override {
        ++Updates;
        if (VisitChildren)
            HWInfoUpdateChilds(Old, New);
        return AcceptUpdate;
    }
    int32_t CopyPropertiesFrom(IVAQEditObject* Source) override {
        auto* Other = Source != nullptr ? dynamic_cast<TCat*>(Source) : nullptr;
        if (Other == nullptr)
            return 0;
        Level = Other->Level;
        return 1;
    }

    int32_t Level = 0;
    uint16_t PFaderSel = 0;
    uint8_t Mode = 0;
    TPXObjectVec* Items = nullptr;
    int Updates = 0;
    bool AcceptUpdate = true;
    bool VisitChildren = false;
};

// Finds objects by UID below one root.
class TOneRoot : public IVAQDataObjects {
public:
    IBlockObject* Root = nullptr;
    bool OnObjectDestroyed(IBlockObject*) override { return false; }
    bool OnObjectDeleted(IBlockObject*) override { return false; }
    void OnObjectIDChanged(IBlockObject*, uint32_t, uint32_t) override {}
    IBlockObject* FindByUID(TUID* UID) override { return Root != nullptr ? Root->GetByUID(UID) : nullptr; }
};

// A small project: undo manager, change recorder, item register, tag manager and the register of
// stream names. Its children stream under their IDs so that undo finds them.
class TTestProject : public TPXObject, public IPXProject {
public:
    TTestProject() : TPXObject(nullptr, 2, false, 0), Undo(this), Recorder(&Undo) {
        RefreshProject();
        Tags = new TObjectTagManager(this, 9, &Undo);
    }
    ~TTestProject() override {
        delete Tags;
        Undo.DeleteHistory();
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }

    IPXObject* AsPXO() override { return this; }
    IUndoManager* GetProjectUndoManager() override { return &Undo; }
    IVAQChangeRecorder* GetChangeRecorder() override { return &Recorder; }
    IItemRegister* AsIR() override { return &Register; }
    IObjectTagManager* GetTagManager() override { return Tags; }
    IPXObject* GetProjectObject(uint32_t) override { return nullptr; }
    TValueRegister* GetValueRegister(uint32_t Number) override { return Number == 4 ? &StreamNames : nullptr; }

    TUndoManager Undo;
    TPXUndoRecorder Recorder;
    TItemRegister Register;
    TValueRegister StreamNames;
    TObjectTagManager* Tags = nullptr;
};

class TFakeFitter : public IHWFitter {
public:
    TKindedValue GetPartValue(uint32_t UnitID, std::u16string_view Key, uint32_t Option) override {
        Calls.push_back(Platform::Format(u"resource %u %s %x", UnitID, UnicodeString(Key), Option));
        auto It = Resources.find(std::u16string(Key));
        return It != Resources.end() ? It->second : TKindedValue{};
    }
    TKindedValue GetDataSetDefine(std::u16string_view Key) override {
        Calls.push_back(Platform::Format(u"define %s", UnicodeString(Key)));
        auto It = Globals.find(std::u16string(Key));
        return It != Globals.end() ? It->second : TKindedValue{};
    }
    std::map<std::u16string, TKindedValue> Resources;
    std::map<std::u16string, TKindedValue> Globals;
    std::vector<std::u16string> Calls;
};

class TFakeUnit : public TPXObject, public IIOUnit {
public:
    TFakeUnit(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {}
    uint32_t GetUnitBlockID() override { return GetID(); }
    uint32_t GetPartNumber() override { return 0x1234; }
    uint32_t GetPartMode() override { return 2; }
    bool IsInitialising() override { return Initialising; }
    bool Initialising = false;
};

class TFakeDevice : public TPXObject, public IBaseDevice, public IAllocProvider {
public:
    explicit TFakeDevice(IBlockObject* Parent, uint32_t ID = 1) : TPXObject(Parent, ID, false, 0) {}
    int32_t GetDeviceKind() override { return Kind; }
    bool LookupOverride(uint32_t KeyCrc, int32_t& Value) override {
        LastOverrideKey = KeyCrc;
        auto It = Overrides.find(KeyCrc);
        if (It == Overrides.end())
            return false;
        Value = It->second;
        return true;
    }
    IIOUnit* GetUnitForResource(std::u16string_view) override { return RouterUnit; }
    int32_t GetFittingState() override { return FittingState; }
    IHWFitter* GetCurrentFitter() override { return Fitter; }
    bool AllowsLogicExchange(bool AsSender) override { return AsSender ? Sends : Receives; }
    bool HasFaderListEntry(int32_t List, uint32_t Number) override {
        return (List == 1 ? FirstList : SecondList).count(Number) != 0;
    }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t) override { return nullptr; }
    IVirtualMixer* GetVirtualMixer(uint8_t Number) override {
        auto It = Mixers.find(Number);
        return It != Mixers.end() ? It->second : nullptr;
    }

    int32_t Kind = 7;
    std::map<uint32_t, int32_t> Overrides;
    IIOUnit* RouterUnit = nullptr;
    int32_t FittingState = 4;
    IHWFitter* Fitter = nullptr;
    bool Sends = false;
    bool Receives = false;
    std::set<uint32_t> FirstList;
    std::set<uint32_t> SecondList;
    uint32_t LastOverrideKey = 0;
    std::map<uint8_t, IVirtualMixer*> Mixers;
};

class TFakeHWDB : public IPXHWDBPort {
public:
    uint32_t StrToHash(std::u16string_view Name) override { return static_cast<uint32_t>(Name.size()) * 1000 + 7; }
    TKindedValue GetDefine(std::u16string_view Name) override {
        auto It = Defines.find(std::u16string(Name));
        return It != Defines.end() ? It->second : TKindedValue{};
    }
    TKindedValue GetPartDefine(uint32_t, uint32_t, std::u16string_view Name) override {
        auto It = PartDefines.find(std::u16string(Name));
        return It != PartDefines.end() ? It->second : TKindedValue{};
    }
    UnicodeString GetTextSetting(std::u16string_view Name) override {
        auto It = Texts.find(std::u16string(Name));
        return It != Texts.end() ? UnicodeString(It->second) : UnicodeString();
    }
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override { return &XMLRegistry; }
    void AddClient(IHWDBClient*) override {}
    void RemoveClient(IHWDBClient*) override {}
    Hwinfo_ns::IHWInfoDB* GetInfoDB() override { return nullptr; }
    // Answers as a port with a database, without one behind it.
    bool HasDatabase() override { return true; }

    std::map<std::u16string, TKindedValue> Defines;
    std::map<std::u16string, TKindedValue> PartDefines;
    std::map<std::u16string, std::u16string> Texts;
    // A registry of XML class definitions that holds none.
    struct TNoClasses : Bo_ns::IVAQXMLDefinitionProvider {
        Bo_ns::TGlobalDefBuffer* GetClassDefBuffer() override { return &Buffer; }
        Bo_ns::TGlobalDefBuffer Buffer;
    } XMLRegistry;
};

class TFakeTable : public IConstantsTable {
public:
    int32_t Lookup(std::u16string_view Key, IPXObject* Context) override {
        LastKey = Key;
        LastContext = Context;
        auto It = Values.find(std::u16string(Key));
        return It != Values.end() ? It->second : 0;
    }
    std::map<std::u16string, int32_t> Values;
    std::u16string LastKey;
    IPXObject* LastContext = nullptr;
};

// Records the passes; the hooks let a test throw or check the register.
class TFakePasses : public IPXModelPasses {
public:
    uint32_t Validate(const char16_t* RootName, IBlockObject*, UnicodeString& Text) override {
        Calls.push_back(std::u16string(u"validate ") + RootName);
        if (Hook)
            Hook();
        Text = u"messages";
        return Count;
    }
    uint32_t FixData(const char16_t* RootName, IBlockObject*, bool& Ran, std::vector<TPXResultMessage>& Out,
                     UnicodeString&) override {
        Calls.push_back(std::u16string(u"fix ") + RootName);
        if (Hook)
            Hook();
        Ran = true;
        Out = Messages;
        return static_cast<uint32_t>(Messages.size());
    }
    void LocalizeIDs(const char16_t* RootName, IBlockObject*, bool Flag) override {
        Calls.push_back(std::u16string(u"localize ") + RootName + (Flag ? u" 1" : u" 0"));
        if (Hook)
            Hook();
    }
    int16_t ResolveReferences(const char16_t* RootName, IBlockObject*) override {
        Calls.push_back(std::u16string(u"references ") + RootName);
        return 0;
    }
    std::vector<std::u16string> Calls;
    std::vector<TPXResultMessage> Messages;
    uint32_t Count = 0;
    std::function<void()> Hook;
};

// Registers the classes the tests create by id and installs and removes the ports.
class PXTest : public proptest::TPropertyPartsTest {
protected:
    PXTest() : TPropertyPartsTest(&GetPropertyObjectCount, "a property object leaked") {}
    void SetUp() override {
        TPropertyPartsTest::SetUp();
        TVAQClassBroker& Broker = *GetClassBroker();
        if (!Broker.IsRegistered(&TCat::ClassID))
            Broker.Register(&TCat::ClassID, &TCat::Create, TCat::ClassName);
        if (!Broker.IsRegistered(&ClassID_TPXObject))
            Broker.Register(&ClassID_TPXObject, &TPXObject::Create, TPXObject::ClassName);
        if (!Broker.IsRegistered(&ClassID_TObjectTag))
            RegisterObjectTagClasses(Broker);
        Previous = GetVAQDataObjects();
        SetVAQDataObjects(&Roots);
        SetHWDBPort(&HWDB);
        PreviousConstants = GetConstantsTable();
        SetConstantsTable(&Table);
        SetModelPasses(&Passes);
    }
    void TearDown() override {
        SetModelPasses(nullptr);
        // The table in place before the test (the process's own) comes back; none of the test's may stay.
        SetConstantsTable(PreviousConstants);
        SetHWDBPort(nullptr);
        SetVAQDataObjects(Previous);
        TPropertyPartsTest::TearDown();
    }
    TOneRoot Roots;
    IVAQDataObjects* Previous = nullptr;
    IConstantsTable* PreviousConstants = nullptr;
    TFakeHWDB HWDB;
    TFakeTable Table;
    TFakePasses Passes;
};

inline std::vector<uint8_t> BytesOf(IPXObject& Object) {
    Platform::TMemoryStream Stream;
    Object.WriteToStream(&Stream, nullptr);
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

} // namespace pxtest
