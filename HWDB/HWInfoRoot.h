// THWInfoRoot: one data set of the hardware database with its info record, its defines and its change messages.
#pragma once

#include "HWDB/HWDefineInfo.h"
#include "HWDB/HWInfoObject.h"

#include <cstdint>

namespace Hwinfo_ns {

// One versioned data set. Its block id is its version. It streams its info values and its
// defines ("&Consts", id 3); the change messages are filled only by the XML import and never
// streamed.
class THWInfoRoot : public THWInfo, public IHWInfoRoot {
public:
    static constexpr TVAQClassID ClassID{0x5A66A948, 0x53A8, 0x4A30, {0xB6, 0x85, 0xFC, 0xE9, 0xE7, 0x2F, 0x0E, 0x85}};

    explicit THWInfoRoot(IBlockObject* Parent);
    ~THWInfoRoot() override;

    // "V%d.%d.%d (%s)" from bits 16-23, 8-15 and 0-7 of the version and the comment.
    UnicodeString GetDisplayName() override;
    bool IsDefined(const UnicodeString& Name) override { return HasConst(Name); }
    int16_t DoIOObject(TBlockFilter* Filter) override;

    // IHWInfoRoot
    // Counts the change messages whose id lies in (From, To]; with a list one entry per message
    // (id, "Message" text, tag 0). The action is not asked here.
    int32_t ListChangeMessages(uint32_t To, uint32_t From, uint32_t Action, TObjectsList* List) override;
    IHWInfo* GetHWInfo() override { return this; }
    IHWDefines* GetDefines() override { return FConsts; }
    THWInfoRootInfo* GetRootInfo() override;
    TKindedValue GetConstByHash(const uint32_t& Hash) override;
    TKindedValue GetConst(const UnicodeString& Name) override;
    bool HasConst(const UnicodeString& Name) override { return FConsts->IsDefined(Name); }
    IHWArticleBlock* FindFctBlockByArticle(uint32_t Article) override;
    Bo_ns::IBOBaseVector* GetChangeMessages() override { return FChangeMessages; }

    // Takes version, timestamp, data source and comment; the version becomes the block id.
    void SetRootInfo(const THWInfoRootInfo& Info);
    void SetDataSource(uint32_t DataSource) noexcept { FRootInfo.DataSource = DataSource; }
    uint32_t GetDataSource() const noexcept { return FRootInfo.DataSource; }
    uint32_t GetVersion() { return GetID(); }
    THWDefines* GetConsts() noexcept { return FConsts; }

    // A "DEFINE" element at the data-set root: the define "type.Name" (or "Name") with the number
    // attribute "Value"; a second define of a name is reported to the import messages.
    THWDefine* AddDefine(const UnicodeString& Type, const UnicodeString& Name, int32_t Value);
    // The same from the element's text attributes "type" and "Name" and its number attribute
    // "Value" (0x7FFFFFFF when missing).
    THWDefine* AddDefine(const Platform::TXmlNode& Node);
    // A "MESSAGE" element: a change message appended and read from the element.
    IHWInfo* AddChangeMessage(const Platform::TXmlNode& Node);

private:
    THWInfoRootInfo FRootInfo;
    THWDefines* FConsts;
    THWDBObjectVector* FChangeMessages;
};

// Until the record tree answers it, a test may say which function block carries an article number.
using THWArticleBlockFinder = IHWArticleBlock* (*)(IHWInfoRoot* Root, uint32_t Article);
void SetArticleBlockFinder(THWArticleBlockFinder Finder) noexcept;

} // namespace Hwinfo_ns
