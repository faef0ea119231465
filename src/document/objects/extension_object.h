// Annotation objects of the application's own making: they draw, store and handle input by themselves.
#pragma once

#include <QPoint>
#include <QString>
#include <concepts>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/rect.h"

namespace qm {

class ObjectProperties;
class TBitmap;
class TStream;
struct TIEVObjRecord;

class TIEVExtensionObject {
public:
    virtual ~TIEVExtensionObject() = default;

    // Called on an object made for a stream, once Owner is set and before it loads itself.
    virtual void Initialize() {}
    // Called after the object was copied into a new record.
    virtual void AssignHandle(int hobj) { Handle = hobj; }

    virtual void SaveToStream(TStream& stream) const = 0;
    virtual void LoadFromStream(TStream& stream) = 0;
    virtual std::unique_ptr<TIEVExtensionObject> Clone() const = 0;

    // Positions are in client coordinates.
    virtual void MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {}
    virtual void MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {}
    virtual void MouseMove(Qt::KeyboardModifiers, QPoint) {}
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    // Sent while the object is the only selected one.
    virtual void KeyDown(int /*key*/, Qt::KeyboardModifiers) {}

    virtual void Draw(TBitmap& destination, const TRect& corners, bool drawingAlpha, double zoomX, double zoomY) = 0;

    ObjectProperties* Owner = nullptr;  // the vector view; null in a document that has none
    TIEVObjRecord* Record = nullptr;
    int Handle = -1;
};

struct ExtensionClass {
    QString Name;
    std::type_index Type;
    std::function<std::unique_ptr<TIEVExtensionObject>()> Create;
};

// The classes that streams can name. Register at start-up, before any thread reads a stream.
std::vector<ExtensionClass>& IEVectExtensionClasses();

template <std::derived_from<TIEVExtensionObject> T>
void IEVectRegisterExtensionClass(const QString& name) {
    IEVectExtensionClasses().push_back({name, typeid(T), [] { return std::make_unique<T>(); }});
}

// Null when no class has that name.
std::unique_ptr<TIEVExtensionObject> IEVectCreateExtensionObject(const QString& className);
// Empty when the object's class is not registered.
QString IEVectExtensionClassName(const TIEVExtensionObject& object);

}  // namespace qm
