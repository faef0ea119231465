#include "document/viewport/viewport.h"

#include <gtest/gtest.h>

#include "support/layered_pictures.h"

namespace qm {
namespace {

Viewport Showing(QSize image, QSize client) {
    Viewport viewport;
    viewport.SetImageSize(image);
    viewport.SetClientSize(client, client);
    viewport.UpdateImagePlacement();
    return viewport;
}

TEST(Viewport, ZoomingKeepsTheMiddleInPlace) {
    Viewport scrolled = Showing({400, 400}, {200, 200});
    scrolled.ZoomKeepingCenter(200, 200);
    EXPECT_EQ(scrolled.Origin(), QPoint(100, 100));

    Viewport centered = Showing({100, 100}, {150, 150});
    EXPECT_EQ(centered.ImageRect(), (TRect{25, 25, 125, 125}));
    centered.ZoomKeepingCenter(200, 200);
    EXPECT_EQ(centered.Origin(), QPoint(25, 25));
}

TEST(Viewport, ScrollsOnePixelPastTheEndOnlyWithScrollBars) {
    Viewport viewport = Showing({400, 100}, {200, 200});
    EXPECT_EQ(viewport.GetMaxOrigin(), QPoint(201, 0));
    viewport.HasScrollBars = false;
    viewport.SetOrigin({500, -5});
    EXPECT_EQ(viewport.Origin(), QPoint(200, 0));
}

TEST(Viewport, EveryShownPixelConvertsBackAtAnyZoomAndOrigin) {
    for (const double zoom : {100.0, 110.0, 133.3, 250.0, 700.0, 1600.0}) {
        for (const int origin : {0, 1, 7, 333, 100000}) {
            Viewport viewport = Showing({977, 977}, {301, 301});
            viewport.ZoomKeepingCenter(zoom, zoom);
            viewport.SetOrigin({origin, origin});
            const ViewAxis& axis = viewport.X;
            ASSERT_EQ(axis.ScreenToBitmap(0), axis.VisibleStart);
            ASSERT_LE(axis.VisibleStart + axis.VisibleSize, axis.ImageSize);
            for (int pixel = axis.VisibleStart; pixel < axis.VisibleStart + axis.VisibleSize - 1; ++pixel) {
                const int client = axis.BitmapToScreen(pixel);
                ASSERT_EQ(axis.ScreenToBitmap(client), pixel) << zoom << "% from " << origin;
                ASSERT_TRUE(client == 0 || axis.ScreenToBitmap(client - 1) == pixel - 1) << zoom << "% from " << origin;
            }
        }
    }
}

TEST(Viewport, ConvertsReducedPicturesAndPointsOutside) {
    Viewport viewport = Showing({400, 400}, {200, 200});
    viewport.ZoomKeepingCenter(25, 25);
    EXPECT_EQ(viewport.ScreenToBitmap({60, 40}), QPoint(40, -40));
    EXPECT_EQ(viewport.BitmapToScreen({43, 800}), QPoint(60, 250));

    viewport.ZoomKeepingCenter(1e12, 1e12);
    EXPECT_EQ(viewport.BitmapToScreenX(2'000'000'000), ViewAxis::kFarthest);
}

}  // namespace
}  // namespace qm
