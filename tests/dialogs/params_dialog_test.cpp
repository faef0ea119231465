#include <QColorDialog>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>
#include <optional>
#include <set>

#include "dialogs/params/palette_dialog.h"
#include "imageview/view/lumivex_view.h"
#include "platform/io/memory_stream.h"
#include "support/modal_dialogs.h"

namespace qm {
namespace {

using enum ParamsDialogPage;
using Steps = std::vector<std::pair<QString, QString>>;

// An empty text clicks the control.
void Work(const Controls& controls, const Steps& steps) {
    for (const auto& [name, text] : steps) {
        if (text.isEmpty()) {
            controls.Click(name);
        } else if (controls.Get(name).inherits("QComboBox")) {
            controls.Choose(name, text);
        } else {
            controls.Type(name, text);
        }
    }
}

std::set<QRgb> ResultColors(const Controls& controls) {
    const QImage result = controls.Get<TLumivexView>("Lumivex2").GetBitmap()->GetImage();
    std::set<QRgb> colors;
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) colors.insert(result.pixel(x, y));
    }
    return colors;
}

class ParamsDialog : public ModalDialogTest {
protected:
    ParamsDialog() {
        io_.SimplifiedParamsDialogs = false;
        io_.PreviewsParams = {ioppDefaultLockPreview, ioppApplyButton};
    }

    bool Show(DialogPages pages, DialogScript script) {
        Drive(std::move(script));
        return io_.DoPreviews(pages);
    }

    // Edits one page and presses OK. Saving must then write as many bytes as the page showed.
    void Confirm(ParamsDialogPage page, const Steps& steps, std::size_t mostColors = 1 << 24) {
        std::string shown;
        EXPECT_TRUE(Show({page}, [&](const Controls& controls) {
            Work(controls, steps);
            Work(controls, {{"chkLockPreview", ""}, {"Button3", ""}});
            shown = controls.Text("CompressedSize");
            EXPECT_EQ(controls.Text("UncompressedSize"), "21600 bytes");
            EXPECT_THAT(ResultColors(controls).size(), testing::AllOf(testing::Gt(1), testing::Le(mostColors)));
            controls.Click("Button1");
        }));
        TLumivexIO saver(picture_);
        saver.Params.Assign(params_);
        TMemoryStream file;
        saver.SaveToStream(file, params_.FileType);
        EXPECT_FALSE(saver.Aborting);
        EXPECT_EQ(shown, std::to_string(file.GetSize()) + " bytes");
    }

    std::pair<int, int> Layout() const { return {params_.SamplesPerPixel, params_.BitsPerSample}; }

    TIOParamsVals& params_ = io_.Params;
};

// The whole dialog holds each format's own page once, and opens on that of the file type.
TEST_F(ParamsDialog, ShowsTheWantedPagesAndOpensOnThatOfTheFileType) {
    struct Shown {
        QString Current;
        QStringList Pages;
    };
    const auto shown = [&](DialogPages pages, TIEFileFormatId fileType) {
        std::optional<Shown> result;
        params_.FileType = fileType;
        Show(pages, [&](const Controls& controls) {
            const auto& book = controls.Get<QTabWidget>("PageControl1");
            result.emplace(Shown{book.tabText(book.currentIndex())});
            for (int index = 0; index < book.count(); ++index) result->Pages.append(book.tabText(index));
        });
        return result;
    };
    const auto tabs = [&](DialogPages pages, TIEFileFormatId fileType) {
        const std::optional<Shown> dialog = shown(pages, fileType);
        return dialog ? QString("%1 of %2").arg(dialog->Current).arg(dialog->Pages.size()).toStdString()
                      : std::string("no dialog");
    };
    EXPECT_EQ(tabs({Jpeg}, kFormatPng), "JPEG of 1");
    EXPECT_EQ(tabs({OfFileType, Jpeg}, kFormatGif), "GIF of 2");
    EXPECT_EQ(tabs({OfFileType}, kFormatIco), "no dialog");
    // Each format's own page, alone: JPEG 2000 has one for its file and its code stream.
    const std::pair<TIEFileFormatId, const char*> ownPages[] = {
        {kFormatJpeg, "JPEG of 1"}, {kFormatTiff, "TIFF of 1"},    {kFormatGif, "GIF of 1"},
        {kFormatBmp, "BMP of 1"},   {kFormatPcx, "PCX of 1"},      {kFormatPng, "PNG of 1"},
        {kFormatTga, "TGA of 1"},   {kFormatJp2, "JPEG2000 of 1"}, {kFormatJ2k, "JPEG2000 of 1"},
        {kFormatPsd, "no dialog"},  {kFormatDicom, "no dialog"},   {kFormatPxm, "no dialog"},
    };
    std::set<QString> own;
    for (const auto& [fileType, pages] : ownPages) {
        EXPECT_EQ(tabs({OfFileType}, fileType), pages) << fileType;
        if (const std::optional<Shown> dialog = shown({OfFileType}, fileType)) own.insert(dialog->Current);
    }
    for (const auto& [fileType, pages] : ownPages) {
        const std::optional<Shown> whole = shown({All}, fileType);
        ASSERT_TRUE(whole.has_value());
        EXPECT_EQ(std::set(whole->Pages.begin(), whole->Pages.end()), own);
        EXPECT_EQ(whole->Pages.size(), std::ssize(own));
        if (std::string_view(pages) != "no dialog") {
            EXPECT_EQ(whole->Current.toStdString() + " of 1", pages);
        }
    }
}

TEST_F(ParamsDialog, Jpeg) {
    Confirm(Jpeg,
            {{"Edit22", "20"},
             {"ComboBox1", "FLOAT"},
             {"Edit23", "7"},
             {"CheckBox2", ""},
             {"CheckBox3", ""},
             {"ComboBox13", "GrayScale"}},
            256);
    EXPECT_EQ(params_.FileType, kFormatJpeg);
    EXPECT_EQ(params_.JPEGQuality, 20);
    EXPECT_EQ(params_.JPEGDCTMethod, TIEJpegDctMethod::Float);
    EXPECT_EQ(params_.JPEGSmooth, 7);
    EXPECT_TRUE(params_.JPEGOptimalHuffman);
    EXPECT_TRUE(params_.JPEGProgressive);

    io_.SimplifiedParamsDialogs = true;
    Confirm(Jpeg, {{"Edit16", "abc"}});
    EXPECT_EQ(params_.JPEGQuality, 50);
}

TEST_F(ParamsDialog, Tiff) {
    Confirm(Tiff,
            {{"ComboBox2", "PACKBITS"},
             {"ComboBox4", "16"},
             {"Edit2", "2"},
             {"Edit3", "3"},
             {"Edit4", "name"},
             {"Edit5", "about"},
             {"Edit6", "page"},
             {"Edit7", "7"},
             {"Edit8", "8"}},
            16);
    EXPECT_EQ(params_.TIFFCompression, TIETiffCompression::PackBits);
    EXPECT_EQ(params_.TIFFPhotometric, TIETiffPhotometric::Palette);
    EXPECT_EQ(params_.TIFFDocumentName + params_.TIFFImageDescription + params_.TIFFPageName, "nameaboutpage");
    EXPECT_EQ(std::tuple(params_.TIFFXPos, params_.TIFFYPos, params_.TIFFPageNumber, params_.TIFFPageCount),
              std::tuple(2, 3, 7, 8));
    Confirm(Tiff, {{"ComboBox3", "BLACKISZERO/Gray"}}, 256);
    EXPECT_EQ(Layout(), std::pair(1, 8));
    Confirm(Tiff, {{"ComboBox3", "CMYK"}, {"Edit1", "4"}});
    EXPECT_EQ(Layout(), std::pair(4, 8));
    EXPECT_EQ(params_.ImageIndex, 4);
    Confirm(Tiff, {{"ComboBox4", "B/W"}}, 2);
    EXPECT_EQ(params_.TIFFPhotometric, TIETiffPhotometric::BlackIsZero);
}

TEST_F(ParamsDialog, SimplifiedTiffKeepsCompressionAndColoursCompatible) {
    io_.SimplifiedParamsDialogs = true;
    Confirm(Tiff, {{"ComboBox17", "16"}}, 16);
    Confirm(Tiff, {{"ComboBox16", "G4FAX"}}, 2);
    EXPECT_EQ(Layout(), std::pair(1, 1));
    EXPECT_EQ(params_.TIFFPhotometric, TIETiffPhotometric::BlackIsZero);
    Confirm(Tiff, {{"ComboBox17", "256"}}, 256);
    EXPECT_EQ(params_.TIFFCompression, TIETiffCompression::Uncompressed);
    Confirm(Tiff, {{"ComboBox16", "JPEG"}});
    EXPECT_EQ(Layout(), std::pair(3, 8));
    EXPECT_EQ(params_.TIFFPhotometric, TIETiffPhotometric::YCbCr);
}

TEST_F(ParamsDialog, Gif) {
    Confirm(Gif,
            {{"ComboBox5", "8"},
             {"Edit9", "2"},
             {"CheckBox4", ""},
             {"CheckBox5", ""},
             {"Edit10", "10"},
             {"Edit11", "11"},
             {"Edit12", "12"}},
            8);
    EXPECT_EQ(
        std::tuple(params_.BitsPerSample, params_.ImageIndex, params_.GIFXPos, params_.GIFYPos, params_.GIFDelayTime),
        std::tuple(3, 2, 10, 11, 12));
    EXPECT_TRUE(params_.GIFTransparent);
    EXPECT_TRUE(params_.GIFInterlaced);
    io_.SimplifiedParamsDialogs = true;
    Confirm(Gif, {{"ComboBox18", "B/W"}}, 2);
}

TEST_F(ParamsDialog, Bmp) {
    Confirm(Bmp, {{"ComboBox6", "RLE"}, {"ComboBox7", "16"}}, 16);
    EXPECT_EQ(params_.BMPCompression, TIEBmpCompression::RLE);
    params_.SamplesPerPixel = 4;
    Confirm(Bmp, {});
    EXPECT_EQ(Layout(), std::pair(3, 8));
}

TEST_F(ParamsDialog, Pcx) {
    Confirm(Pcx, {{"ComboBox8", "UNCOMPRESSED"}, {"ComboBox9", "256"}}, 256);
    EXPECT_EQ(params_.PCXCompression, TIEPcxCompression::Uncompressed);
}

TEST_F(ParamsDialog, Png) {
    params_.PNGTextKeys = params_.PNGTextValues = {"counted"};
    Confirm(Png, {{"ComboBox10", "256"}, {"ComboBox11", "Paeth"}, {"ComboBox12", "Max"}, {"CheckBox6", ""}}, 256);
    EXPECT_EQ(std::tuple(params_.PNGFilter, params_.PNGCompression, params_.PNGInterlaced),
              std::tuple(TIEPngFilter::Paeth, 9, true));
}

TEST_F(ParamsDialog, Tga) {
    Confirm(Tga, {{"ComboBox14", "B/W"}, {"CheckBox1", ""}, {"Edit13", "job"}, {"Edit14", "id"}}, 2);
    EXPECT_FALSE(params_.TGACompressed);
    EXPECT_EQ(params_.TGAJobName + params_.TGAImageID, "jobid");
}

TEST_F(ParamsDialog, Jpeg2000) {
    Confirm(Jpeg2000, {{"Edit15", "500"}, {"ComboBox15", "GrayScale"}}, 256);
    EXPECT_EQ(params_.FileType, kFormatJ2k);
    EXPECT_EQ(params_.J2KRate, 0.5);
    EXPECT_EQ(Layout(), std::pair(1, 8));
}

TEST_F(ParamsDialog, ColoursComeFromTheResultsPaletteWhereItHasOne) {
    io_.PreviewsParams = {};
    Show({Gif}, [](const Controls& controls) {
        EXPECT_FALSE(controls.Get("Panel3").isEnabled());
        Work(controls, {{"ComboBox5", "B/W"}, {"CheckBox4", ""}});
        for (const char* panel : {"Panel3", "Panel4"}) {
            OnNextDialog([](const Controls& palette) {
                QTest::mouseClick(&palette.Dialog, Qt::LeftButton, {}, {20, 5});
            });
            controls.Click(panel);
        }
        controls.Click("Button1");
    });
    EXPECT_EQ(ToColor(params_.GIFTranspColor), clWhite);
    EXPECT_EQ(ToColor(params_.GIFBackground), clWhite);

    Show({Png}, [](const Controls& controls) {
        OnNextDialog([](const Controls& colors) {
            dynamic_cast<QColorDialog&>(colors.Dialog).setCurrentColor(Qt::red);
            colors.Dialog.accept();
        });
        Work(controls, {{"Panel1", ""}, {"Button1", ""}});
    });
    EXPECT_EQ(ToColor(params_.PNGBackground), clRed);
}

TEST_F(ParamsDialog, EditsCountOnlyOnceTheyAreApplied) {
    io_.PreviewsParams = {ioppApplyButton};
    Drive([](const Controls& controls) {
        const auto* sizeLabel = controls.Get("TabSheetJPEG1").findChild<QLabel*>("CompressedSize");
        const QString size = sizeLabel->text();
        EXPECT_FALSE(controls.Get("Button4").isEnabled());
        controls.Get<QSlider>("TrackBar13").setValue(30);
        EXPECT_EQ(controls.Text("Edit22"), "30");
        EXPECT_EQ(sizeLabel->text(), size);
        controls.Click("Button3");
        EXPECT_NE(sizeLabel->text(), size);

        Work(controls, {{"Button4", ""}, {"Edit22", "40"}});
        for (const int tab : {1, 0}) controls.Get<QTabWidget>("PageControl1").setCurrentIndex(tab);
        EXPECT_EQ(controls.Text("Edit22"), "30");
        controls.Type("Edit22", "60");
    });
    const ParamsDialogResult result = IODialogs::Instance().ShowParamsDialog(io_, {Jpeg, Png});
    EXPECT_FALSE(result.Accepted);
    EXPECT_TRUE(result.ParamsWritten);
    EXPECT_EQ(params_.JPEGQuality, 30);
}

TEST_F(ParamsDialog, TheResultZoomsAndScrollsWithTheSource) {
    Show({Png}, [](const Controls& controls) {
        auto& source = controls.Get<TLumivexView>("Lumivex1");
        source.SetZoom(800);
        source.SetViewXY(48, 24);
        const auto& result = controls.Get<TLumivexView>("Lumivex2");
        EXPECT_EQ(std::tuple(result.GetZoom(), result.GetViewX(), result.GetViewY()), std::tuple(800, 48, 24));
    });
}

TEST(PaletteDialog, AClickBesideTheCellsTakesTheLastOneHighlighted) {
    const TRGB colors[] = {{1, 2, 3}, {4, 5, 6}};
    TLumivexPaletteDialog dialog;
    dialog.SetPalette(colors);
    OnNextDialog([&](const Controls&) {
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, {300, 60});
        EXPECT_TRUE(dialog.isVisible());
        QTest::mousePress(&dialog, Qt::RightButton, {}, {17, 16});
        QTest::mouseRelease(&dialog, Qt::RightButton, {}, {17, 16});
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, {300, 60});
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.SelectedColor, MakeColor(6, 5, 4));
}

}  // namespace
}  // namespace qm
