#include <gmock/gmock.h>

#include "imageio/lumivex_io.h"
#include "imageview/vector/lumivex_vect.h"
#include "metadata/annotations/imaging_annotations.h"
#include "platform/io/memory_stream.h"
#include "support/sample_pictures.h"

namespace qm {
namespace {

TEST(TiffAnnotations, TravelThroughAFileIntoTheAttachedVectorView) {
    TIEBitmap picture = SamplePicture();
    TLumivexIO io(picture);
    io.Params.GetImagingAnnot().Objects.push_back({.Attributes = {static_cast<int>(ImagingMarkType::FilledRectangle)}});
    TMemoryStream stream;
    io.SaveToStreamTIFF(stream);

    TLumivexVect view;
    stream.SetPosition(0);
    view.GetIO().LoadFromStream(stream);
    view.GetIO().Params.GetImagingAnnot().CopyToVectorObjects();
    EXPECT_EQ(view.GetObjectsCount(), 1);
}

}  // namespace
}  // namespace qm
