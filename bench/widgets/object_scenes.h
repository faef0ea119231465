// The documents that the benchmarks of object drawing fill: objects of every common kind, or texts alone, spread
// over a picture of 1920 x 1080 in many fonts.
#pragma once

#include <QString>
#include <array>

#include "imageview/vector/lumivex_vect.h"

namespace qm {

enum class SceneKinds { Mixed, Texts };

inline void AddSceneObjects(TLumivexVect& view, int objects, SceneKinds kinds) {
    constexpr TIEVObjKind kMixed[] = {iokBox, iokLine, iokEllipse, iokText, iokMemo};
    constexpr std::array<const char*, 3> kFaces{"Arial", "Times New Roman", "Courier New"};
    constexpr std::array<int, 4> kHeights{-13, -16, -20, -24};
    for (int i = 0; i < objects; ++i) {
        const int hobj = view.AddNewObject();
        view.SetObjKind(hobj, kinds == SceneKinds::Texts ? iokText : kMixed[i % std::size(kMixed)]);
        view.SetObjRect(hobj, TRect::Sized((400 + i * 137) % 1000, (300 + i * 71) % 600, 90, 50));
        view.SetObjText(hobj, QStringLiteral("Look at this %1").arg(i % 97));
        view.SetObjPenWidth(hobj, 3);
        TLogFont& font = view.Objects()[hobj].LogFont.emplace(view.Objects()[hobj].LogFont.value_or(TLogFont()));
        font.lfFaceName = QString::fromLatin1(kFaces[i % kFaces.size()]);
        font.lfHeight = kHeights[i / 3 % kHeights.size()];
        if (kinds == SceneKinds::Mixed) view.GetObjSoftShadow(hobj).Enabled = i % 3 == 1;
    }
    if (objects > 0) view.SetObjBrushStyle(0, bsSolid);
}

}  // namespace qm
