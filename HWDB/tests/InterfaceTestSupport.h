// Test support of interfaces and interface rules: a fake unit as port manager and a data set with parts, blocks and
// interfaces.
#pragma once

#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWInterface.h"
#include "HWDB/Records/HWKeyLogic.h"
#include "HWDB/Records/HWPartInfo.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hwdbtest {

// What a fake unit answers.
struct TUnitSetup {
    std::map<uint32_t, std::u16string> connected{}; // port -> type of the port at the other end
    bool gaps = false;
    std::map<std::u16string, int32_t> consts{};
    int32_t type = 0;
    uint32_t modes = 0;
    int device = 0; // 0: no device; equal numbers: one device
    bool special = true;
};

// A unit as the rules see it. Connected types may also be computed (for units connected to each
// other); every CheckSpecialRule call is recorded.
class TFakeUnit : public IUnitPortManager {
public:
    explicit TFakeUnit(TUnitSetup setup = {}) : setup(std::move(setup)) {}

    UnicodeString GetPortIFType(uint32_t) override { return UnicodeString(HWPortTypeNone); }
    UnicodeString GetConnectedIFType(uint32_t port) override {
        if (connectedTo)
            return connectedTo(port);
        auto it = setup.connected.find(port);
        return it != setup.connected.end() ? UnicodeString(it->second) : UnicodeString(HWPortTypeNone);
    }
    bool HasGaps() override { return setup.gaps; }
    int32_t GetConstValue(const UnicodeString& name, uint32_t) override {
        auto it = setup.consts.find(std::u16string(name));
        return it != setup.consts.end() ? it->second : 0;
    }
    int32_t GetUnitTypeID() override { return setup.type; }
    uint32_t GetUnitModeBits() override { return setup.modes; }
    int32_t GetModeID() override { return 0; }
    IBlockObject* GetBlockObjectPart() override { return nullptr; }
    IHWInterface* MapInterface(IHWInterface* interface) override {
        auto it = mapping.find(interface);
        return it != mapping.end() ? it->second : interface;
    }
    IUnitPortManager* GetSubUnitPortManager(int32_t) override { return nullptr; }
    int64_t ListInterfacesOfType(const UnicodeString&, int32_t, int32_t) override { return 0; }
    const void* GetDeviceUnit() override { return setup.device == 0 ? nullptr : &Devices[setup.device]; }
    bool CheckSpecialRule(const UnicodeString& name, IUnitPortManager* other, uint32_t id) override {
        specialCalls.push_back({name, other, id});
        return setup.special;
    }

    struct TSpecialCall {
        UnicodeString name;
        IUnitPortManager* other;
        uint32_t id;
    };
    TUnitSetup setup;
    std::function<UnicodeString(uint32_t)> connectedTo;
    std::map<IHWInterface*, IHWInterface*> mapping;
    std::vector<TSpecialCall> specialCalls;

private:
    static inline int Devices[8] = {};
};

// A data set with parts; helpers add blocks, interfaces and sub-parts.
class TInterfaceTest : public THWDBTest {
protected:
    void SetUp() override {
        THWDBTest::SetUp();
        root = AddSet(0x07400000);
        ASSERT_NE(root, nullptr);
    }
    THWPartInfo* AddPart(int32_t type, const UnicodeString& name) {
        auto* part = dynamic_cast<THWPartInfo*>(root->GetParts()->Add(Bo_ns::InvalidIndex));
        part->SetID(static_cast<uint32_t>(type), Bo_ns::sidNotify);
        part->SetTypeID(type);
        part->SetName(name);
        return part;
    }
    THWFctBlock* Block(THWPartInfo* part, int32_t id) {
        if (id == 0)
            return part->GetDefaultFctBlock(0);
        if (auto* found = dynamic_cast<THWFctBlock*>(part->GetFctBlocks()->GetRecord(static_cast<uint32_t>(id))))
            return found;
        auto* block = dynamic_cast<THWFctBlock*>(part->GetFctBlocks()->Add(Bo_ns::InvalidIndex));
        block->SetID(static_cast<uint32_t>(id), Bo_ns::sidNotify);
        return block;
    }
    THWInterface* AddInterface(THWFctBlock* block, uint32_t id, const UnicodeString& name, const UnicodeString& type) {
        auto* iface = dynamic_cast<THWInterface*>(block->GetContainer(hfcInterface)->Add(Bo_ns::InvalidIndex));
        iface->SetID(id, Bo_ns::sidNotify);
        iface->SetPropValue(u"Name", name);
        iface->SetIFType(type);
        return iface;
    }
    THWPartCombi* AddCombi(THWFctBlock* block, uint32_t container, uint32_t id, int32_t type) {
        auto* combi = dynamic_cast<THWPartCombi*>(block->GetContainer(container)->Add(Bo_ns::InvalidIndex));
        combi->SetID(id, Bo_ns::sidNotify);
        combi->SetPropValue(u"TypeID", static_cast<uint32_t>(type));
        return combi;
    }

    THWInfoRoot* root = nullptr;
};

} // namespace hwdbtest
