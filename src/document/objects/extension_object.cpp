#include "document/objects/extension_object.h"

#include <algorithm>

namespace qm {

std::vector<ExtensionClass>& IEVectExtensionClasses() {
    static std::vector<ExtensionClass> classes;
    return classes;
}

std::unique_ptr<TIEVExtensionObject> IEVectCreateExtensionObject(const QString& className) {
    const auto& classes = IEVectExtensionClasses();
    const auto found = std::ranges::find(classes, className, &ExtensionClass::Name);
    return found == classes.end() ? nullptr : found->Create();
}

QString IEVectExtensionClassName(const TIEVExtensionObject& object) {
    const auto& classes = IEVectExtensionClasses();
    const auto found = std::ranges::find(classes, std::type_index(typeid(object)), &ExtensionClass::Type);
    return found == classes.end() ? QString() : found->Name;
}

}  // namespace qm
