// The interfaces through which controllers reach their views without a toolkit: the layout of a tree view
// (IVAQTreeViewLayout, asked of the visualizer), the rows a controller draws itself and the pictures it makes
// (TECRowPaint, IECImageSource), and the in-place editors of a tree's cells (IVSTInplaceEdit, asked of
// the controller), with the records they exchange.
#pragma once

#include "Platform/Graphics.h"
#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassID.h"

#include <cstdint>
#include <vector>

namespace EC_ns {

// One column of a tree view.
struct TECTreeColumn {
    UnicodeString Caption;
    int32_t Width = 100;
    bool OptionsEnabled = true;
    bool Resizable = true;
    bool Visible = true;
    bool AllowClick = true;
    bool Draggable = false;
    bool DropMark = false;
    bool AllowFocus = true;
};

// A picture of a tree view: its name, the bytes of a PNG file and the colour drawn transparent (clNone: none).
struct TECTreePicture {
    UnicodeString Name;
    std::vector<uint8_t> PNG;
    Platform::TColor TransparentColor = Platform::clNone;
};

// How a tree view looks: its columns, header, lines and selection, and its pictures (by index).
struct TECTreeLayout {
    std::vector<TECTreeColumn> Columns;
    bool HeaderVisible = false;
    int32_t HeaderHeight = 0; // 0: the style's height
    bool ShowRoot = true;
    bool TreeLines = true;
    bool FullRowSelect = true;
    bool RightClickSelect = false;
    bool Editable = false;
    Platform::TColor Color = Platform::clDefault; // the background; clDefault keeps the style's
    std::vector<TECTreePicture> Pictures;
};

// One text line of a row the controller draws itself.
struct TECRowPaintLine {
    UnicodeString Text;
    bool Italic = false;
    Platform::TColor Color = Platform::clWindowText;
};

// How a row is drawn in place of the default: its lines from the top of the row, one text line apart, and an icon of
// the controller's status images (IECImageSource, StatusImagesID) at a line offset (-1: none).
struct TECRowPaint {
    std::vector<TECRowPaintLine> Lines;
    int32_t IconIndex = -1;
    int32_t IconLine = 0;
};

// Pictures a controller makes while it runs, which its view shows (GetIndexHook's indexes, the row paint's icons):
// the count, the picture at an index (null outside), and a stamp that changes whenever any picture changes. A
// controller answers it through GetInterface under PicturesID for the pictures of its rows and under StatusImagesID
// for the status images its host gave it; both sit beside the layout's fixed pictures.
class IECImageSource {
public:
    // {5B0E2F0C-6A31-4C54-9E0B-7E1A3D2C9F41}
    static constexpr Bo_ns::TVAQClassID PicturesID = {
        0x5B0E2F0C, 0x6A31, 0x4C54, {0x9E, 0x0B, 0x7E, 0x1A, 0x3D, 0x2C, 0x9F, 0x41}};
    // {5B0E2F0C-6A31-4C54-9E0B-7E1A3D2C9F42}
    static constexpr Bo_ns::TVAQClassID StatusImagesID = {
        0x5B0E2F0C, 0x6A31, 0x4C54, {0x9E, 0x0B, 0x7E, 0x1A, 0x3D, 0x2C, 0x9F, 0x42}};
    virtual int32_t GetImageCount() = 0;
    virtual const Platform::TBitmap* GetImage(int32_t Index) = 0;
    // The colour drawn transparent (clNone: none).
    virtual Platform::TColor GetTransparentColor() { return Platform::clNone; }
    virtual uint64_t GetChangeStamp() = 0;

protected:
    ~IECImageSource() = default;
};

// The layout of a tree view; the tree visualizer answers it (GetViewInterface).
class IVAQTreeViewLayout {
public:
    // {1CE91164-7AB6-4501-9E09-3BC2B1E704C1}
    static constexpr Bo_ns::TVAQClassID InterfaceID = {
        0x1CE91164, 0x7AB6, 0x4501, {0x9E, 0x09, 0x3B, 0xC2, 0xB1, 0xE7, 0x04, 0xC1}};
    // Applies the whole layout in one update of the view. A picture that cannot be read is left empty.
    virtual void ApplyLayout(const TECTreeLayout& Layout) = 0;

protected:
    ~IVAQTreeViewLayout() = default;
};

// One entry of a list editor.
struct TECInplaceItem {
    UnicodeString Text;
    int32_t Value = 0;
};

// The editor a controller wants for a cell: a text with its length limit, or a list with its selected entry.
struct TECInplaceEditor {
    enum TKind : uint8_t { iekNone, iekText, iekList };
    TKind Kind = iekNone;
    UnicodeString Initial;
    int32_t MaxLength = 0; // 0: no limit
    std::vector<TECInplaceItem> Items;
    int32_t Selected = -1;
};

// What an editor gave: the text, and for a list the value and index of the chosen entry.
struct TECInplaceResult {
    UnicodeString Text;
    int32_t Value = 0;
    int32_t Index = -1;
};

// The in-place editing of a controller's cells; a view asks the controller for it (GetInterface).
class IVSTInplaceEdit {
public:
    // {F386F59E-B2EF-439D-92DC-37E3A0EBBE9E}
    static constexpr Bo_ns::TVAQClassID InterfaceID = {
        0xF386F59E, 0xB2EF, 0x439D, {0x92, 0xDC, 0x37, 0xE3, 0xA0, 0xEB, 0xBE, 0x9E}};
    // Whether the cell may be edited.
    virtual bool DoEditing(int32_t Row, int32_t Column) = 0;
    // The editor for the cell (iekNone: none).
    virtual TECInplaceEditor DoCreateEditor(int32_t Row, int32_t Column) = 0;
    // The edit ended with a new text or a chosen entry.
    virtual void DoEditChanged(int32_t Row, int32_t Column, const TECInplaceResult& Result) = 0;

protected:
    ~IVSTInplaceEdit() = default;
};

// Opens a cell's in-place editor on a controller's request; the tree visualizer answers it (GetViewInterface).
class IVAQTreeViewEditor {
public:
    // {6B0D3C52-1F0E-4E7B-9A41-2C8D5E7F9B13}
    static constexpr Bo_ns::TVAQClassID InterfaceID = {
        0x6B0D3C52, 0x1F0E, 0x4E7B, {0x9A, 0x41, 0x2C, 0x8D, 0x5E, 0x7F, 0x9B, 0x13}};
    // Whether the editor of the row's cell opened.
    virtual bool EditCell(int32_t Row, int32_t Column) = 0;

protected:
    ~IVAQTreeViewEditor() = default;
};

} // namespace EC_ns
