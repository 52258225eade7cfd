// Result messages: TVAQResultInfo, one finding about one object (operation code, severity, text, time, the object's id
// path), and the list TVAQResultInfos.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Values/BVarString2.h"

#include <cstdint>
#include <functional>

namespace Bo_ns {

class TVAQClassBroker;

inline constexpr TVAQClassID ClassID_TVAQResultInfo{
    0x885DBAE8, 0x8A24, 0x4FDB, {0x88, 0x49, 0xCD, 0xAE, 0x08, 0x0C, 0x2F, 0xEF}};

// Operation codes of a finding (SetDataOpType). Other values are free for new producers.
enum : int32_t {
    rioNotSet = -1,
    rioDataFix = 0,        // a correction of the data-fix pass
    rioDeviceData = 1,     // a correction made while device data are verified
    rioUpgradeNote = 2,    // a note of a data upgrade (data moved)
    rioUpgradeProblem = 4, // a problem of a data upgrade that the user must resolve
};

// Severities on the scale of the log engine's levels; these are the ones producers use.
enum : uint8_t {
    risError = 2,   // a problem the user must resolve
    risWarning = 3, // an automatic correction or a correction that failed
    risInfo = 4,    // a note
};

class IVAQResultInfo;

// Computes the display text of a message once (see GetText).
using TResultTextCallback = std::function<UnicodeString(IVAQResultInfo*)>;

// One finding about one object.
class IVAQResultInfo {
public:
    virtual IBlockObject* GetBlockObject() = 0;
    virtual IVAQEditObject* GetEditObject() = 0;
    virtual IVAQPropertyManager* GetPropertyManager() = 0;
    virtual IUIDAuto* GetUIDAuto() = 0;
    // Takes the path and resolves it; always true.
    virtual bool SetUID(IUID* Path) = 0;
    // True when the code differs from the stored one.
    virtual bool SetDataOpType(int32_t Code) = 0;
    virtual int32_t GetDataOpType() = 0;
    // Stores severity and text (cut to the message's capacity); always true.
    virtual bool SetMessage(uint8_t Severity, const UnicodeString& Text) = 0;
    // Without a callback the message text. With one: while the kept description is empty, the
    // callback computes it; the description is answered.
    virtual UnicodeString GetText(const TResultTextCallback* Callback) = 0;
    // Stores the name unless it equals the current one without regard to case; true when stored.
    virtual bool SetPropertyName(const UnicodeString& Name) = 0;
    // Equal to the stored name without regard to case.
    virtual bool IsPropertyName(const UnicodeString& Name) = 0;
    virtual UnicodeString GetPropertyName() = 0;
    virtual uint8_t& GetSeverity() = 0;
    // Seconds since 1970-01-01 00:00 UTC.
    virtual uint32_t& GetTimeStamp() = 0;

protected:
    ~IVAQResultInfo() = default;
};

// A result message. A fresh one has no operation code (-1), severity 0, the placeholder texts, the
// time of its construction and an empty path (its child with ID 2). It streams a "Values" block
// (DataOpType, Message, PropertyName, TimeStamp, Severity as a 32-bit number) and then, unless the
// filter streams values only (bffValuesOnly), its path as "&UID".
class TVAQResultInfo : public IVAQClass,
                       public TBlockObject,
                       public TVAQEditObject,
                       public TVAQPropertyManager,
                       public IVAQResultInfo {
public:
    static constexpr const TVAQClassID& ClassID = ClassID_TVAQResultInfo;
    static constexpr const char* ClassName = "Bo_ns::TVAQResultInfo";
    // Capacities of the message text and the property name in characters.
    static constexpr size_t MaxMessageLength = 1024;
    static constexpr size_t MaxPropertyNameLength = 127;
    static constexpr const char16_t InitialMessage[] = u"EmptyResultMessage1024";
    static constexpr const char16_t InitialPropertyName[] = u"<NO ResultPropName255>";

    explicit TVAQResultInfo(IBlockObject* Parent = nullptr);
    ~TVAQResultInfo() override;
    TVAQResultInfo(const TVAQResultInfo&) = delete;
    TVAQResultInfo& operator=(const TVAQResultInfo&) = delete;

    // The class broker's create function: a message under the parent.
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo);

    // IVAQClass. Assign takes every stored field, the dynamic properties and the description of
    // another message; false (nothing changed) for any other object.
    bool Assign(IVAQClass* Source) override;
    IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }

    int16_t DoIOObject(TBlockFilter* Filter) override;

    // IVAQResultInfo
    TBlockObject* GetBlockObject() override { return this; }
    IVAQEditObject* GetEditObject() override { return this; }
    IVAQPropertyManager* GetPropertyManager() override { return this; }
    IUIDAuto* GetUIDAuto() override { return &FUID; }
    bool SetUID(IUID* Path) override;
    bool SetDataOpType(int32_t Code) override;
    int32_t GetDataOpType() override { return FDataOpType; }
    bool SetMessage(uint8_t Severity, const UnicodeString& Text) override;
    UnicodeString GetText(const TResultTextCallback* Callback) override;
    bool SetPropertyName(const UnicodeString& Name) override;
    bool IsPropertyName(const UnicodeString& Name) override;
    UnicodeString GetPropertyName() override { return FPropertyName.GetText(); }
    uint8_t& GetSeverity() override { return FSeverity; }
    uint32_t& GetTimeStamp() override { return FTimeStamp; }

    // The edit-object part: the label is "ResultInfo(0x%08x) %s" (the low 32 bits of the edit
    // part's address and the message text); it cannot be renamed.
    UnicodeString GetLabel() override;
    UnicodeString GetDefaultLabel() override { return GetLabel(); }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(IVAQEditObject* Source) override;
    // Another message with the same path (by hash), operation code, property name, severity, time
    // and description; the message texts are not compared.
    bool IsSame(IVAQEditObject* Other) override;

private:
    TUIDAuto FUID;
    TBVarString2 FPropertyName;
    int32_t FDataOpType = rioNotSet;
    TBVarString2 FMessage;
    UnicodeString FDescription; // computed by a caller's callback, kept, not stored
    uint32_t FTimeStamp;
    uint8_t FSeverity = 0;
};

// The default display line of a message: "%s.%s - %s" with the object text, the property name and
// the message text. The object text is the resolved object's label (its class name when it is no
// edit object; a container is named by its holder), or "<NO DataObject>".
UnicodeString DescribeResultInfo(IVAQResultInfo* Message);

// An ordered list of result messages.
class IVAQResultInfos {
public:
    virtual IBaseObjectVector* GetVector() = 0;
    // "\n%s/%s - %s" per message: path text, property name, message text.
    virtual UnicodeString GetAllText() = 0;
    // Messages whose severity lies in [Low, High].
    virtual uint32_t CountSeverity(uint8_t Low, uint8_t High) = 0;
    // Deletes every message whose path is a prefix of the given one or equal to it (messages
    // without a path too); answers how many went.
    virtual uint32_t DeleteByUID(IUID* Path) = 0;

protected:
    ~IVAQResultInfos() = default;
};

// The list: an object vector whose elements are result messages, appended at the end.
class TVAQResultInfos : public TBaseObjectVector<IVAQResultInfo>, public IVAQResultInfos {
public:
    explicit TVAQResultInfos(IBlockObject* Parent = nullptr, uint32_t ID = 0,
                             const char16_t* ContainerName = ContainerNameVector, uint16_t BlockFlags = 0);
    ~TVAQResultInfos() override;

    IBaseObjectVector* GetVector() override { return this; }
    UnicodeString GetAllText() override;
    uint32_t CountSeverity(uint8_t Low, uint8_t High) override;
    uint32_t DeleteByUID(IUID* Path) override;

    // The message at the index, or null.
    IVAQResultInfo* GetMessage(uint32_t Index);
    // Appends a new message (the producers' way); null when the vector made none.
    IVAQResultInfo* AppendMessage();
    // Moves every message of the other list to the end of this one, in order.
    void TakeOver(TVAQResultInfos& Other);
};

// Registers the message class with the broker unless it is registered already.
void RegisterResultInfoClass(TVAQClassBroker& Broker);

extern template class TBOVector<IVAQResultInfo, 0, 0>;
extern template class TBaseObjectVector<IVAQResultInfo>;

} // namespace Bo_ns
