// Turning annotation objects about their own centre or along with the whole image.
#pragma once

#include <QSize>
#include <cstdint>

namespace qm {

class ObjectStore;

enum TIERotateCenter : std::uint8_t {
    ierObject,  // about the object's own centre
    ierImage,   // along with the whole image, by 90, 180 or 270 degrees
};

// Turns an object counter-clockwise by `angle` degrees.
void RotateObject(ObjectStore& objects, int hobj, TIERotateCenter center, double angle, QSize imageSize);

}  // namespace qm
