// The accessibility library, loaded at its first use: it costs a start some 1 ms, while only the picking of controls
// and the capture of scrolling windows need it.
#include <atspi/atspi.h>

#include "platform/loaded_library.h"

namespace {

void* Atspi() {
    static void* const library = qm::OpenLibrary("libatspi.so.0");
    return library;
}

constexpr int kNoBus = 2;

}  // namespace

// The program's first calls, which do nothing and report no bus without the library.
extern "C" void atspi_set_timeout(gint val, gint startup_time) {
    if (Atspi() == nullptr) return;
    static decltype(&::atspi_set_timeout) const real =
        qm::FindFunction<decltype(::atspi_set_timeout)>(Atspi(), "atspi_set_timeout");
    real(val, startup_time);
}

extern "C" int atspi_init() {
    if (Atspi() == nullptr) return kNoBus;
    static decltype(&::atspi_init) const real = qm::FindFunction<decltype(::atspi_init)>(Atspi(), "atspi_init");
    return real();
}

// clang-format off
QM_STAND_IN(Atspi(), AtspiAccessible*, atspi_accessible_get_child_at_index,
            (AtspiAccessible* obj, gint child_index, GError** error),
            (obj, child_index, error))
QM_STAND_IN(Atspi(), gint, atspi_accessible_get_child_count, (AtspiAccessible* obj, GError** error), (obj, error))
QM_STAND_IN(Atspi(), AtspiComponent*, atspi_accessible_get_component_iface, (AtspiAccessible* obj), (obj))
QM_STAND_IN(Atspi(), AtspiAccessible*, atspi_accessible_get_parent, (AtspiAccessible* obj, GError** error),
            (obj, error))
QM_STAND_IN(Atspi(), guint, atspi_accessible_get_process_id, (AtspiAccessible* accessible, GError** error),
            (accessible, error))
QM_STAND_IN(Atspi(), AtspiRole, atspi_accessible_get_role, (AtspiAccessible* obj, GError** error), (obj, error))
QM_STAND_IN(Atspi(), AtspiStateSet*, atspi_accessible_get_state_set, (AtspiAccessible* obj), (obj))
QM_STAND_IN(Atspi(), AtspiTable*, atspi_accessible_get_table_iface, (AtspiAccessible* obj), (obj))
QM_STAND_IN(Atspi(), AtspiValue*, atspi_accessible_get_value_iface, (AtspiAccessible* obj), (obj))
QM_STAND_IN(Atspi(), AtspiAccessible*, atspi_component_get_accessible_at_point,
            (AtspiComponent* obj, gint x, gint y, AtspiCoordType ctype, GError** error),
            (obj, x, y, ctype, error))
QM_STAND_IN(Atspi(), AtspiRect*, atspi_component_get_extents,
            (AtspiComponent* obj, AtspiCoordType ctype, GError** error),
            (obj, ctype, error))
QM_STAND_IN(Atspi(), AtspiAccessible*, atspi_get_desktop, (gint i), (i))
QM_STAND_IN(Atspi(), gboolean, atspi_state_set_contains, (AtspiStateSet* set, AtspiStateType state), (set, state))
QM_STAND_IN(Atspi(), AtspiAccessible*, atspi_table_get_column_header, (AtspiTable* obj, gint column, GError** error),
            (obj, column, error))
QM_STAND_IN(Atspi(), gdouble, atspi_value_get_current_value, (AtspiValue* obj, GError** error), (obj, error))
QM_STAND_IN(Atspi(), gdouble, atspi_value_get_maximum_value, (AtspiValue* obj, GError** error), (obj, error))
QM_STAND_IN(Atspi(), gdouble, atspi_value_get_minimum_increment, (AtspiValue* obj, GError** error), (obj, error))
QM_STAND_IN(Atspi(), gdouble, atspi_value_get_minimum_value, (AtspiValue* obj, GError** error), (obj, error))
QM_STAND_IN(Atspi(), gboolean, atspi_value_set_current_value, (AtspiValue* obj, gdouble new_value, GError** error),
            (obj, new_value, error))
// clang-format on
