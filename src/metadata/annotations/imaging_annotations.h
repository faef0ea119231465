// The marks that document-imaging programs keep in TIFF tag 32932: lines, rectangles, texts, notes and pictures.
#pragma once

#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "document/objects/log_font.h"
#include "imagecore/bitmap/bitmap.h"
#include "platform/errors.h"
#include "platform/rect.h"

namespace qm {

class ObjectProperties;
class TIOParamsVals;

enum class ImagingMarkType : std::int32_t {
    EmbeddedImage = 1,
    ImageReference,
    StraightLine,
    FreehandLine,
    HollowRectangle,
    FilledRectangle,
    TypedText,
    TextFromFile,
    TextStamp,
    AttachedNote,
    Form = 12,
    RecognitionRegion,
};

struct TIEImagingObject {
    std::array<std::uint8_t, 164> Attributes{};  // as stored, since much of them is only passed on
    std::vector<QPoint> Points;                  // from the top left of the bounds
    QString Text;
    std::optional<TIEBitmap> Image;

    ImagingMarkType GetType() const { return Attribute<ImagingMarkType>(0); }
    bool IsLine() const {
        return GetType() == ImagingMarkType::StraightLine || GetType() == ImagingMarkType::FreehandLine;
    }
    bool IsText() const {
        return GetType() >= ImagingMarkType::TypedText && GetType() <= ImagingMarkType::AttachedNote;
    }

    TRect GetBounds() const { return {Attribute<int>(4), Attribute<int>(8), Attribute<int>(12), Attribute<int>(16)}; }
    TColor GetColor1() const { return ColorAt(20); }
    TColor GetColor2() const { return ColorAt(24); }
    bool IsHighlighting() const { return Attribute<int>(28) != 0; }
    int GetLineSize() const { return Attribute<int>(36); }
    // Its height is for kCreationScale.
    TLogFont GetFont() const {
        return TLogFont::Unpack(ByteView(Attributes).subspan(kFontOffset, TLogFont::kStoredSize));
    }
    void SetFontHeight(int height) { Store<int>(&Attributes[kFontOffset], height); }

    // In thousandths: a font of height 7.5 is one pixel high.
    static constexpr int kCreationScale = 7500;

private:
    static constexpr std::size_t kFontOffset = 48;

    template <Scalar T>
    T Attribute(std::size_t offset) const {
        return Load<T>(&Attributes[offset]);
    }
    TColor ColorAt(std::size_t offset) const {
        return MakeColor(Attributes[offset + 2], Attributes[offset + 1], Attributes[offset]);
    }
};

class TIEImagingAnnot {
public:
    explicit TIEImagingAnnot(TIOParamsVals* parent = nullptr) : Parent(parent) {}

    int GetCount() const { return static_cast<int>(Objects.size()); }
    void Clear() { Objects.clear(); }
    void Assign(const TIEImagingAnnot& source) { Objects = source.Objects; }

    // Appends the block's marks; of a block that breaks off, those before the break.
    void LoadFromBuffer(ByteView block);
    // Empty without marks.
    Bytes SaveToBuffer() const;

    // Adds an object for each mark that has a counterpart. Null stands for the vector view that is attached to the
    // parent's I/O component; without one, this throws.
    void CopyToVectorObjects(ObjectProperties* view = nullptr) const;

    TIOParamsVals* Parent;
    std::vector<TIEImagingObject> Objects;
    bool Changed = false;  // since the last LoadFromBuffer
};

}  // namespace qm
