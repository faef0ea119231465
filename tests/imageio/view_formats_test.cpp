// Object, layer and project streams through the I/O component.
#include <QTemporaryDir>

#include "document/objects/object_properties.h"
#include "document/objects/object_stream.h"
#include "document/project_stream.h"
#include "imageio/encoded_pictures.h"
#include "imageio/recording_view.h"
#include "platform/io/atomic_file.h"

namespace qm {
namespace {

// A white canvas, a blue layer over its top left, and a half-transparent black box over its middle.
class ViewFormats : public testing::Test {
protected:
    ViewFormats() {
        document_.GetImage().Allocate(40, 30, ie24RGB);
        document_.GetImage().Fill(clWhite);
        document_.Layers.LayersSync = false;
        document_.AddLayer();
        document_.GetImage().Allocate(5, 5, ie24RGB);
        document_.GetImage().Fill(clBlue);
        ObjectProperties objects(document_.Objects);
        const int box = objects.AddNewObject();
        objects.SetObjKind(box, iokBox);
        objects.SetObjRect(box, {10, 10, 30, 20});
        objects.SetObjBrushStyle(box, bsSolid);
        objects.SetObjBrushColor(box, clBlack);
        objects.SetObjTransparency(box, 128);
    }

    Bytes Stored(TIEFileFormatId id) {
        TMemoryStream stream;
        if (id == kFormatObjects) SaveObjectsToStream(document_.Objects, stream);
        if (id == kFormatLayers) SaveLayersToStream(document_, stream, kFormatPng);
        if (id == kFormatProject) SaveProjectToStream(document_, stream);
        return stream.Take();
    }

    const TIEBitmap& LoadFile(TIEFileFormatId id) {
        WriteFile(folder_.filePath("file"), Stored(id));
        io_.LoadFromFileDetect(folder_.filePath("file"));
        EXPECT_FALSE(io_.Aborting);
        EXPECT_EQ(io_.Params.FileType, id);
        return *io_.GetIEBitmap();
    }

    QTemporaryDir folder_;
    Document document_;
    RecordingView view_;
    TLumivexIO io_;
};

TEST_F(ViewFormats, WithoutAViewAFileIsFlattened) {
    const TIEBitmap& picture = LoadFile(kFormatProject);
    EXPECT_EQ(ToColor(picture.GetPixelRGB(2, 2)), clBlue);
    EXPECT_NEAR(picture.GetPixelRGB(20, 15).R, 127, 2);

    LoadFile(kFormatLayers);
    EXPECT_EQ(ToColor(picture.GetPixelRGB(2, 2)), clBlue);
    EXPECT_EQ(ToColor(picture.GetPixelRGB(20, 15)), clWhite);

    LoadFile(kFormatObjects);
    EXPECT_EQ(picture.GetWidth(), 31);
    EXPECT_EQ(picture.GetAlphaPixel(2, 2), 0);
    EXPECT_EQ(picture.GetAlphaPixel(20, 15), 255);
}

TEST_F(ViewFormats, AViewTakesWhatItCanShow) {
    io_.SetAttachedLumivex(&view_);
    io_.LoadFromBuffer(Stored(kFormatProject));
    EXPECT_TRUE(io_.Aborting);
    LoadFile(kFormatLayers);
    EXPECT_EQ(view_.GetDocument().Layers.GetCount(), 2);
    EXPECT_EQ(io_.GetIEBitmap(), view_.GetIEBitmap());

    view_.IsVectorView = true;
    EXPECT_EQ(LoadFile(kFormatObjects).GetHeight(), 21);
    EXPECT_EQ(view_.GetDocument().Objects.DrawOrder().size(), 1);
}

TEST_F(ViewFormats, TheViewChangesOnItsOwnThreadAndOnlyForAWholeProject) {
    view_.IsVectorView = true;
    io_.SetAttachedLumivex(&view_);
    io_.AsyncMode = true;
    const Bytes project = Stored(kFormatProject);
    for (const std::size_t missing : {10, 0}) {
        io_.LoadFromBuffer(ByteView(project).first(project.size() - missing));
        io_.WaitIoThreads();
        view_.RunPostedWork();
        EXPECT_EQ(io_.Aborting, missing > 0);
        EXPECT_EQ(view_.GetDocument().Layers.GetCount(), missing > 0 ? 1 : 2);
    }
}

}  // namespace
}  // namespace qm
