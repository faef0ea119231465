#include "metadata/annotations/imaging_annotations.h"

#include <gmock/gmock.h>

#include "document/objects/object_properties.h"
#include "imagecore/dib/packed_dib.h"
#include "metadata/io_params.h"
#include "platform/io/byte_writer.h"
#include "support/sample_pictures.h"

namespace qm {
namespace {

using enum ImagingMarkType;

constexpr TColor kColor1 = MakeColor(3, 2, 1);
constexpr TColor kColor2 = MakeColor(6, 5, 4);

class Block {
public:
    explicit Block(bool wideSizes) : wideSizes_(wideSizes) { Words({0, !wideSizes}); }

    void Words(std::initializer_list<int> words) {
        for (const int word : words) Out.I32(word);
    }

    void Mark(ImagingMarkType type, bool highlighting = false) {
        Words({5, 164, static_cast<int>(type), 100, 100, 300, 200, 0x030201, 0x060504, highlighting, 0, 7, 0, 0});
        Out.Field(TLogFont{.lfHeight = -100, .lfWeight = 700, .lfFaceName = "Serif"}.Pack(), 116);
    }

    void Named(const char* name, std::initializer_list<int> words, ByteView rest = {}) {
        Words({6, 12});
        Out.Field(AsBytes(name), 8);
        Out.U32(4 * words.size() + rest.size());
        Out.Zeros(wideSizes_ ? 4 : 0);
        Words(words);
        Out.Write(rest);
    }

    ByteWriter Out;

private:
    bool wideSizes_;
};

Bytes EveryKindOfMark(bool wideSizes) {
    Block block(wideSizes);
    block.Mark(StraightLine, true);
    block.Named("OiAnoDat", {2, 2, 0, 0, 200, 100});
    block.Words({99, 8, 5, 164});  // an unknown record whose data looks like a mark
    block.Mark(FreehandLine);
    block.Named("Private", {1});
    block.Named("OiAnoDat", {9, 3, 1, 2, 30, 40, 5, 60});
    block.Mark(HollowRectangle, true);
    block.Mark(FilledRectangle);
    block.Mark(TypedText);
    block.Named("OiAnText", {0, 1000, 7500, 5}, AsBytes("Hello"));
    block.Mark(AttachedNote);
    block.Named("OiAnText", {0, 1000, 2500, 4}, AsBytes("Note"));
    block.Mark(EmbeddedImage);
    block.Named("OiDIB", {}, _CopyBitmaptoDIBEx(SamplePicture(), 0, 0, 0, 0, 96, 96));
    block.Mark(Form);
    return block.Out.Take();
}

TEST(ImagingAnnotations, BecomeObjectsAlsoAfterASave) {
    for (const bool wideSizes : {false, true}) {
        TIEImagingAnnot loaded;
        loaded.LoadFromBuffer(EveryKindOfMark(wideSizes));
        TIEImagingAnnot marks;
        marks.LoadFromBuffer(loaded.SaveToBuffer());
        ASSERT_EQ(marks.GetCount(), 8);
        EXPECT_EQ(marks.Objects[4].GetFont().lfHeight, -100);
        EXPECT_EQ(LargestDifference(marks.Objects[6].Image.value(), SamplePicture()), 0);

        ObjectStore store;
        ObjectProperties view(store);
        marks.CopyToVectorObjects(&view);
        ASSERT_EQ(view.GetObjectsCount(), 7);
        const auto handle = [&](int index) { return view.GetObjectHandle(index); };
        for (int index = 0; const auto kind : {iokLine, iokPolyline, iokBox, iokBox, iokMemo, iokMemo, iokBitmap}) {
            EXPECT_EQ(view.GetObjKind(handle(index++)), kind);
        }
        EXPECT_EQ(view.GetObjRect(handle(0)), TRect(100, 100, 300, 200));
        EXPECT_EQ(view.GetObjTransparency(handle(0)), 127);
        EXPECT_EQ(view.GetObjPenWidth(handle(0)), 7);
        EXPECT_EQ(view.GetObjRect(handle(1)), TRect(101, 102, 130, 160));
        EXPECT_TRUE(store[handle(2)].BoxHighlight);
        EXPECT_EQ(store[handle(3)].PenStyle, psClear);
        EXPECT_EQ(view.GetObjText(handle(4)), "Hello");
        EXPECT_EQ(view.GetObjFontHeight(handle(4)), 13);
        EXPECT_TRUE(view.GetObjFontStyles(handle(4)).Has(fsBold));
        EXPECT_EQ(view.GetObjFontHeight(handle(5)), 40);
        EXPECT_EQ(view.GetObjBrushColor(handle(5)), kColor1);
        EXPECT_EQ(view.GetObjPenColor(handle(5)), kColor2);
    }
}

TEST(ImagingAnnotations, ABlockThatBreaksOffKeepsItsMarksSoFar) {
    const Bytes block = EveryKindOfMark(false);
    TIEImagingAnnot marks;
    marks.LoadFromBuffer(ByteView(block).first(300));
    EXPECT_EQ(marks.GetCount(), 1);
    marks.LoadFromBuffer(ByteView(block).first(block.size() - 1));
    EXPECT_EQ(marks.GetCount(), 1 + 7);
}

TEST(ImagingAnnotations, BelongToTheirParameterSet) {
    TIOParamsVals source;
    source.GetImagingAnnot().LoadFromBuffer(EveryKindOfMark(false));
    TIOParamsVals copy;
    copy.Assign(source);
    EXPECT_EQ(copy.ImagingAnnot->GetCount(), 8);
    EXPECT_EQ(copy.ImagingAnnot->Parent, &copy);
    EXPECT_THROW(copy.ImagingAnnot->CopyToVectorObjects(), Exception);

    source.ClearAll();
    copy.Assign(source);
    EXPECT_FALSE(source.ImagingAnnot);
    EXPECT_FALSE(copy.ImagingAnnot);
}

}  // namespace
}  // namespace qm
