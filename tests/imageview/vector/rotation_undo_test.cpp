// Turning an object is one step: an undo gives back the object as it was, and a redo or a project that is saved and
// loaded again gives back the turned one, byte for byte.
#include <gmock/gmock.h>

#include <QCryptographicHash>
#include <functional>

#include "document/objects/object_geometry.h"
#include "document/objects/object_stream.h"
#include "imagecore/processing/lumivex_proc.h"
#include "imageio/io_startup.h"
#include "imageview/vector/lumivex_vect.h"
#include "platform/io/memory_stream.h"
#include "support/sample_objects.h"

namespace qm {
namespace {

// Of every object from the bottom up: its corners to read, then a digest of its record without the handle, which a
// stream that is read back numbers afresh, and of its picture, as it is shown: in
// 24 bits, and opaque without an alpha channel. A project stores pictures in that form.
std::vector<std::string> RecordsOf(const ObjectStore& objects) {
    std::vector<std::string> records;
    for (const int hobj : objects.DrawOrder()) {
        TMemoryStream record;
        SaveObjectToStream(objects, record, hobj);
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(QByteArrayView(record.Data()).sliced(sizeof(std::int32_t)));
        std::string picture;
        if (const TIEBitmap* stored = objects[hobj].UsesPicture() ? objects.PictureOf(objects[hobj]) : nullptr) {
            TIEBitmap shown = *stored;
            shown.SetPixelFormat(ie24RGB);
            const TIEBitmap* alpha = stored->GetAlphaChannel();
            const QByteArray opaque(shown.GetWidth(), char(255));
            for (int y = 0; y < shown.GetHeight(); ++y) {
                hash.addData({reinterpret_cast<const char*>(shown.GetScanLine(y)), 3 * shown.GetWidth()});
                hash.addData(alpha ? QByteArrayView(alpha->GetScanLine(y), alpha->GetWidth()) : opaque);
            }
            picture = QStringLiteral(" picture %1x%2").arg(shown.GetWidth()).arg(shown.GetHeight()).toStdString();
        }
        const TIEVObjRecord& object = objects[hobj];
        records.push_back(QStringLiteral("kind %1 at %2,%3 to %4,%5")
                              .arg(object.Kind)
                              .arg(object.x1)
                              .arg(object.y1)
                              .arg(object.x2)
                              .arg(object.y2)
                              .toStdString() +
                          picture + " " + hash.result().toHex().left(16).toStdString());
    }
    return records;
}

// Keeps its box and draws nothing of its own.
struct Plain : TIEVExtensionObject {
    void SaveToStream(TStream&) const override {}
    void LoadFromStream(TStream&) override {}
    std::unique_ptr<TIEVExtensionObject> Clone() const override { return std::make_unique<Plain>(*this); }
    void Draw(TBitmap&, const TRect&, bool, double, double) override {}
};

// Pictures of every format, of sizes that turn into others of their own, some with transparent parts.
void AddPictures(ObjectStore& objects) {
    constexpr TIEPixelFormat kFormats[] = {ie1g, ie8p, ie8g, ie16g, ie24RGB, ie32f, ieCMYK, ieRGB48, ieCIELab, ie32RGB};
    constexpr QSize kSizes[] = {{1, 1}, {1, 7}, {9, 1}, {5, 3}, {6, 11}};
    int cell = 0;
    for (const TIEPixelFormat format : kFormats) {
        const QSize size = kSizes[cell % std::size(kSizes)];
        TIEBitmap picture(size.width(), size.height(), format);
        for (int y = 0; y < size.height(); ++y) {
            std::uint8_t* row = picture.GetScanLine(y);
            const int bytes = (size.width() * picture.GetBitCount() + 7) / 8;
            for (int i = 0; i < bytes; ++i) row[i] = static_cast<std::uint8_t>(i * 37 + y * 91 + cell);
            if (format == ie1g) row[bytes - 1] &= 0xFF00 >> (size.width() % 8 == 0 ? 8 : size.width() % 8);
        }
        if (format == ie32f) {
            for (int y = 0; y < size.height(); ++y) {
                auto* row = reinterpret_cast<float*>(picture.GetScanLine(y));
                for (int x = 0; x < size.width(); ++x) row[x] = static_cast<float>((x + y) % 5) / 4;
            }
        }
        for (int i = 0; i < picture.GetPaletteLength(); ++i)
            picture.SetPaletteColor(i, ToRGB(MakeColor(i, 255 - i, i / 2)));
        if (cell % 2 == 1 && format != ie8g) {
            picture.GetAlphaChannel()->FillRect(0, 0, 0, size.height() - 1, 0);
            picture.GetAlphaChannel()->Full = false;
        }
        AddObject(objects, iokBitmap, TRect::Sized(20 + 60 * cell, 440, 40, 20));
        objects.AssignObjBitmap(iehLast, &picture);
        ++cell;
    }
}

struct Turn {
    TIERotateCenter Center;
    double Angle;
};

class RotationUndo : public testing::TestWithParam<Turn> {
protected:
    RotationUndo() {
        EnsureImageIOInstalled();
        view.ObjAutoUndo = true;
        view.ObjUndoMode = ieumShared;
        view.GetIEBitmap()->Assign(PlainPicture(700, 450, clWhite));
        proc.UndoLimit = 100;
        AddSampleObjects(view.Objects());
        AddPictures(view.Objects());
        IEVectRegisterExtensionClass<Plain>("Plain");
        AddObject(view.Objects(), iokExtension, {600, 20, 640, 90}).Extension = std::make_shared<Plain>();
    }
    ~RotationUndo() override { IEVectExtensionClasses().clear(); }

    std::vector<std::string> Reloaded() {
        TMemoryStream stream;
        view.SaveProjectToStream(stream);
        TLumivexVect reader;
        stream.SetPosition(0);
        EXPECT_TRUE(reader.LoadProjectFromStream(stream));
        return RecordsOf(reader.Objects());
    }

    TLumivexVect view;
    TLumivexProc& proc = view.GetProc();
};

// One object at a time, as the editor turns the selection after one undo entry.
TEST_P(RotationUndo, OneUndoGivesBackEveryKindAndARedoOrAReloadTheTurnedOne) {
    const auto [center, angle] = GetParam();
    for (const int hobj : std::vector(view.Objects().DrawOrder())) {
        const TIEVObjKind kind = view.Objects()[hobj].Kind;
        SCOPED_TRACE(testing::Message() << "object " << hobj << " of kind " << int{kind} << " turned by " << angle
                                        << (center == ierImage ? " with the image" : ""));
        const std::vector<std::string> before = RecordsOf(view.Objects());
        proc.SaveUndo(ieusObjects);
        view.RotateObject(hobj, center, angle);
        const std::vector<std::string> turned = RecordsOf(view.Objects());
        EXPECT_EQ(Reloaded(), turned);
        proc.Undo(true);
        proc.ClearLastUndo();
        EXPECT_EQ(RecordsOf(view.Objects()), before);
        proc.Redo();
        proc.ClearLastRedo();
        EXPECT_EQ(RecordsOf(view.Objects()), turned);
        EXPECT_FALSE(proc.CanUndo() || proc.CanRedo());
    }
}

INSTANTIATE_TEST_SUITE_P(ByRightAnglesAndAnOddOne, RotationUndo,
                         testing::Values(Turn{ierObject, 90}, Turn{ierObject, 180}, Turn{ierObject, 270},
                                         Turn{ierObject, -90}, Turn{ierObject, 33}, Turn{ierImage, 90},
                                         Turn{ierImage, 180}, Turn{ierImage, 270}, Turn{ierImage, -90}));

using RotationUndoInSteps = RotationUndo;

// Every object turned twice and moved, each a step of its own: the undos go back one step each, the redos forward.
TEST_F(RotationUndoInSteps, EachUndoTakesBackOneTurnOrMove) {
    const auto step = [&](const std::function<void(int)>& change) {
        proc.SaveUndo(ieusObjects);
        for (const int hobj : std::vector(view.Objects().DrawOrder())) change(hobj);
    };
    std::vector<std::vector<std::string>> records{RecordsOf(view.Objects())};
    const auto keep = [&] { records.push_back(RecordsOf(view.Objects())); };
    step([&](int hobj) { view.RotateObject(hobj, ierObject, 90); });
    keep();
    step([&](int hobj) { view.RotateObject(hobj, ierImage, 33); });
    keep();
    step([&](int hobj) { MoveObjectBy(view.Objects()[hobj], {7, -5}); });
    keep();
    for (int state = 2; state >= 0; --state) {
        proc.Undo(true);
        proc.ClearLastUndo();
        EXPECT_EQ(RecordsOf(view.Objects()), records[state]) << "undone to step " << state;
    }
    for (int state = 1; state <= 3; ++state) {
        proc.Redo();
        proc.ClearLastRedo();
        EXPECT_EQ(RecordsOf(view.Objects()), records[state]) << "redone to step " << state;
    }
}

}  // namespace
}  // namespace qm
