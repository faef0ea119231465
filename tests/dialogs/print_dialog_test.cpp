#include <QAction>
#include <QFileDialog>
#include <QTemporaryDir>

#include "dialogs/print/printer.h"
#include "imageview/view/lumivex_view.h"
#include "metadata/annotations/imaging_annotations.h"
#include "support/modal_dialogs.h"

namespace qm {
namespace {

class PrintDialog : public ModalDialogTest {
protected:
    PrintDialog() {
        Printer().SelectPrinter({});
        Printer().SetPaper(QPageSize(QPageSize::A4), QPageLayout::Portrait);
        io_.Params.SetDpi(60);
    }

    bool Show(DialogScript script, PrintDialogKind kind = PrintDialogKind::Compact) {
        Drive(std::move(script));
        return io_.ShowPrintPreview(kind);
    }

    static void PrintTo(const Controls& controls, const QString& button, const QString& path) {
        OnNextDialog([path](const Controls& files) {
            files.Get<QLineEdit>("fileNameEdit").setText(path);
            files.Dialog.accept();
        });
        controls.Click(button);
    }

    static QImage Page(const Controls& controls) {
        return controls.Get<TLumivexView>("LumivexView1").GetBitmap()->GetImage().copy();
    }

    QTemporaryDir folder_;
    const TIOPrintPreviewParams& stored_ = io_.PrintLayoutParams;
};

TEST_F(PrintDialog, OpensWithTheDefaultsAndCancelKeepsThem) {
    EXPECT_FALSE(Show([](const Controls& controls) {
        EXPECT_EQ(controls.Text("Edit1"), "1");
        EXPECT_EQ(controls.Text("ComboBox1"), "Fit to page");
        EXPECT_TRUE(controls.Get<QAbstractButton>("SpeedButton5").isChecked());
        EXPECT_FALSE(controls.Get("Edit5").isVisible());
        controls.Choose("ComboBox1", "Specified size");
        EXPECT_TRUE(controls.Get("Edit5").isVisible());
        EXPECT_EQ(controls.Text("Edit5") + "x" + controls.Text("Edit6"), "2x1");

        controls.Type("Edit1", "none");
        QTest::keyClick(&controls.Get("Edit1"), Qt::Key_Down);
        QTest::keyClick(&controls.Get("Edit2"), Qt::Key_Up);
        QTest::keyClick(&controls.Get("Edit7"), Qt::Key_Down);
        EXPECT_EQ(controls.Text("Edit1") + " " + controls.Text("Edit2") + " " + controls.Text("Edit7"), "0 1.01 0.9");
        for (const char* width : {"0", "-3", "1e30"}) controls.Type("Edit5", width);
    }));
    EXPECT_EQ(stored_.TopMargin, 1);
    EXPECT_EQ(stored_.SizeMode, TIEPrintSizeMode::FitToPage);
}

TEST_F(PrintDialog, ThePreviewFollowsEveryControl) {
    Show([](const Controls& controls) {
        QImage before = Page(controls);
        const auto changed = [&] { return std::exchange(before, Page(controls)) != Page(controls); };
        controls.Click("SpeedButton9");
        EXPECT_TRUE(changed());
        controls.Choose("ComboBox1", "Specified size");
        EXPECT_TRUE(changed());
        for (int edit = 1; edit <= 7; ++edit) {
            controls.Type(QString("Edit%1").arg(edit), "1.5");
            EXPECT_TRUE(changed()) << edit;
        }
        OnNextDialog([](const Controls& setup) {
            setup.Choose("Orientation", "Landscape");
            setup.Dialog.accept();
        });
        controls.Click("Button4");
        EXPECT_GT(Page(controls).width(), Page(controls).height());
    });
}

TEST_F(PrintDialog, OkStoresLengthsInTheUnitThatTheNextDialogOpensWith) {
    io_.DialogsMeasureUnit = ieduSelectableDefInches;
    EXPECT_TRUE(Show([&](const Controls& controls) {
        controls.Choose("ComboBox2", "cm");
        EXPECT_EQ(controls.Text("Edit1"), "2.54");
        EXPECT_EQ(controls.Text("GroupBox1"), " Margins (cm) ");
        controls.Type("Edit2", "5,08");
        controls.Click("SpeedButton3");
        PrintTo(controls, "Button1", folder_.filePath("page"));
    }));
    EXPECT_DOUBLE_EQ(stored_.TopMargin, 1);
    EXPECT_DOUBLE_EQ(stored_.LeftMargin, 2);
    EXPECT_EQ(stored_.SpecifiedWidth, -1);
    EXPECT_TRUE(QFile::exists(folder_.filePath("page.pdf")));
    Show([](const Controls& controls) {
        EXPECT_EQ(controls.Text("Edit2"), "2");
        EXPECT_TRUE(controls.Get<QAbstractButton>("SpeedButton3").isChecked());
    });
}

TEST_F(PrintDialog, DrawsTheAnnotationsOnRequestAndLeavesThePictureAlone) {
    TIEImagingObject redBox;
    const std::int32_t attributes[] = {std::int32_t(ImagingMarkType::FilledRectangle), 0, 0, 120, 60, 0xFF0000};
    std::memcpy(redBox.Attributes.data(), attributes, sizeof attributes);
    io_.Params.GetImagingAnnot().Objects.push_back(redBox);
    for (const bool annotated : {true, false}) {
        Drive([&](const Controls& controls) {
            const QImage page = Page(controls);
            EXPECT_EQ(page.pixelColor(page.rect().center()) == Qt::red, annotated);
        });
        io_.ShowPrintPreview(PrintDialogKind::Compact, {}, annotated);
    }
}

TEST_F(PrintDialog, AFailedJobReachesTheCaller) {
    const auto printNowhere = [](const Controls& controls) { PrintTo(controls, "Button1", "/proc/page.pdf"); };
    EXPECT_THROW(Show(printNowhere), EFCreateError);
    EXPECT_THROW(io_.PrintImage(nullptr, {}), Exception);  // and no job stays open
}

TEST_F(PrintDialog, IsNotShownForOnePixelOrAnUnknownKind) {
    const auto unexpected = [](const Controls&) { ADD_FAILURE(); };
    EXPECT_FALSE(Show(unexpected, PrintDialogKind{2}));
    picture_.Allocate(1, 1, ie24RGB);
    EXPECT_FALSE(Show(unexpected));
}

TEST_F(PrintDialog, TheFullWindowOutlastsPrintingAndOnlyItsButtonStores) {
    const auto printTwiceAndLeaveByMenu = [&](const Controls& controls) {
        controls.Type("Edit1", "3");
        PrintTo(controls, "SpeedButton11", folder_.filePath("1.pdf"));
        PrintTo(controls, "SpeedButton11", folder_.filePath("2.pdf"));
        EXPECT_TRUE(controls.Dialog.isVisible());
        controls.Get<QAction>("Exit1").trigger();
    };
    EXPECT_TRUE(Show(printTwiceAndLeaveByMenu, PrintDialogKind::FullPreview));
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList({"1.pdf", "2.pdf"}));
    EXPECT_EQ(stored_.TopMargin, 1);

    const auto leaveByButton = [](const Controls& controls) {
        controls.Type("Edit1", "3");
        controls.Click("SpeedButton12");
    };
    EXPECT_TRUE(Show(leaveByButton, PrintDialogKind::FullPreview));
    EXPECT_EQ(stored_.TopMargin, 3);
}

}  // namespace
}  // namespace qm
