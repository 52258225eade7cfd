// TItemID: the item-id reference that names exactly one provider, with its text forms, validation and repair.
#pragma once

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Identifiers/ItemIDRef.h"

#include <cstdint>

namespace Bo_ns {

// What an item id asks of the application object, which lives above the data layer. The
// application sets it while it runs; without one the mode value is 0 and there is no parser.
class IItemIDAppLink {
public:
    // The application's mode value.
    virtual int32_t GetModeValue() = 0;
    // The string-parser service evaluates a text that names no id directly; false when the
    // service is not there.
    virtual bool EvaluateText(IBlockObject* Owner, const UnicodeString& Text, uint32_t& Value) = 0;

protected:
    ~IItemIDAppLink() = default;
};

// The link stays with the caller; set null before it goes away.
void SetItemIDAppLink(IItemIDAppLink* Link) noexcept;
IItemIDAppLink* GetItemIDAppLink() noexcept;

// Log code of the repairs.
inline constexpr uint32_t ItemIDFixLogCode = 0x2002;

// A reference to one provider of its scheme.
class TItemID : public TItemIDRefBase, public IItemID, public IValidateData, public IDataID {
public:
    // From parts: the number is the scheme's default.
    TItemID(IBlockObject* Parent, IItemRegister* Register, IVAQClass* Scope, IVAQItemIDDef* Definition);
    // By class: parameter irpInitial gives the first number (a number, or an object to Assign from).
    TItemID(IBlockObject* Parent, TVAQClassInfo* ClassInfo);
    ~TItemID() override;

    // The class broker's create function.
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo);

    IItemIDRefBase* AsItemIDRefBase() override { return this; }
    const IItemIDRefBase* AsItemIDRefBase() const override { return this; }
    IValidateData* AsValidateData() override { return this; }
    IDataID* AsDataID() override { return this; }

    // From another id, a provider (its id) or a string value; true when the number changed.
    bool Assign(IVAQClass* Source) override;
    // With Flag the number in front of the provider text, in the converter's width.
    virtual UnicodeString GetText(bool Flag);
    void GetAsText(UnicodeString& Text, bool Flag) override { Text = GetText(Flag); }
    void Clear() override;
    int32_t Validate() override;
    int32_t Fix(TVAQResultInfo* Result, int32_t Code) override;
    bool FillUID(IUID* UID) override;
    bool GetUID(IUID* UID) override;
    // The cached provider, else the one the item register finds; Index is not used.
    IItemIDProvider* GetProvider(uint32_t Index = 0) override;
    UnicodeString GetDescription() override;
    int32_t GetNamedDataKind() override { return 1; }

private:
    // Number from a text: directly when it lies in the scheme, else through the parser.
    bool AssignText(const UnicodeString& Text);
    void Report(TVAQResultInfo* Result, const UnicodeString& Text);
};

} // namespace Bo_ns
