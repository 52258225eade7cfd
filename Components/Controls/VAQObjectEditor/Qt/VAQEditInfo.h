// The read-only information editors: TVAQEdit_InfoIcon ("Icon"), a bitmap of the program's resources beside its
// caption, and TVAQEdit_InfoText ("InfoText"), a word-wrapped text from the text source or from a property.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"

namespace Vaqobjecteditor_ns {

class TVAQEdit_InfoIcon : public TVAQEditorBase {
public:
    TVAQEdit_InfoIcon(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                      const UnicodeString& Property);

    // The resource name is the definition's property (upper-cased); an empty one is never activated.
    bool IsPropertyAccepted(const UnicodeString& Name, const std::vector<UnicodeString>& PropertyNames) override;
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    UnicodeString GetDescription() override;
    bool InitFactoryInfo() override;
    void DeclareOptions() override;
    void ReadOptions(const std::vector<UnicodeString>& AssignedNames) override;
    void CalcSize() override;

    QLabel* Image() const { return FImage; }
    const UnicodeString& IconName() const { return FIconName; }

private:
    void Place();

    QLabel* FImage = nullptr;
    UnicodeString FIconName;
    bool FWidthGiven = false;
    bool FHeightGiven = false;
};

class TVAQEdit_InfoText : public TVAQEditorBase {
public:
    TVAQEdit_InfoText(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                      const UnicodeString& Property);

    // A property of the selected objects is shown as its value; any other name is a string id of the text source.
    bool IsPropertyAccepted(const UnicodeString& Name, const std::vector<UnicodeString>& PropertyNames) override;
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    UnicodeString GetDescription() override;
    bool InitFactoryInfo() override;
    void DeclareOptions() override;
    void ReadOptions(const std::vector<UnicodeString>& AssignedNames) override;
    void CalcSize() override;

    QLabel* TextLabel() const { return FTextLabel; }
    const UnicodeString& StringID() const { return FStringID; }
    const UnicodeString& DataProperty() const { return FDataProperty; }

private:
    QLabel* FTextLabel = nullptr;
    UnicodeString FStringID;
    UnicodeString FDataProperty;
    bool FWidthGiven = false;
    bool FHeightGiven = false;
};

TVAQEditorBase* CreateEditInfoIcon(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                   EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditInfoIconDocInfo();
TVAQEditorBase* CreateEditInfoText(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                   EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditInfoTextDocInfo();

} // namespace Vaqobjecteditor_ns
