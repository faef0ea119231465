#include "app/settings/product_registry.h"

#include "platform/settings/registry.h"

namespace qm {

QString GetProductKey() {
    return R"(\Software\Brelvana\Quillomark\)";
}

QString RegReadString(const QString& subkey, const QString& name, const QString& fallback) {
    return Registry().ReadString(GetProductKey() + subkey, name).value_or(fallback);
}

int RegReadInteger(const QString& subkey, const QString& name, int fallback) {
    return Registry().ReadInteger(GetProductKey() + subkey, name).value_or(fallback);
}

bool RegReadBool(const QString& subkey, const QString& name, bool fallback) {
    return RegReadInteger(subkey, name, fallback ? 1 : 0) != 0;
}

void RegWriteString(const QString& subkey, const QString& name, const QString& value) {
    Registry registry;
    registry.WriteString(GetProductKey() + subkey, name, value);
    registry.Save();
}

void RegWriteInteger(const QString& subkey, const QString& name, int value) {
    Registry registry;
    registry.WriteInteger(GetProductKey() + subkey, name, value);
    registry.Save();
}

void RegWriteBool(const QString& subkey, const QString& name, bool value) {
    RegWriteInteger(subkey, name, value ? 1 : 0);
}

}  // namespace qm
