#include <sys/resource.h>

#include <QDir>
#include <QTemporaryDir>
#include <csignal>

#include "document/painting/compositor.h"
#include "document/project_stream.h"
#include "imagecore/bitmap/bitmap_equality.h"
#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/processing/lumivex_proc.h"
#include "imageview/vector/vect_fixture.h"
#include "platform/io/atomic_file.h"
#include "platform/io/memory_stream.h"
#include "platform/scoped.h"

namespace qm {
namespace {

using testing::ElementsAre;

class VectStorage : public VectTest {
protected:
    Bytes Project() {
        TMemoryStream stream;
        view.SaveProjectToStream(stream);
        return stream.Take();
    }

    QTemporaryDir folder;
    QString path = folder.filePath("project.qmk");
};

TEST_F(VectStorage, AProjectLooksTheSameAfterReloading) {
    view.AddLayer();
    view.GetIEBitmap()->Assign(PlainPicture(300, 200, clSkyBlue));
    view.GetCurrentLayer().PosX = 40;
    AddSampleObjects(objects);
    objects[1].SoftShadow = {true, 2.5, 3, 4, 60, ToRGB(clGreen)};
    objects[5].Transparency = 99;
    view.SetUnitScale(1.5);
    const QImage before = Flat();
    const Bytes saved = Project();
    view.SaveProjectToFile(path);

    view.RemoveAllObjects();
    view.ClearLayers();
    view.SetUnitScale(1);
    ASSERT_TRUE(view.LoadProjectFromFile(path));
    EXPECT_TRUE(Flat() == before);
    EXPECT_EQ(objects[9].Text, MixedText());
    EXPECT_TRUE(Project() == saved);
    EXPECT_EQ(objects.PictureOf(objects.TemplateObject)->GetWidth(), 64);
}

// A white canvas is known to be white, whether the project came from a file or from memory.
TEST_F(VectStorage, AProjectReadFromMemoryOrAFileIsSavedAsItCame) {
    AddSampleObjects(objects);
    const Bytes saved = Project();
    WriteFile(path, saved);
    for (const bool fromFile : {true, false}) {
        view.GetIEBitmap()->GetTBitmap();  // as when it is shown
        TMemoryStream stream(saved);
        ASSERT_TRUE(fromFile ? view.LoadProjectFromFile(path) : view.LoadProjectFromStream(stream));
        EXPECT_TRUE(Project() == saved) << fromFile;
    }
}

TEST_F(VectStorage, NoTruncatedProjectChangesTheDocument) {
    view.GetIEBitmap()->Assign(PlainPicture(8, 8, clRed));
    objects.AssignObjBitmap(iehTemplate, view.GetIEBitmap());
    AddSampleObjects(objects);
    const Bytes whole = Project();
    view.RemoveObject(3);
    view.AddLayer();
    objects.ShareBitmaps = false;
    const Bytes before = Project();

    WriteFile(path, whole);
    for (qint64 size = std::ssize(whole) - 1; size >= 0; --size) {
        ASSERT_TRUE(QFile::resize(path, size));
        try {
            ASSERT_FALSE(view.LoadProjectFromFile(path)) << size;
        } catch (const Exception&) {
        }
    }
    EXPECT_TRUE(Project() == before);
    EXPECT_FALSE(objects.ShareBitmaps);
}

TEST_F(VectStorage, ASaveThatRunsOutOfRoomLeavesTheOldFile) {
    view.SaveProjectToFile(path);
    const Bytes old = ReadFile(path);
    AddSampleObjects(objects);
    const rlim_t needed = Project().size();

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    for (const rlim_t room : {rlim_t{2}, needed / 2, needed - 1}) {
        const rlimit tight{room, usual.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tight);
        const ScopeExit restore([&] { setrlimit(RLIMIT_FSIZE, &usual); });
        EXPECT_THROW(view.SaveProjectToFile(path), Exception);
    }
    std::signal(SIGXFSZ, handler);
    EXPECT_TRUE(ReadFile(path) == old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(VectStorage, PastingMovesTheCopiesAndBringsTheirPicturesAndUserData) {
    AddSampleObjects(objects);
    objects.AssignObjBitmap(15, nullptr);
    for (const int hobj : {15, 4, 8, 1}) view.AddSelObject(hobj);
    view.CopySelObjectsToClipboard();
    view.UnSelObject(4);
    const QPoint vertex = objects[8].AnglePoints[1];

    view.PasteObjectsFromClipboard(10, 20);
    EXPECT_EQ(view.GetObjectsCount(), 17);
    ASSERT_THAT(Selected(), ElementsAre(15, 16, 17, 18));
    EXPECT_EQ(objects[15].BitmapIdx, -1);
    EXPECT_EQ(objects[16].BitmapIdx, objects[4].BitmapIdx);
    EXPECT_EQ(objects[16].Rect(), objects[4].Rect().Translated(10, 20));
    EXPECT_EQ(objects[17].AnglePoints[1], vertex + QPoint(10, 20));
    EXPECT_THAT(objects[18].UserData, ElementsAre(1, 2, 3, 4));
}

// A caller may give the corners in any order; the object looks the same after each way of keeping it, and a line
// keeps its direction.
TEST_F(VectStorage, AnObjectWithCornersGivenInReverseLooksTheSameWhereverItWasKept) {
    TLumivexProc& proc = view.GetProc();
    proc.UndoLimit = 5;
    view.ObjUndoMode = ieumShared;
    const TIEBitmap picture = PictureWithHole();
    const std::pair<const char*, std::function<void()>> paths[] = {
        {"undo",
         [&] {
             proc.SaveUndo(ieusObjects);
             view.RemoveAllObjects();
             proc.Undo();
         }},
        {"project",
         [&] {
             TMemoryStream stream;
             view.SaveProjectToStream(stream);
             view.RemoveAllObjects();
             stream.SetPosition(0);
             ASSERT_TRUE(view.LoadProjectFromStream(stream));
         }},
        {"clipboard",
         [&] {
             view.SelAllObjects();
             view.CopySelObjectsToClipboard();
             view.RemoveAllObjects();
             view.PasteObjectsFromClipboard(0, 0);
             view.UnSelAllObjects();
         }},
    };
    const struct {
        const char* Name;
        TIEVObjKind Kind;
        bool Highlight = false;
    } kinds[] = {
        {"box", iokBox},   {"highlight", iokBox, true}, {"ellipse", iokEllipse},
        {"arc", iokArc},   {"picture", iokBitmap},      {"text", iokText},
        {"memo", iokMemo}, {"line", iokLine},           {"ruler", iokRuler},
    };
    for (const auto& [path, keep] : paths) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(path) + " " + kind.Name);
            view.RemoveAllObjects();
            const int hobj = view.AddNewObject();
            view.SetObjKind(hobj, kind.Kind);
            view.SetObjPenColor(hobj, clNavy);
            view.SetObjPenWidth(hobj, 3);
            view.SetObjBrushColor(hobj, clYellow);
            view.SetObjBrushStyle(hobj, bsSolid);
            view.SetObjBoxHighlight(hobj, kind.Highlight);
            view.SetObjEndShape(hobj, iesOutArrow);
            view.SetObjFont(hobj, {.Height = -20, .Color = clMaroon});
            view.SetObjText(hobj, "Upside\ndown");
            view.SetObjBitmap(hobj, &picture);
            objects[hobj].ArcStartAngle = 0.3;
            objects[hobj].ArcEndAngle = 4;
            view.SetObjRect(hobj, {300, 200, 100, 50});
            const TRect kept = view.GetObjRect(hobj);
            const QImage before = Flat();

            keep();
            ASSERT_EQ(view.GetObjectsCount(), 1);
            EXPECT_EQ(view.GetObjRect(view.GetObjectHandle(0)), kept);
            EXPECT_TRUE(Flat() == before);
        }
    }
}

// The pasted objects take the place of the selected ones in one step, which one undo takes back.
TEST_F(VectStorage, APasteOverSelectedObjectsIsOneUndoStep) {
    TLumivexProc& proc = view.GetProc();
    proc.UndoLimit = 10;
    view.ObjUndoLimit = 10;
    view.ObjAutoUndo = true;
    for (const int x : {50, 200, 350}) AddObject(objects, iokBox, {x, 50, x + 80, 130});
    view.AddSelObject(0);
    view.CopySelObjectsToClipboard();
    view.UnSelAllObjects();

    for (const TIEVUndoMode mode : {ieumSeparated, ieumShared}) {
        view.ObjUndoMode = mode;
        view.AddSelObject(1);
        view.AddSelObject(2);
        const QImage before = Flat();
        const int count = view.GetObjectsCount();
        const std::size_t snapshots = view.GetObjUndoList().size();
        const int entries = proc.UndoCount();
        view.PasteObjectsFromClipboard(0, 200);
        ASSERT_EQ(view.GetObjectsCount(), count - 1);

        if (mode == ieumSeparated) {
            ASSERT_EQ(view.GetObjUndoList().size(), snapshots + 1);
            TMemoryStream snapshot(view.GetObjUndoList().back());
            view.LoadObjectsFromStream(snapshot);
        } else {
            ASSERT_EQ(proc.UndoCount(), entries + 1);
            proc.Undo();
            proc.ClearLastUndo();
        }
        EXPECT_EQ(view.GetObjectsCount(), count) << int{mode};
        EXPECT_TRUE(Flat() == before) << int{mode};
    }
}

TEST_F(VectStorage, FlatteningMergesTheLayersAndNoPictureShowsGrips) {
    AddObject(objects, iokBox, {50, 50, 130, 130});
    view.AddLayer();
    view.GetIEBitmap()->Assign(PlainPicture(100, 80, clRed));
    view.GetCurrentLayer().PosX = 300;
    view.Update();
    const QImage unselected = Flat();
    view.SelAllObjects();
    EXPECT_TRUE(Flat() == unselected);

    TIEBitmap layers;
    DrawLayersTo(view.GetDocument(), layers);
    view.FlattenLayers();
    EXPECT_EQ(view.GetLayerCount(), 1);
    EXPECT_EQ(view.GetObjectsCount(), 1);
    EXPECT_TRUE(IEBitmapsEqual(*view.GetIEBitmap(), layers));
    EXPECT_TRUE(Flat() == unselected);
}

TEST_F(VectStorage, UndoKeepsObjectsAloneOrTheWholeProject) {
    AddObject(objects, iokBox, {-50, -50, 10, 10});
    view.SelAllObjects();
    EXPECT_THAT(Selected(), ElementsAre(0));
    TLumivexProc& proc = view.GetProc();
    view.AddLayer();
    view.GetCurrentLayer().SetRotation(-45);
    const auto guids = view.GetDocument().GetLayerGuids();
    proc.SaveUndo(ieusProject);
    view.AddLayer();
    view.RemoveAllObjects();
    view.GetLayer(1).SetRotation(0);
    proc.Undo();
    EXPECT_EQ(view.GetObjectsCount(), 1);
    EXPECT_EQ(view.GetDocument().GetLayerGuids(), guids);
    EXPECT_EQ(view.GetLayer(1).Rotate, -45);

    int announced = 0;
    view.SetOnSaveUndo([&](TIEUndoSource) { ++announced; });
    for (const int limit : {0, 3, 3, 3, 3}) {
        view.ObjUndoLimit = limit;
        view.SaveObjUndo();
    }
    EXPECT_EQ(announced, 4);
    EXPECT_EQ(view.GetObjUndoList().size(), 3);
}

TEST_F(VectStorage, AssignBringsTheObjectsOfAnotherVectorView) {
    AddSampleObjects(objects);
    view.SetUnitScale(3);
    const QImage before = Flat();
    TLumivexVect other;
    other.Assign(&view);
    view.Assign(nullptr);
    EXPECT_EQ(view.GetObjectsCount(), 0);
    view.Assign(&other);
    EXPECT_TRUE(Flat() == before);
}

// Counts the input that it gets, and stores the count.
struct Counter : TIEVExtensionObject {
    void SaveToStream(TStream& stream) const override { stream.WriteValue<int>(Count); }
    void LoadFromStream(TStream& stream) override { Count = stream.ReadValue<int>(); }
    std::unique_ptr<TIEVExtensionObject> Clone() const override { return std::make_unique<Counter>(*this); }
    void MouseEnter() override { Count += 1; }
    void MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) override { Count += 10; }
    void KeyDown(int, Qt::KeyboardModifiers) override { Count += 100; }
    void MouseLeave() override { Count += 1000; }
    void Draw(TBitmap& destination, const TRect& corners, bool, double, double) override {
        IEHighlightRect(destination, corners, clLime);
    }

    int Count = 0;
};

TEST_F(VectStorage, AnExtensionObjectDrawsReactsAndStoresItself) {
    IEVectRegisterExtensionClass<Counter>("Counter");
    objects.TemplateObject.Extension = std::make_shared<Counter>();
    view.SetMouseInteractVt({mivNewExtension});
    Drag({100, 100}, {200, 200});
    view.SetMouseInteractVt({mivEditObjects});
    MoveTo({150, 150});
    Click({150, 150});
    Key(Qt::Key_A);
    MoveTo({400, 400});

    view.SaveProjectToFile(path);
    ASSERT_TRUE(view.LoadProjectFromFile(path));
    const auto& loaded = dynamic_cast<Counter&>(*objects[0].Extension);
    EXPECT_EQ(loaded.Count, 1111);
    EXPECT_EQ(loaded.Record, &objects[0]);
    EXPECT_EQ(loaded.Owner, &view);
    EXPECT_EQ(ScreenAt({150, 150}), clLime);

    IEVectExtensionClasses().clear();
    EXPECT_THROW(view.LoadProjectFromFile(path), CorruptInput);
}

}  // namespace
}  // namespace qm
